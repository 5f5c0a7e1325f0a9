#include "platform/win32/timer.h"

#include "platform/win32/app.h"
#include "platform/win32/messages.h"

namespace kxw {

void (*OneShotTimer::BeforeLastLook)(OneShotTimer&) = nullptr;

namespace {

// 0 marks a deadline not yet known, so a deadline never is 0.
uint32_t DeadlineFrom(DWORD now, uint32_t interval) {
  const uint32_t due = static_cast<uint32_t>(now) + interval;
  return due ? due : 1;
}

}  // namespace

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

// Runs after the flag was set, on the arming thread.
void OneShotTimer::Arm() {
  due_.store(DeadlineFrom(GetTickCount(), Interval()), std::memory_order_seq_cst);
  armedSinceLook_.store(true, std::memory_order_relaxed);
  if (!wnd_ || live_.load(std::memory_order_seq_cst)) return;
  if (GetCurrentThreadId() == owner_) Follow();
  else if (!syncPosted_.exchange(true, std::memory_order_seq_cst)) PostMessageA(wnd_, WM_KX_TIMER_SYNC, 0, 0);
}

// Milliseconds to the deadline, 0 when it has passed. An arm whose deadline
// is not yet written (a disarm in between cleared it) counts from now.
uint32_t OneShotTimer::Remaining(DWORD now) {
  uint32_t due = due_.load(std::memory_order_seq_cst);
  if (due == 0) {
    const uint32_t mine = DeadlineFrom(now, Interval());
    if (due_.compare_exchange_strong(due, mine, std::memory_order_seq_cst)) due = mine;
  }
  const int32_t left = static_cast<int32_t>(due - static_cast<uint32_t>(now));
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void OneShotTimer::Start(uint32_t ms) {
  if (ms < USER_TIMER_MINIMUM) ms = USER_TIMER_MINIMUM;
  if (!running_ || ms != period_) {
    SetTimer(wnd_, 1, ms, nullptr);
    running_ = true;
    period_ = ms;
  }
  live_.store(true, std::memory_order_seq_cst);
}

// Owning thread: the system timer runs towards the deadline while the timer
// is armed, and stops when it is not.
void OneShotTimer::Follow() {
  if (Enabled()) {
    Start(Remaining(GetTickCount()));
    return;
  }
  live_.store(false, std::memory_order_seq_cst);
  if (BeforeLastLook) BeforeLastLook(*this);
  if (Enabled()) {
    // Armed meanwhile by a thread that still saw the system timer running.
    Start(Remaining(GetTickCount()));
    return;
  }
  if (running_) {
    KillTimer(wnd_, 1);
    running_ = false;
  }
}

void OneShotTimer::Expire() {
  // Armed and disarmed again since the last expiry: it is in use, so the
  // system timer keeps running rather than being started by the next arm.
  if (armedSinceLook_.exchange(false, std::memory_order_relaxed) && !Enabled()) {
    Start(Interval());
    return;
  }
  if (!Enabled() || Remaining(GetTickCount()) > 0) {
    Follow();
    return;
  }
  // The deadline goes first: an arm after the flag is cleared writes its own.
  due_.store(0, std::memory_order_seq_cst);
  ClearEnabledFlag();
  // The next arming usually follows at once; the system timer keeps running
  // one interval and is stopped by Follow if nobody armed meanwhile.
  Start(Interval());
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
      self->Expire();
      return 0;
    }
    if (msg == WM_KX_TIMER_SYNC) {
      // Cleared before Follow reads the flag: an arm that found the request
      // still on its way is seen here.
      self->syncPosted_.store(false, std::memory_order_seq_cst);
      self->Follow();
      return 0;
    }
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace kxw
