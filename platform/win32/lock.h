// Re-entrant lock for any thread.
//
// Contents:
//   CriticalSection   a re-entrant lock (Win32 critical section)
//   Guard             RAII hold of a CriticalSection
#pragma once

#include "platform/win32/win.h"

namespace kxw {

// Re-entrant for the owning thread: every Enter needs its Leave.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&cs_); }
  ~CriticalSection() { DeleteCriticalSection(&cs_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { EnterCriticalSection(&cs_); }
  void Leave() { LeaveCriticalSection(&cs_); }
  // Takes the lock only when nobody else holds it.
  bool TryEnter() { return TryEnterCriticalSection(&cs_) != FALSE; }
  // True when the calling thread holds the lock (for asserts).
  bool HeldByCaller() const {
    return reinterpret_cast<DWORD_PTR>(cs_.OwningThread) ==
           static_cast<DWORD_PTR>(GetCurrentThreadId());
  }

 private:
  CRITICAL_SECTION cs_;
};

// Holds the lock for its scope; every path out leaves it.
class Guard {
 public:
  explicit Guard(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
  ~Guard() { cs_.Leave(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  CriticalSection& cs_;
};

}  // namespace kxw
