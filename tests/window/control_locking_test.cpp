// Control locking: every control's messages run inside the scope's data lock,
// so a click waits while another thread holds it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/window/scope_fixture.h"
#include "window/form_description.h"

namespace {

// Another thread enters a scope's data lock, holds it for `ms` and notes the
// moment it is about to leave. A watchdog inside: it never holds longer.
class LockHolder {
 public:
  LockHolder(SlotLock& lock, DWORD ms) {
    thread_ = std::thread([this, &lock, ms] {
      lock.Enter();
      held_ = true;
      Sleep(ms);
      released_ = true;
      lock.Leave();
    });
    while (!held_) Sleep(1);
  }
  ~LockHolder() { thread_.join(); }
  bool Released() const { return released_; }

 private:
  std::atomic<bool> held_{false}, released_{false};
  std::thread thread_;
};

}  // namespace

using ControlLocking = ScopeTest;

TEST_F(ControlLocking, WrappersInTheirOrderAndEveryControlWaitsForTheLock) {
  // By entry, BtnConnect (32) before MemoClipBrd (31).
  int32_t want = kPanel1;
  for (int i = 0; i < kControlCount; ++i) {
    const int32_t expected = i < 30 ? want++ : (i == 30 ? kBtnConnect : kMemoClipBrd);
    EXPECT_EQ(kWrapOrder[i], expected) << i;
  }
  const int32_t k = Create();
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  for (ControlId id : kWrapOrder) {
    LockHolder other(*Slots.SlotDataLock[k], 30);
    SendMessageA(f.ControlOf(id).Handle(), WM_NULL, 0, 0);
    EXPECT_TRUE(other.Released()) << ControlSpecOf(id).name << " was handled inside the other thread's lock";
  }
  // The window's own messages are not wrapped.
  LockHolder other(*Slots.SlotDataLock[k], 300);
  SendMessageA(f.Handle(), WM_NULL, 0, 0);
  EXPECT_FALSE(other.Released());
}

// A click while a feeding thread holds the data lock is handled as soon as
// that thread leaves it; a handler that takes the lock itself inside its
// control's wrapper does not block.
TEST_F(ControlLocking, ClickWaitsForTheFeedingThreadAndThenRuns) {
  const int32_t k = Create();
  ScopeShow(k);
  Pump();
  TMain_Form& f = Form(k);
  ASSERT_TRUE(f.Panel2.Visible());
  bool sawReleased = false;
  {
    LockHolder feeder(*Slots.SlotDataLock[k], 200);
    const DWORD start = GetTickCount();
    f.BtnShowPanel.OnClick.Set([&] {
      sawReleased = feeder.Released();
      f.BtnShowPanelClick();
    });
    const HWND b = f.BtnShowPanel.Handle();
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_GE(GetTickCount() - start, 150u);
  }
  EXPECT_TRUE(sawReleased);
  EXPECT_FALSE(f.Panel2.Visible());
  EXPECT_EQ(f.BtnShowPanel.Caption(), "Show panel");
}
