// A worker thread with a wake-up signal and a stop request.
//
// Contents:
//   WorkerThread   created unstarted, started once, woken, asked to stop,
//                  waited for; never terminated
#pragma once

#include "platform/win32/win.h"

#include <atomic>
#include <functional>

namespace kxw {

// The body runs on the new thread and should return soon after
// StopRequested() turns true; it sleeps in WaitForWake().
//
// The wake-up signal is an auto-reset event: a Wake() given while the body is
// busy is remembered and ends the next WaitForWake() at once, so no wake-up
// is lost between the body's last look at its work and its wait.
class WorkerThread {
 public:
  using Body = std::function<void(WorkerThread&)>;

  explicit WorkerThread(Body body);
  // Stops and waits (handling sent messages) if still running; a thread
  // never started is released without running.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the thread; false when it was started before or could not start.
  bool Start();
  bool Started() const { return thread_ != nullptr; }
  // True once the body has returned (or was never started).
  bool Finished() const;

  // Any thread: wakes the body (or leaves the wake-up for its next wait).
  void Wake() { SetEvent(wake_); }
  // Body: sleeps until woken, asked to stop, or `timeoutMs` passed. True
  // when woken or stopping.
  bool WaitForWake(DWORD timeoutMs = INFINITE);

  void RequestStop() { stop_.store(true, std::memory_order_release); Wake(); }
  bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

  // Waits for the body's end while the calling thread goes on answering
  // messages sent to its windows (the body may be in a SendMessage to them).
  // True when the thread ended (or never started) within the time.
  bool WaitForEnd(DWORD timeoutMs = INFINITE);
  // RequestStop, then WaitForEnd.
  bool Stop(DWORD timeoutMs = INFINITE);

 private:
  static unsigned __stdcall Entry(void* self);

  Body body_;
  HANDLE wake_;
  HANDLE thread_ = nullptr;
  unsigned threadId_ = 0;
  std::atomic<bool> stop_{false};
};

}  // namespace kxw
