#include "window/slot_table.h"

SlotTable::SlotTable() {
  for (auto& id : SlotIds) id = -1;
  for (auto& f : SlotForms) f = nullptr;
  for (auto& a : SlotActive) a = false;
  for (auto& d : SlotDumpMode) d = false;
  for (auto& c : SlotSampleCount) c = 0;
  for (auto& l : SlotDataLock) l = nullptr;
  for (auto& l : SlotHookLock) l = nullptr;
  LibLock = nullptr;
}

SlotTable Slots;

void LibraryMain() {
  Slots.LibLock = nullptr;
  for (int k = 1; k <= kSlotCount; ++k) {
    Slots.SlotIds[k] = -1;
    Slots.SlotForms[k] = nullptr;
    Slots.SlotDataLock[k] = nullptr;
    Slots.SlotHookLock[k] = nullptr;
    Slots.SlotActive[k] = false;
    Slots.SlotDumpMode[k] = false;
    Slots.SlotSampleCount[k] = 0;
  }
}

namespace {

bool HeldHere(SlotLock* l) { return l && l->HeldByCaller(); }

}  // namespace

bool SlotLocksHeldByCaller() {
  if (HeldHere(Slots.LibLock)) return true;
  for (int k = 1; k <= kSlotCount; ++k)
    if (HeldHere(Slots.SlotDataLock[k]) || HeldHere(Slots.SlotHookLock[k])) return true;
  return false;
}

void RunOutsideSlotLocks(const std::function<void()>& f) {
  // Taken again in slot order; only the window thread nests data locks of
  // several slots, and no other thread waits for it while holding one.
  struct Left {
    int depth[kSlotCount + 1] = {};
    Left() {
      for (int k = 1; k <= kSlotCount; ++k)
        while (HeldHere(Slots.SlotDataLock[k])) {
          Slots.SlotDataLock[k]->Leave();
          ++depth[k];
        }
    }
    ~Left() {
      for (int k = 1; k <= kSlotCount; ++k)
        for (int i = 0; i < depth[k]; ++i) Slots.SlotDataLock[k]->Enter();
    }
  } left;
  f();
}
