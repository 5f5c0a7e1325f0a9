// One-shot timers, the re-entrant lock and the worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/win32/lock.h"
#include "platform/win32/pump.h"
#include "platform/win32/thread.h"
#include "platform/win32/timer.h"

using namespace kxw;

TEST(OneShotTimer, ArmedFromAnotherThreadTicksOnceOnItsOwnThread) {
  OneShotTimer t(30);
  int ticks = 0;
  DWORD tickThread = 0;
  t.OnTimer.Set([&] {
    ++ticks;
    tickThread = GetCurrentThreadId();
    EXPECT_FALSE(t.Enabled());  // one-shot: disabled before the handler runs
  });
  std::thread([&] { t.SetEnabled(true); }).join();
  EXPECT_TRUE(t.Enabled());
  EXPECT_TRUE(PumpUntil([&] { return ticks > 0; }, 2000));
  PumpFor(120);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(tickThread, GetCurrentThreadId());
}

TEST(OneShotTimer, ArmingAnArmedTimerDoesNotPushTheTickBack) {
  OneShotTimer t(100);
  DWORD firedAt = 0;
  t.OnTimer.Set([&] { firedAt = GetTickCount(); });
  DWORD start = GetTickCount();
  std::atomic<bool> stop{false};
  std::thread feeder([&] {
    while (!stop) {
      t.SetEnabled(true);  // every millisecond, as samples arrive
      Sleep(1);
    }
  });
  EXPECT_TRUE(PumpUntil([&] { return firedAt != 0; }, 2000));
  stop = true;
  feeder.join();
  EXPECT_LT(firedAt - start, 400u);
}

TEST(OneShotTimer, DisarmedBeforeItsTickNeverFires) {
  OneShotTimer t(40);
  int ticks = 0;
  t.OnTimer.Set([&] { ++ticks; });
  std::thread([&] {
    t.SetEnabled(true);
    t.SetEnabled(false);
  }).join();
  PumpFor(150);
  EXPECT_EQ(ticks, 0);

  // A detached handler leaves the tick silent; attached again it runs.
  t.OnTimer.Detach();
  t.SetEnabled(true);
  PumpFor(100);
  EXPECT_EQ(ticks, 0);
  t.OnTimer.Attach();
  t.SetInterval(10);
  t.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }, 1000));
}

TEST(OneShotTimer, ArmingAfterADisarmCountsTheIntervalFromThatArming) {
  OneShotTimer t(100);
  DWORD firedAt = 0;
  t.OnTimer.Set([&] { firedAt = GetTickCount(); });
  t.SetEnabled(true);
  PumpFor(60);
  DWORD rearmed = 0;
  std::thread([&] {
    t.SetEnabled(false);
    t.SetEnabled(true);
    rearmed = GetTickCount();
  }).join();
  ASSERT_TRUE(PumpUntil([&] { return firedAt != 0; }, 2000));
  EXPECT_GE(firedAt - rearmed, 90u);  // not at the first arming's deadline
  EXPECT_FALSE(t.Enabled());
}

// The owning thread stops its system timer only after a last look at the
// flag. An arm from another thread that lands between the owner's "no longer
// running" and that look is taken, by the look or by the request it posts.
TEST(OneShotTimer, AnArmJustBeforeTheLastLookIsNotLost) {
  static OneShotTimer* parked = nullptr;
  static std::function<void()> inPark;
  OneShotTimer t(30);
  int ticks = 0;
  t.OnTimer.Set([&] { ++ticks; });
  t.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks == 1; }, 2000));
  parked = &t;
  int looks = 0;
  inPark = [&] {
    if (looks++ == 0) std::thread([&] { t.SetEnabled(true); }).join();
  };
  OneShotTimer::BeforeLastLook = [](OneShotTimer& which) {
    if (&which == parked) inPark();
  };
  // The next expiry finds it disarmed and parks before its last look.
  EXPECT_TRUE(PumpUntil([&] { return ticks == 2; }, 2000));
  OneShotTimer::BeforeLastLook = nullptr;
  EXPECT_EQ(looks, 1);
  parked = nullptr;
}

TEST(CriticalSection, IsReentrantForItsOwnerAndExcludesOthers) {
  CriticalSection cs;
  Guard outer(cs);
  {
    Guard inner(cs);
    EXPECT_TRUE(cs.HeldByCaller());
  }
  bool otherGot = true;
  std::thread([&] { otherGot = cs.TryEnter(); }).join();
  EXPECT_FALSE(otherGot);
  EXPECT_TRUE(cs.HeldByCaller());
}

TEST(WorkerThread, WakeGivenBeforeTheWaitIsRemembered) {
  HANDLE atWait = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> wakes{0};
  WorkerThread w([&](WorkerThread& self) {
    // The wake-up arrives while the body is still busy...
    WaitForSingleObject(atWait, INFINITE);
    // ...and still ends this wait at once.
    if (self.WaitForWake(2000)) ++wakes;
    while (!self.StopRequested()) self.WaitForWake();
  });
  EXPECT_FALSE(w.Finished() && w.Started());
  ASSERT_TRUE(w.Start());
  EXPECT_FALSE(w.Start());
  w.Wake();
  SetEvent(atWait);
  DWORD start = GetTickCount();
  while (wakes == 0 && GetTickCount() - start < 1000) Sleep(1);
  EXPECT_EQ(wakes, 1);
  EXPECT_LT(GetTickCount() - start, 1000u);
  EXPECT_TRUE(w.Stop(2000));
  EXPECT_TRUE(w.Finished());
  CloseHandle(atWait);
}

// The body sends a message to a window of the stopping thread; the wait for
// its end must answer it, or both threads would hang.
TEST(WorkerThread, StopWaitsWhileAnsweringMessagesSentToTheWindow) {
  HWND wnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(wnd);
  std::atomic<bool> answered{false};
  WorkerThread w([&](WorkerThread& self) {
    self.WaitForWake();  // woken by the stop request
    SendMessageA(wnd, WM_NULL, 0, 0);
    answered = true;
  });
  ASSERT_TRUE(w.Start());
  DWORD start = GetTickCount();
  EXPECT_TRUE(w.Stop(5000));
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_TRUE(answered);
  DestroyWindow(wnd);
}

TEST(WorkerThread, NeverStartedIsReleasedWithoutRunning) {
  bool ran = false;
  {
    WorkerThread w([&](WorkerThread&) { ran = true; });
    w.Wake();
    EXPECT_TRUE(w.WaitForEnd(0));
  }
  EXPECT_FALSE(ran);
}
