#include "engine/osc_init.h"

#include "engine/osc_ring.h"

void OscResetSweep(TOscilloscope& R) {
  R.SelStart = R.SelEnd = R.SelAnchor = R.SelLastX = 0;
  R.LastSerial = 0;
  R.ReplotShift = 0;
  R.SweepX = 0.0;
  R.PrevValue[0] = R.PrevValue[1] = R.PrevValue[2] = 0.0;
  R.ExtrnValue = 0.0;
  R.ExtrnPrev = 0.0;
  R.CurBuf = -1;
  R.OtherBuf = 1;
  for (auto& c : R.TraceCount) c[-1] = c[1] = 0;
  R.ZoomRect = TRect{0, 0, 0, 0};
}

void OscInitRecord(TOscilloscope& R) {
  // Not closing, nothing at work; plotting armed, the mouse and redraws allowed.
  R.Stopped = R.Busy = false;
  R.InAddSample = R.Flushing = R.SweepEnded = false;
  R.MouseEnabled = R.ReplotEnabled = R.Armed = true;
  // No hold-off and no automatic sweep counted yet.
  R.TrigHoldOffSmplsNum = R.HoldOffCount = R.AutoSweepCount = 0;
  R.FlushThreshold = kTracePiece;
  R.ReadoutText[0] = 0;
  R.ReadoutBeam = 0;
  R.FindSignalBeam = 254;   // none yet: the next find in all-beams mode starts at beam 0
  R.ActiveLn = 3;           // the panel controls all beams
  R.PenWidth = 1;
  R.GridPtCount = 0;
  for (auto& t : R.Traces) {
    t.Points[-1] = t.PointsA;
    t.Points[1] = t.PointsB;
  }
  R.FlushedInPieces = false;
  OscResetSweep(R);
  OscHistInit(R.History, kHistCapacity);
}
