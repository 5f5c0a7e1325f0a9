// One-shot timers that any thread may arm; they tick on their own thread.
//
// Contents:
//   OneShotTimer   ITimer on a message-only window of the creating thread
#pragma once

#include "platform/win32/win.h"

#include <atomic>
#include <cstdint>

#include "platform/ports.h"
#include "platform/win32/events.h"

namespace kxw {

// Created on the thread that is to run its ticks (the window's thread), which
// must keep handling messages. SetEnabled(true) arms it, from any thread;
// arming an armed timer does not restart it. The tick clears the enabled flag
// first (one-shot), then calls OnTimer on the owning thread. From another
// thread arming posts WM_KX_TIMER_SYNC and never waits for the owner.
// Destroy it on the owning thread, after the threads that arm it are done.
class OneShotTimer : public ITimer {
 public:
  explicit OneShotTimer(uint32_t intervalMs = 1000);
  ~OneShotTimer() override;
  OneShotTimer(const OneShotTimer&) = delete;
  OneShotTimer& operator=(const OneShotTimer&) = delete;

  // Takes effect at the next arming.
  void SetInterval(uint32_t ms) override { interval_.store(ms, std::memory_order_relaxed); }
  uint32_t Interval() const override { return interval_.load(std::memory_order_relaxed); }

  // void()  -- runs on the owning thread after the flag was cleared.
  Event<> OnTimer;

  DWORD OwnerThread() const { return owner_; }

 protected:
  void Arm() override;
  void Disarm() override;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Sync();   // owning thread: SetTimer/KillTimer to match the flag
  void Tick();
  void Request();

  HWND wnd_ = nullptr;
  DWORD owner_;
  std::atomic<uint32_t> interval_;
  std::atomic<uint32_t> armCount_{0};
  std::atomic<bool> syncPosted_{false};  // a WM_KX_TIMER_SYNC is on its way  // arms so far; a re-arm restarts the interval
  uint32_t appliedArm_ = 0;            // owning thread only
  bool running_ = false;               // owning thread only
};

}  // namespace kxw
