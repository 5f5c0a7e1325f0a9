// The library-wide table of the four scope slots and the library lock.
//
// Every per-scope export validates its scope number against this table; the
// window reaches its own data lock and connected flag through it by its slot
// number. The locks are made once by AtOpenLib and never freed, so a window
// destroyed late can still take its slot's locks after the slot was reused.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/lock.h"

using SlotLock = kxw::CriticalSection;

class TMain_Form;

constexpr int kSlotCount = 4;

struct SlotTable {
  SlotTable();   // as at library load: nothing opened

  // Index 1..4; entry 0 unused.
  std::atomic<int32_t> SlotIds[kSlotCount + 1];        // -1 not opened, 0 free, k in use
  std::atomic<TMain_Form*> SlotForms[kSlotCount + 1];
  SlotLock* SlotDataLock[kSlotCount + 1];
  SlotLock* SlotHookLock[kSlotCount + 1];
  std::atomic<bool> SlotActive[kSlotCount + 1];        // connected: accepts samples
  std::atomic<bool> SlotDumpMode[kSlotCount + 1];
  // Rendezvous steps, wrapping. Written on every sample by the feeding
  // thread, so on a cache line of its own: the producers read the entries
  // above on every call.
  alignas(64) std::atomic<int32_t> SlotSampleCount[kSlotCount + 1];
  alignas(64) SlotLock* LibLock;
};

// The one instance.
extern SlotTable Slots;

inline bool SlotInRange(int32_t k) { return k >= 1 && k <= kSlotCount; }

// Library load: every slot not opened, no locks.
void LibraryMain();
