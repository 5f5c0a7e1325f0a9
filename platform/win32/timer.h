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
// arming an armed timer does not restart it, and a tick comes one interval
// after the first arming since the last tick or disarm. The tick clears the
// enabled flag first (one-shot), then calls OnTimer on the owning thread.
// Destroy it on the owning thread, after the threads that arm it are done.
//
// Arming and disarming cost no system call and no message while the system
// timer behind it is running: an arm only writes its deadline, and the owning
// thread's system timer compares the deadline with the clock. The system
// timer keeps running while the timer is armed, or was armed since its last
// expiry, and stops at an expiry that finds neither; only an arm that finds
// it stopped starts it again,
// directly on the owning thread and by one WM_KX_TIMER_SYNC from another, so
// at most one message per interval crosses threads.
//
// Handshake (all seq_cst): an arm sets the enabled flag, then reads `live_`;
// the owning thread clears `live_`, then reads the flag before it stops the
// system timer. One of the two sees the other's write, so no arm is lost.
// Likewise the poster exchanges `syncPosted_` after the flag, and the owning
// thread clears `syncPosted_` before it reads the flag.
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

  // Tests only: runs on the owning thread between clearing `live_` and its
  // last look at the flag before the system timer is stopped.
  static void (*BeforeLastLook)(OneShotTimer&);

 protected:
  void Arm() override;
  // A later arm writes its own deadline; see Remaining for the race between.
  void Disarm() override { due_.store(0, std::memory_order_seq_cst); }

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Expire();               // the system timer fired
  void Follow();               // start, move or stop the system timer to match
  void Start(uint32_t ms);     // the system timer fires in `ms`
  uint32_t Remaining(DWORD now);

  HWND wnd_ = nullptr;
  DWORD owner_;
  std::atomic<uint32_t> interval_;
  std::atomic<uint32_t> due_{0};           // tick count of the deadline; 0: not yet known
  std::atomic<bool> live_{false};          // the system timer runs and will look at the flag
  std::atomic<bool> syncPosted_{false};    // a WM_KX_TIMER_SYNC is on its way
  std::atomic<bool> armedSinceLook_{false};  // armed since the last expiry
  bool running_ = false;                   // owning thread only
  uint32_t period_ = 0;                    // owning thread only: of the running system timer
};

}  // namespace kxw
