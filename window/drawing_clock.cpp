// The drawing clock, the full repaint, the quick redraw and the readout tick.
#include "engine/osc.h"
#include "window/form_rules.h"
#include "window/main_form.h"

void TMain_Form::TimerOscDraw() {
  TOscilloscope& R = FOsc;
  TimerOscStart.SetEnabled(false);
  // Only saves taking the lock; the test that counts is the one inside it.
  if (R.Busy || R.Stopped) return;
  DataLock data(this);
  if (R.Busy || R.Stopped) return;
  R.Busy = true;
  if (R.SpreadViewTiming) TimerOscStart.SetInterval(40 + static_cast<uint32_t>(Random(20)));
  if (!R.Stopped) OscFlush(R);
  R.Busy = false;
}

void TMain_Form::FormRestore() {
  DataLock data(this);
  FormRestProc();
}

void TMain_Form::FormRestProc() {
  TOscilloscope& R = FOsc;
  if (R.Busy) return;
  R.Busy = true;
  {
    kxw::DetachScope<kxw::Event<>> paint(OscPaintBox.OnPaint);
    OscRedraw(R, kRedrawTraces);
  }
  R.Busy = false;
}

void TMain_Form::ScQuickUpDate() {
  TOscilloscope& R = FOsc;
  if (!QuickRedrawAllowed(R.TimeSamplesPerCell, R.HorCellPixels)) return;
  OscRedraw(R, kRedrawTraces);
}

// No lock: the readout text is written on this thread only.
void TMain_Form::TimerEdVlTimer() {
  TimerEdVl.SetEnabled(false);
  EditVol.SetText(FOsc.ReadoutText);
}

void TMain_Form::Timer2BufTimer() {
  Timer2Buf.SetEnabled(false);
  FYieldRequested = true;
}
