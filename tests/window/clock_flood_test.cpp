// Busy dump scopes arm and disarm their drawing clocks thousands of times a
// second from their workers. None of that may flood the window thread: a
// client's own loop of "everything waiting, then a nap" must keep ending,
// and its own timer must keep ticking.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/win32/messages.h"
#include "tests/window/scope_fixture.h"
#include "tests/window/watchdog.h"

namespace {

std::atomic<int> clientTicks{0};
void CALLBACK ClientTimer(HWND, UINT, UINT_PTR, DWORD) { ++clientTicks; }

struct DrainStats {
  DWORD longestPass = 0;  // ms
  long timerSyncs = 0;    // cross-thread requests of the one-shot timers
};

// The client's loop for `ms`: every waiting message, then Sleep(1). A pass
// that has not ended after `passLimit` ms counts as never ending.
void DrainFor(DWORD ms, DWORD passLimit, DrainStats& s) {
  const DWORD end = GetTickCount() + ms;
  while (static_cast<int32_t>(GetTickCount() - end) < 0) {
    const DWORD start = GetTickCount();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == kxw::WM_KX_TIMER_SYNC) ++s.timerSyncs;
      TranslateMessage(&m);
      DispatchMessageA(&m);
      if (GetTickCount() - start > passLimit) break;
    }
    const DWORD pass = GetTickCount() - start;
    if (pass > s.longestPass) s.longestPass = pass;
    if (pass > passLimit) return;
    Sleep(1);
  }
}

}  // namespace

using ClockFlood = ScopeTest;

TEST_F(ClockFlood, FourBusyDumpScopesAndARecycleLeaveTheClientLoopAndItsTimerRunning) {
  Watchdog dog(60000, "the clock flood test");
  const std::string dump = "ScopeInputDumpSize=32000\r\nTimeSamplesPerCell=10\r\nTriggerEnable=0\r\n";
  for (int k = 1; k <= 4; ++k) {
    ASSERT_EQ(Create(dump), k);
    ScopeShow(k);
  }
  std::atomic<bool> stop{false};
  std::mutex slot1;  // its producer pauses while the slot is recycled
  std::atomic<int> running{4};
  std::thread producers[4];
  for (int i = 0; i < 4; ++i) {
    producers[i] = std::thread([&, i] {
      const int32_t k = i + 1;
      for (long t = 0; !stop; ++t) {
        std::unique_lock<std::mutex> hold(slot1, std::defer_lock);
        if (k == 1) hold.lock();
        const double v[3] = {std::sin(t * 0.01), 0.5, -0.5};
        ShowNext(k, v);
      }
      --running;
    });
  }
  clientTicks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &ClientTimer);
  ASSERT_NE(timer, 0u);
  const DWORD start = GetTickCount();
  DrainStats s;
  DrainFor(1000, 3000, s);
  {
    std::unique_lock<std::mutex> hold(slot1, std::defer_lock);
    while (!hold.try_lock()) kxw::ProcessMessages();  // the worker may wait in its rendezvous
    EXPECT_EQ(ScopeDestroy(1), 1);
    EXPECT_EQ(Create(dump), 1);
    EXPECT_EQ(ScopeShow(1), 1);
  }
  DrainFor(4000, 3000, s);
  const DWORD ran = GetTickCount() - start;
  KillTimer(nullptr, timer);
  stop = true;
  ASSERT_TRUE(kxw::PumpUntil([&] { return running.load() == 0; }, 20000));
  for (auto& p : producers) p.join();

  EXPECT_LT(s.longestPass, 3000u) << "the client's loop never came back";
  EXPECT_GE(clientTicks.load(), static_cast<int>(ran / 100 / 2)) << "in " << ran << " ms";
  // At most one request per clock interval (50 ms) and scope.
  EXPECT_LE(s.timerSyncs, static_cast<long>(4 * (ran / 50 + 2))) << "in " << ran << " ms";
}
