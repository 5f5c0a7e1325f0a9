/*
 * Holds the one slot table and resets it to the unopened state, in which ScopeCreate answers -1
 * until AtOpenLib has made the locks.
 */
#include "library/slot_table.h"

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
  // Lock pointers are overwritten, not freed, so this must run before AtOpenLib; later it would
  // lose locks that open scopes still use.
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
