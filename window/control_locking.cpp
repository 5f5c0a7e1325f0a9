// Every message of the window's 32 controls runs inside the scope's data
// lock: the wrappers replace the controls' window procedures once, at the end
// of the window's initialisation, and stay for the window's life.
#include "window/main_form.h"
#include "window/slot_table.h"

void TMain_Form::InterceptControls() {
  const int32_t k = FOsc.SlotNo;
  if (!SlotInRange(k) || !Slots.SlotHookLock[k] || !Slots.SlotDataLock[k]) return;
  kxw::Guard hook(*Slots.SlotHookLock[k]);
  FSavedWndProcs[0] = reinterpret_cast<void*>(GetWindowLongPtrA(Form.Handle(), GWLP_WNDPROC));
  SlotLock* data = Slots.SlotDataLock[k];
  auto wrap = [&](ControlId id) {
    kxw::ProcWrapper& w = wrappers_[id];
    w.Install(ControlOf(id).Handle(), [this, data](const kxw::WndMsg& m, const kxw::ProcWrapper::Next& next) -> LRESULT {
      HandlerScope h(*this);
      kxw::Guard g(*data);
      try {
        return next(m);
      } catch (...) {
        // A handler's error ends that message only; the lock is left on the way out.
        return 0;
      }
    });
    FSavedWndProcs[id] = reinterpret_cast<void*>(w.Original());
  };
  for (int id = kPanel1; id <= kLabelHG; ++id) wrap(static_cast<ControlId>(id));
  wrap(kBtnConnect);
  wrap(kMemoClipBrd);
}
