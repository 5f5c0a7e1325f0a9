// The slot guard: how every per-scope export validates its scope number
// (the thread rules are in window/slot_table.h).
//
//   SlotFormOf(k)        guard steps without a lock: range, opened, a window
//   SlotGuard            the full guard: the above, then the data lock, under
//                        which the slot must still hold the window the guard
//                        began with; leaves the lock on exit
//   Guarded(fail, f)     runs an export body; nothing escapes to the client
#pragma once

#include <atomic>
#include <cstdint>

#include "window/slot_table.h"

// Steps 1 to 3 of the guard, without a lock: the slot's window or null.
inline TMain_Form* SlotFormOf(int32_t k) {
  if (!SlotInRange(k) || !SlotOpened(k)) return nullptr;
  return Slots.SlotForms[k].load(std::memory_order_acquire);
}

// Called, when set, between the guard's unlocked look at the slot and its
// lock: tests park a thread there to replay an interleaving.
inline std::atomic<void (*)(int32_t k)> SlotGuardPause{nullptr};

class SlotGuard {
 public:
  // `began`: the window the caller already found in the slot (steps 1 to 3
  // done), or null to look now.
  explicit SlotGuard(int32_t k, TMain_Form* began = nullptr) : k_(k) {
    TMain_Form* f = began ? began : SlotFormOf(k);
    if (!f) return;
    if (auto pause = SlotGuardPause.load(std::memory_order_relaxed)) pause(k);
    Slots.SlotDataLock[k]->Enter();
    locked_ = true;
    // The window may have been destroyed, and the slot given to a new one,
    // since the look: only the same window in the same slot counts.
    if (Slots.SlotIds[k].load() == k && Slots.SlotForms[k].load() == f) form_ = f;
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
