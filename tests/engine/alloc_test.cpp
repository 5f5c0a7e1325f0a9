// The per-sample path allocates nothing. Global operator new is replaced in
// this file (for the whole test program) and counts only while armed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/osc_scope.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The pair is replaced together: what this operator new returns comes from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

TEST(NoAllocation, AddSampleAndFlushInEveryMode) {
  struct Mode { int32_t horIdx; bool jaggies, compress; int8_t edge; bool spread; };
  const Mode modes[] = {
      {0, false, false, 0, false}, {7, true, false, 1, false}, {-9, false, true, 0, true},
      {-9, true, true, -1, true},  {-3, false, true, 1, false},
  };
  for (const Mode& m : modes) {
    ScopeFixture f(788, 400, 40, m.horIdx);
    f.plot.record = false;   // a canvas that draws nothing and keeps nothing
    f.R.ShowOscJaggies = m.jaggies;
    f.R.ScopePolylineOptimize = m.compress;
    f.R.TriggerEnable = m.edge;
    f.R.WaitTrigger = m.edge != 0;
    f.R.SpreadViewTiming = m.spread;
    f.R.ScopeShowAutoSweep = f.R.ScopeAutoSweep = true;
    f.R.TrigHoldOffSmplsNum = 3;
    f.R.EventsProcDivider = 1;
    f.host.randoms = {100, 1999, 0};
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 60000; ++i) {
      f.R.ExtrnValue = (i % 300) - 150;
      f.Feed((i * 37 % 200) - 100.0, (i % 50) * 0.5, -(i % 7));
      if (i % 997 == 0) {
        f.timerOscStart.Fire();
        OscFlush(f.R);
      }
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0) << "hor " << m.horIdx << " jaggies " << m.jaggies;
    EXPECT_GT(f.plot.pointsDrawn, 0);
  }
}
