// Four dump-mode scopes fed by four producer threads while one of them is
// destroyed and created again, cleared and redrawn, in a loop. Bounded in
// time; a watchdog ends the program instead of letting it hang.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"
#include "tests/window/watchdog.h"

using Stress = ScopeTest;

TEST_F(Stress, FourProducersWhileOneScopeIsRecycled) {
  Watchdog dog(60000, "the stress test", [] {
    for (int k = 1; k <= 4; ++k) {
      TMain_Form* f = Slots.SlotForms[k].load();
      if (f) std::fprintf(stderr, "  scope %d: read %d write %d taken %d active %d\n", k, f->FDumpReadIndex.load(),
                          f->FDumpWriteIndex.load(), f->FOsc.SerialCounter, (int)Slots.SlotActive[k].load());
    }
  });
  const std::string dump = "ScopeInputDumpSize=32000\r\nTriggerEnable=1\r\nFirstTriggerLevel=0\r\n";
  int32_t scopes[4];
  for (int i = 0; i < 4; ++i) ASSERT_EQ(scopes[i] = Create(dump), i + 1);
  for (int32_t k : scopes) ScopeShow(k);

  std::atomic<bool> stop{false};
  std::atomic<long long> fed[4] = {};
  std::mutex recycling;
  std::atomic<bool> wantRecycle{false};   // the recycled scope's producer never overlaps its destruction
  std::atomic<int> running{4};
  std::thread producers[4];
  for (int i = 0; i < 4; ++i) {
    producers[i] = std::thread([&, i] {
      const int32_t k = i + 1;
      long long t = 0;
      while (!stop) {
        std::unique_lock<std::mutex> hold(recycling, std::defer_lock);
        if (k == 4) {
          while (wantRecycle && !stop) Sleep(1);
          hold.lock();
        }
        for (int j = 0; j < 200; ++j, ++t) {
          const double v[3] = {std::sin(t * 0.05), (t % 100) < 50 ? 1.0 : -1.0, (t % 77) / 77.0};
          const double ext = (t % 300) < 5 ? 1.0 : 0.0;
          ExternalNext(k, &ext);
          if (ShowNext(k, v) == k) ++fed[i];
        }
        if (k == 4) hold.unlock();
        SwitchToThread();
      }
      --running;
    });
  }

  const DWORD end = GetTickCount() + 3000;
  int cycles = 0;
  while (GetTickCount() < end) {
    Pump(5);
    QuickUpDate(1 + cycles % 4);
    if (cycles % 3 == 0) ScopeCleanBuffers(4);
    if (cycles % 5 == 0) {
      // Waiting for the producer while answering the rendezvous of its worker.
      wantRecycle = true;
      while (!recycling.try_lock()) Pump(1);
      wantRecycle = false;
      EXPECT_EQ(ScopeDestroy(4), 4);
      EXPECT_EQ(Create(dump), 4);
      recycling.unlock();
    }
    ++cycles;
  }
  stop = true;
  // Keep answering the workers' rendezvous until every producer is out.
  ASSERT_TRUE(kxw::PumpUntil([&] { return running.load() == 0; }, 20000));
  for (auto& p : producers) p.join();
  // Connected scopes that were never cleared lose nothing that was queued.
  for (int i = 0; i < 3; ++i) {
    TMain_Form& f = Form(i + 1);
    ASSERT_TRUE(kxw::PumpUntil([&] { return f.FOsc.SerialCounter == fed[i].load(); }, 20000))
        << "scope " << i + 1 << ": fed " << fed[i] << ", taken " << f.FOsc.SerialCounter;
  }
  std::printf("stress: %d cycles; fed %lld %lld %lld %lld\n", cycles, fed[0].load(), fed[1].load(),
              fed[2].load(), fed[3].load());
  EXPECT_GT(cycles, 10);
  EXPECT_GT(fed[0].load(), 1000);
}
