#include "platform/win32/thread.h"

#include <process.h>

#include "platform/win32/pump.h"

namespace kxw {

WorkerThread::WorkerThread(Body body)
    : body_(std::move(body)), wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

WorkerThread::~WorkerThread() {
  if (thread_) {
    Stop();
    CloseHandle(thread_);
  }
  if (wake_) CloseHandle(wake_);
}

bool WorkerThread::Start() {
  if (thread_ || !wake_) return false;
  uintptr_t h = _beginthreadex(nullptr, 0, &WorkerThread::Entry, this, 0, &threadId_);
  thread_ = reinterpret_cast<HANDLE>(h);
  return thread_ != nullptr;
}

unsigned __stdcall WorkerThread::Entry(void* p) {
  auto* self = static_cast<WorkerThread*>(p);
  if (self->body_) self->body_(*self);
  return 0;
}

bool WorkerThread::Finished() const {
  return !thread_ || WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0;
}

bool WorkerThread::WaitForWake(DWORD timeoutMs) {
  if (StopRequested()) return true;
  return WaitForSingleObject(wake_, timeoutMs) == WAIT_OBJECT_0;
}

bool WorkerThread::WaitForEnd(DWORD timeoutMs) {
  if (!thread_) return true;
  if (GetCurrentThreadId() == threadId_) return false;  // the body cannot await itself
  return WaitHandlingSent(thread_, timeoutMs);
}

bool WorkerThread::Stop(DWORD timeoutMs) {
  RequestStop();
  return WaitForEnd(timeoutMs);
}

}  // namespace kxw
