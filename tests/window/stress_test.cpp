// Scopes recycled while producer threads feed them: four dump scopes with
// one of them destroyed and created again, and churn on all four slots in
// both intake modes. Bounded in time; a watchdog ends the program instead of
// letting it hang.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32/win.h"
#include <tlhelp32.h>

#include "engine/osc.h"
#include "tests/window/later.h"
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

namespace {

DWORD ThreadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return 0;
  THREADENTRY32 e{};
  e.dwSize = sizeof e;
  DWORD n = 0;
  for (BOOL ok = Thread32First(snap, &e); ok; ok = Thread32Next(snap, &e))
    if (e.th32OwnerProcessID == GetCurrentProcessId()) ++n;
  CloseHandle(snap);
  return n;
}

// The process's open handles; where the system does not count them (Wine
// answers 0), the handle values that name an object are counted.
DWORD HandleCount() {
  DWORD n = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &n) && n > 0) return n;
  DWORD flags;
  for (uintptr_t h = 4; h < (1u << 16); h += 4)
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
  return n;
}

DWORD WINAPI RunBody(LPVOID body) {
  (*static_cast<std::function<void()>*>(body))();
  return 0;
}

}  // namespace

// Every slot is destroyed and created again, alternating between the two
// intake paths, while producer threads feed the dump scopes and the window
// thread feeds the direct ones; a direct scope is destroyed by a handler run
// from inside its own message pacing.
class Churn : public ScopeTest {
 protected:
  const std::string dump = "ScopeInputDumpSize=32000\r\nTriggerEnable=1\r\nFirstTriggerLevel=0\r\n";
  const std::string direct = "ScopeInputDumpSize=0\r\nEventsProcDivider=1\r\n";
  int insidePacing = 0;
  std::atomic<long long> fedDump{0}, fedDirect{0};

  // `rounds` passes over the four slots; every scope is destroyed at the end.
  void Run(int rounds) {
    struct Slot {
      kxw::CriticalSection feeding;     // held by the producer while it feeds
      std::atomic<bool> recycling{false};
      std::atomic<bool> dumpMode{false};
    } slots[5];
    for (int k = 1; k <= 4; ++k) {
      const bool d = k % 2 == 1;
      ASSERT_EQ(Create(d ? dump : direct), k);
      slots[k].dumpMode = d;
      ScopeShow(k);
    }
    std::atomic<bool> stop{false};
    // System threads, not the run-time library's, so that the counts show
    // only what the scopes make.
    std::function<void()> bodies[4];
    HANDLE producers[4];
    for (int i = 0; i < 4; ++i) {
      bodies[i] = [&, k = i + 1] {
        Slot& s = slots[k];
        long long t = 0;
        while (!stop) {
          while (s.recycling && !stop) Sleep(1);
          {
            kxw::Guard hold(s.feeding);
            if (!s.recycling && s.dumpMode) {
              for (int j = 0; j < 200; ++j, ++t) {
                const double v[3] = {std::sin(t * 0.05), (t % 100) < 50 ? 1.0 : -1.0, (t % 77) / 77.0};
                const double ext = (t % 300) < 5 ? 1.0 : 0.0;
                ExternalNext(k, &ext);
                if (ShowNext(k, v) == k) ++fedDump;
              }
            }
          }
          Sleep(s.dumpMode ? 0 : 1);
        }
      };
      producers[i] = CreateThread(nullptr, 0, &RunBody, &bodies[i], 0, nullptr);
      ASSERT_NE(producers[i], nullptr);
    }
    auto feedDirect = [&](int32_t k, int n) {
      for (int j = 0; j < n; ++j) {
        const double v[3] = {std::cos(j * 0.1), 0.5, -0.5};
        if (ShowNext(k, v) == k) ++fedDirect;
      }
    };
    for (int cycle = 0; cycle < 4 * rounds; ++cycle) {
      Pump(2);
      for (int32_t k = 1; k <= 4; ++k)
        if (!slots[k].dumpMode) feedDirect(k, 20);
      const int32_t k = 1 + cycle % 4;
      Slot& s = slots[k];
      if (!s.dumpMode) {
        // A client handler run by the pacing of this very call ends the scope.
        std::atomic<int32_t> destroyed{-1};
        Later::Post([&destroyed, k] { destroyed = ScopeDestroy(k); });
        for (int j = 0; j < 50 && destroyed < 0; ++j) feedDirect(k, 1);
        Later::Clear();
        if (destroyed == k) ++insidePacing;
        else EXPECT_EQ(ScopeDestroy(k), k);
      } else {
        // The producer never overlaps the destruction of its scope; meanwhile
        // the workers' rendezvous are answered.
        s.recycling = true;
        while (!s.feeding.TryEnter()) Pump(1);
        EXPECT_EQ(ScopeDestroy(k), k);
        s.feeding.Leave();
      }
      {
        kxw::Guard hold(s.feeding);
        const bool d = !s.dumpMode;
        EXPECT_EQ(Create(d ? dump : direct), k);
        s.dumpMode = d;
        ScopeShow(k);
        s.recycling = false;
      }
      if (cycle % 3 == 0) QuickUpDate(k);
    }
    stop = true;
    // Keep answering the workers' rendezvous until every producer is out.
    EXPECT_TRUE(kxw::PumpUntil([&] { return WaitForMultipleObjects(4, producers, TRUE, 0) == WAIT_OBJECT_0; },
                               20000));
    for (HANDLE h : producers) CloseHandle(h);
    for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(ScopeDestroy(k), k);
  }
};

// Afterwards the process has as many handles and threads as before. A
// first, shorter run makes what the process makes only once (the run-time
// library's and the system's first uses on new threads among them).
TEST_F(Churn, OnAllSlotsInBothModesLeavesNoHandleOrThread) {
  Watchdog dog(60000, "the churn on all slots");
  Run(1);
  Pump(100);
  const DWORD handles = HandleCount(), threads = ThreadCount();
  insidePacing = 0;
  fedDump = fedDirect = 0;
  Run(2);
  const bool back = kxw::PumpUntil([&] { return HandleCount() <= handles && ThreadCount() <= threads; }, 5000);
  std::printf("churn: %d destroyed inside the pacing; fed %lld dump, %lld direct; "
              "handles %lu -> %lu, threads %lu -> %lu\n",
              insidePacing, fedDump.load(), fedDirect.load(), handles, HandleCount(), threads, ThreadCount());
  EXPECT_TRUE(back);
  EXPECT_GT(insidePacing, 0);
  EXPECT_GT(fedDump.load(), 1000);
  EXPECT_GT(fedDirect.load(), 100);
}
