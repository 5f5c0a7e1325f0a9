// The trigger controls' handlers: edge, source, level, the manual single
// sweep and automatic sweep, and the menu item that shows the group.
//
// The feeding thread reads whether "Manual" is ticked and whether "Auto
// sweep" is enabled under the data lock, so every handler that changes them
// holds it.
#include "storage/setting_values.h"
#include "window/main_form.h"

void TMain_Form::BindTriggerControls() {
  BtnTrg.OnClick.Set(Handler([this] { BtnTrgClick(); }));
  BtnTrgBm.OnClick.Set(Handler([this] { BtnTrgBmClick(); }));
  EditWait.OnChange.Set(Handler([this] { EditWaitChange(); }));
  CheckManStart.OnClick.Set(Handler([this] { CheckManStartClick(); }));
  BtnWait.OnClick.Set(Handler([this] { BtnWaitClick(); }));
  ChckAutoSweep.OnClick.Set(Handler([this] { ChckAutoSweepClick(); }));
  TimerWE.OnTimer.Set(Handler([this] { TimerWETimer(); }));
  MenuItemOf(kTrgItem).OnClick.Set(Handler([this] { TrgItemClick(); }));
}

namespace {

// The focus goes only to a control that can take it (a window not shown yet
// cannot).
void FocusLevel(kxw::Edit& e) {
  if (!e.CanFocus()) return;
  e.SetFocus();
  e.ClearSelection();
}

}  // namespace

void TMain_Form::BtnTrgClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  R.TriggerEnable = R.TriggerEnable == 0 ? 1 : R.TriggerEnable > 0 ? -1 : 0;
  BtnTrg.SetGlyph(&ImgList, TriggerEdgeGlyph(R.TriggerEnable));
  FocusLevel(EditWait);

  const bool on = R.TriggerEnable != 0;
  EditWait.SetEnabled(on);
  BtnTrgBm.SetEnabled(on);
  CheckManStart.SetEnabled(on);
  BtnWait.SetEnabled(CheckManStart.Enabled() && CheckManStart.Checked());
  R.HoldOffCount = 0;
  if (on) {
    ChckAutoSweep.SetEnabled(!CheckManStart.Checked());
    R.WaitTrigger = true;
  } else {
    ChckAutoSweep.SetEnabled(false);
    R.Armed = true;
    R.WaitTrigger = false;  // free run
  }
  FocusLevel(EditWait);
  EditWait.ClearSelection();
}

// Every source comes in turn, beams 1 and 2 also when they are not created.
void TMain_Form::BtnTrgBmClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  R.TriggerSource = R.TriggerSource >= 3 ? 0 : R.TriggerSource + 1;
  TriggerSrcCase();
  FocusLevel(EditWait);
}

// Each keystroke counts; a text that is no number yet changes nothing and
// stays as typed.
void TMain_Form::EditWaitChange() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  const std::string text = EditWait.Text();
  double v = 0;
  if (!ParseSettingReal(text, v)) return;
  R.SourceTriggerLevel[R.TriggerSource < 4 ? R.TriggerSource : 0] = v;
  R.ActiveTriggerLevel = v;
}

// Ticking lets a sweep in progress complete; the engine holds at its end.
void TMain_Form::CheckManStartClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  const bool on = R.TriggerEnable != 0;
  const bool manual = CheckManStart.Checked();
  BtnWait.SetEnabled(on && manual);
  if (manual) {
    ChckAutoSweep.SetEnabled(false);
    return;
  }
  R.WaitTrigger = on;
  ChckAutoSweep.SetEnabled(true);
  R.Armed = true;
}

void TMain_Form::BtnWaitClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  BtnWait.SetEnabled(false);
  R.Armed = true;
  R.WaitTrigger = true;
  FocusLevel(EditWait);
}

// Started by the engine when a sweep ends with the edge on; fires once. No
// lock: the edge and the check box's state are written on this thread only.
void TMain_Form::TimerWETimer() {
  TimerWE.SetEnabled(false);
  const bool held = CheckManStart.Checked() && FOsc.TriggerEnable != 0;
  BtnWait.SetEnabled(held);
  if (held) BtnWait.SetFocus();
}

void TMain_Form::ChckAutoSweepClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  R.ScopeAutoSweep = ChckAutoSweep.Checked();
  if (R.ScopeAutoSweep) R.AutoSweepCount = 0;
}

void TMain_Form::TrgItemClick() {
  FShowTriggerControls = !FShowTriggerControls;
  ShowTriggerCtrls();
}
