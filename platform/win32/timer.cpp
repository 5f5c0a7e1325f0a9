#include "platform/win32/timer.h"

#include "platform/win32/app.h"
#include "platform/win32/messages.h"

namespace kxw {

OneShotTimer::OneShotTimer(uint32_t intervalMs) : owner_(GetCurrentThreadId()), interval_(intervalMs) {
  const char* cls = RegisterLayerClass("KxTimerHost", &OneShotTimer::Proc, 0);
  wnd_ = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleHandle(), this);
}

OneShotTimer::~OneShotTimer() {
  if (wnd_) {
    SetWindowLongPtrA(wnd_, GWLP_USERDATA, 0);
    DestroyWindow(wnd_);
  }
}

void OneShotTimer::Arm() {
  armCount_.fetch_add(1, std::memory_order_acq_rel);
  Request();
}

void OneShotTimer::Disarm() { Request(); }

void OneShotTimer::Request() {
  if (!wnd_) return;
  if (GetCurrentThreadId() == owner_) Sync();
  // One request in flight is enough: Sync reads the state when it runs.
  else if (!syncPosted_.exchange(true, std::memory_order_acq_rel)) PostMessageA(wnd_, WM_KX_TIMER_SYNC, 0, 0);
}

// Reads the flag rather than trusting the posted request, so requests that
// arrive late or out of order still end in the state last asked for.
void OneShotTimer::Sync() {
  syncPosted_.store(false, std::memory_order_release);
  uint32_t arms = armCount_.load(std::memory_order_acquire);
  if (Enabled()) {
    if (!running_ || arms != appliedArm_) {
      UINT ms = Interval();
      SetTimer(wnd_, 1, ms ? ms : USER_TIMER_MINIMUM, nullptr);
      running_ = true;
      appliedArm_ = arms;
    }
  } else if (running_) {
    KillTimer(wnd_, 1);
    running_ = false;
  }
}

void OneShotTimer::Tick() {
  KillTimer(wnd_, 1);
  running_ = false;
  if (!Enabled()) return;  // disarmed meanwhile
  ClearEnabledFlag();
  OnTimer();
}

LRESULT CALLBACK OneShotTimer::Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<OneShotTimer*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (self) {
    if (msg == WM_TIMER && wp == 1) {
      self->Tick();
      return 0;
    }
    if (msg == WM_KX_TIMER_SYNC) {
      self->Sync();
      return 0;
    }
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace kxw
