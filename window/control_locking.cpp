// Every message of the window's 32 controls runs inside the scope's data
// lock: the wrappers replace the controls' window procedures once, at the end
// of the window's initialisation, and stay for the window's life.
#include "window/main_form.h"
#include "window/slot_table.h"

void TMain_Form::InterceptControls() {
  const int32_t k = FOsc.SlotNo;
  if (!SlotInRange(k) || !Slots.SlotHookLock[k] || !Slots.SlotDataLock[k]) return;
  kxw::Guard hook(*Slots.SlotHookLock[k]);
  SlotLock* data = Slots.SlotDataLock[k];
  for (ControlId id : kWrapOrder) {
    wrappers_[id].Install(ControlOf(id).Handle(), [this, data](const kxw::WndMsg& m, const kxw::ProcWrapper::Next& next) -> LRESULT {
      HandlerScope h(*this);
      kxw::Guard g(*data);
      try {
        return next(m);
      } catch (...) {
        // A handler's error ends that message only; the lock is left on the
        // way out, and then the error is shown.
        ReportCurrentError();
        return 0;
      }
    });
  }
}
