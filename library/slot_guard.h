// The slot guard: how every per-scope export validates its scope number.
//
//   SlotOpened(k)        the library is opened for k (both slot locks exist)
//   SlotFormOf(k)        guard steps without a lock: range, opened, a window
//   SlotGuard            the full guard: the above, then the data lock and
//                        the slot id tested under it; leaves the lock on exit
//   Guarded(fail, f)     runs an export body; nothing escapes to the client
#pragma once

#include <cstdint>

#include "library/slot_table.h"

inline bool SlotOpened(int32_t k) {
  return Slots.SlotDataLock[k] != nullptr && Slots.SlotHookLock[k] != nullptr;
}

// Steps 1 to 3 of the guard, without a lock: the slot's window or null.
inline TMain_Form* SlotFormOf(int32_t k) {
  if (!SlotInRange(k) || !SlotOpened(k)) return nullptr;
  return Slots.SlotForms[k].load(std::memory_order_acquire);
}

class SlotGuard {
 public:
  explicit SlotGuard(int32_t k) : k_(k) {
    TMain_Form* f = SlotFormOf(k);
    if (!f) return;
    Slots.SlotDataLock[k]->Enter();
    locked_ = true;
    if (Slots.SlotIds[k].load() == k) form_ = f;
  }
  ~SlotGuard() { if (locked_) Slots.SlotDataLock[k_]->Leave(); }
  SlotGuard(const SlotGuard&) = delete;
  SlotGuard& operator=(const SlotGuard&) = delete;

  TMain_Form* form() const { return form_; }
  explicit operator bool() const { return form_ != nullptr; }

 private:
  int32_t k_;
  bool locked_ = false;
  TMain_Form* form_ = nullptr;
};

// Runs an export's body; any error inside answers the export's failure value.
template <typename R, typename F>
R Guarded(R fail, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return fail;
  }
}
