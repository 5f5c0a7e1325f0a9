#include "library/slot_table.h"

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
