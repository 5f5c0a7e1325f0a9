#include "engine/osc_sweep.h"

#include "engine/flag_hold.h"
#include "engine/osc_grid.h"
#include "engine/osc_math.h"
#include "engine/osc_ring.h"

namespace {

// A threshold above this could overflow a buffer: a sample adds two points.
constexpr double kSweepXWrap = 1999999999.0;

inline void ArmClock(TOscilloscope& R) {
  if (!R.Stopped.load(std::memory_order_relaxed)) R.PTimerOscStart->SetEnabled(true);
}

inline void ZeroCounts(TOscilloscope& R, int32_t k) {
  R.TraceCount[0][k] = R.TraceCount[1][k] = R.TraceCount[2][k] = 0;
}

inline void ZeroAllCounts(TOscilloscope& R) {
  ZeroCounts(R, -1);
  ZeroCounts(R, 1);
}

// The buffer being filled becomes the kept one; the new one starts empty.
inline void SwapBuffers(TOscilloscope& R) {
  R.CurBuf = -R.CurBuf;
  R.OtherBuf = -R.OtherBuf;
  ZeroCounts(R, R.CurBuf);
}

// Point 0 at the left margin: the buffer holds the start of a sweep.
inline bool CurStartsSweep(const TOscilloscope& R) {
  return R.Traces[0].Points[R.CurBuf][0].X <= kTraceMargin;
}

inline void Remember(TOscilloscope& R, double v0) {
  R.PrevValue[0] = v0;
  R.PrevValue[1] = R.AddValue1;
  R.PrevValue[2] = R.AddValue2;
  R.ExtrnPrev = R.ExtrnValue;
}

// Handles pending messages once. A sample fed from inside them sets the add
// values for itself; this sample's are put back before it is stored.
void PumpMessages(TOscilloscope& R) {
  const double v1 = R.AddValue1, v2 = R.AddValue2;
  R.Host->ProcessMessages();
  R.AddValue1 = v1;
  R.AddValue2 = v2;
}

// Draws buffer k of beam 0 and of the shown beams 1 and 2 in the given
// colours, under the canvas lock; the pen width is 0 afterwards.
void DrawBuffers(TOscilloscope& R, int32_t k, const TColor (&color)[3], int32_t penWidth) {
  CanvasLock hold(R.PlotCanvas);
  R.PlotCanvas->SetPenColor(color[0]);
  R.PlotCanvas->SetPenWidth(penWidth);
  OscPolyline(R, R.Traces[0].Points[k], R.TraceCount[0][k]);
  if (R.ShowSecondBeam) {
    R.PlotCanvas->SetPenColor(color[1]);
    OscPolyline(R, R.Traces[1].Points[k], R.TraceCount[1][k]);
  }
  if (R.ShowThirdBeam) {
    R.PlotCanvas->SetPenColor(color[2]);
    OscPolyline(R, R.Traces[2].Points[k], R.TraceCount[2][k]);
  }
  R.PlotCanvas->SetPenWidth(0);
}

// Before the first drawing of a new sweep: erase the previous sweep by
// drawing it again in the background colour when it was kept whole, else
// clear the trace area. Erasing is cheaper than clearing but leaves gaps in
// the grid, so the grid is redrawn after every GridRefreshDivider erasures.
void EraseOrClear(TOscilloscope& R) {
  if (R.TraceCount[0][R.OtherBuf] >= 1 && !R.FlushedInPieces) {
    --R.GridRefreshCount;
    const TColor back[3] = {R.BackColor, R.BackColor, R.BackColor};
    DrawBuffers(R, R.OtherBuf, back, R.PenWidth);
    // A divider of 0 or less would never come back to 0: refresh every time.
    if (R.GridRefreshCount <= 0) {
      R.GridRefreshCount = R.GridRefreshDivider;
      OscDrawGrid(R);
    }
  } else {
    OscClearScreen(R);
    R.GridRefreshCount = R.GridRefreshDivider;
  }
  ZeroCounts(R, R.OtherBuf);
}

bool TriggerFires(const TOscilloscope& R, double v0) {
  double now = 0, prev = 0;
  switch (R.TriggerSource) {
    case 0: now = v0; prev = R.PrevValue[0]; break;
    case 1: now = R.AddValue1; prev = R.PrevValue[1]; break;
    case 2: now = R.AddValue2; prev = R.PrevValue[2]; break;
    case 3: now = R.ExtrnValue; prev = R.ExtrnPrev; break;
    default: break;
  }
  // Comparisons with NaN are false, so a NaN value or level never fires.
  const double level = R.ActiveTriggerLevel;
  if (R.TriggerEnable > 0 && prev <= level && now > level) return true;
  if (R.TriggerEnable < 0 && prev >= level && now < level) return true;
  return R.SweepX < R.ScreenWidth - 1;   // a fresh screen starts at once
}

bool AutoSweepAllowed(const TOscilloscope& R) {
  return R.ScopeShowAutoSweep && R.ScopeAutoSweep && R.PChckAutoSweep->Enabled();
}

// The scope waits: the sweep position keeps counting so that a replot can
// place the screen by it.
void Wait(TOscilloscope& R, double v0) {
  if (kSweepXWrap - R.PixPerSample > R.SweepX)
    R.SweepX += R.PixPerSample;
  else
    R.SweepX = 0;
  OscBufAdd(R, v0);
  Remember(R, v0);
  ArmClock(R);
}

void StartSweep(TOscilloscope& R) {
  R.WaitTrigger = false;
  R.AutoSweepCount = 0;
  // The first segment runs from the sample before the start.
  for (int b = 0; b < 3; ++b) R.LastY[b] = OscValueRow(R.ZeroY[b], R.PrevValue[b], R.PixPerUnit[b]);
  R.ShownCount = OscBufCount(R);
}

// Decides a sample that arrives while the scope waits. True when a sweep
// starts with it; false when it has been handled as a waited sample.
bool TriggerStep(TOscilloscope& R, double v0) {
  if (R.HoldOffCount <= 0) {
    if (TriggerFires(R, v0)) {
      if (R.TrigHoldOffSmplsNum <= 0) return true;
      R.HoldOffCount = 1;
    } else {
      if (AutoSweepAllowed(R)) {
        if (R.AutoSweepCount < INT32_MAX) ++R.AutoSweepCount;
        if (R.AutoSweepCount >= R.ScopeAutoSweepDivider * R.ScreenSamples) {
          R.HoldOffCount = 0;
          return true;
        }
      }
      Wait(R, v0);
      return false;
    }
  }
  if (R.HoldOffCount > R.TrigHoldOffSmplsNum) {
    R.HoldOffCount = 0;
    return true;
  }
  ++R.HoldOffCount;
  Wait(R, v0);
  return false;
}

// The sweep has passed the right edge. True when the sample is fully handled
// (the scope starts waiting); false when a new sweep has begun with it.
bool EndSweep(TOscilloscope& R, double v0) {
  R.PTimerOscStart->SetEnabled(false);
  // Read once: clearing the screen below also clears the flag.
  const bool pieces = R.FlushedInPieces;
  if (pieces && R.TraceCount[0][R.CurBuf] >= 1) {
    if (CurStartsSweep(R)) {
      OscClearScreen(R);
      R.GridRefreshCount = R.GridRefreshDivider;
      ZeroCounts(R, R.OtherBuf);
    }
    OscDrawCurrent(R, R.PenWidth);
  }
  if (pieces) ZeroAllCounts(R);

  if (R.TriggerEnable != 0 && !R.SweepEnded) {
    OscBufAdd(R, v0);
    R.Armed = !R.PCheckManStart->Checked();
    R.PTimerWE->SetEnabled(true);
    R.WaitTrigger = true;
    R.SweepEnded = true;
    return true;
  }

  R.LastSerial = 0;
  R.SelRect.Left = R.SelRect.Right = kTraceMargin;
  R.SweepX = R.PixPerSample;
  const int32_t keep[3] = {R.LastY[0], R.LastY[1], R.LastY[2]};
  OscClearColumns(R);
  for (int b = 0; b < 3; ++b) R.LastY[b] = keep[b];
  R.SweepEnded = false;
  if (R.TraceCount[0][R.CurBuf] >= 1 && !R.FlushedInPieces) {
    if (CurStartsSweep(R)) EraseOrClear(R);
    OscDrawCurrent(R, R.PenWidth);
  }
  R.FlushedInPieces = false;
  SwapBuffers(R);
  if (R.EventsProcDivider > 0) PumpMessages(R);
  return false;
}

void FlushAtThreshold(TOscilloscope& R) {
  R.PTimerOscStart->SetEnabled(false);
  if (R.SpreadViewTiming) R.FlushThreshold = 6000 + R.Host->Random(2000);
  if (CurStartsSweep(R)) EraseOrClear(R);
  OscDrawCurrent(R, R.PenWidth);
  ZeroAllCounts(R);
  R.FlushedInPieces = true;
  if (R.EventsProcDivider > 0) PumpMessages(R);
}

}  // namespace

void OscDrawCurrent(TOscilloscope& R, int32_t penWidth) {
  DrawBuffers(R, R.CurBuf, R.BeamColor, penWidth);
}

void OscAddSample(TOscilloscope& R, double Value0) {
  FlagHold inside(R.InAddSample);
  if (!R.Armed) {
    OscBufAdd(R, Value0);
    Remember(R, Value0);
    return;
  }

  const double pps = R.PixPerSample;
  const double lastColumn = R.ScreenWidth + pps - 1;   // a sweep ends beyond it
  if (R.WaitTrigger && !(R.SweepX > pps && OscRound(R.SweepX + pps) <= lastColumn)) {
    if (!TriggerStep(R, Value0)) return;
    StartSweep(R);
  }

  Remember(R, Value0);
  const double v1 = R.AddValue1, v2 = R.AddValue2;
  int32_t y0 = OscValueRow(R.ZeroY[0], Value0, R.PixPerUnit[0]);
  int32_t y1 = OscValueRow(R.ZeroY[1], v1, R.PixPerUnit[1]);
  int32_t y2 = OscValueRow(R.ZeroY[2], v2, R.PixPerUnit[2]);
  OscSeparateRows(y0, y1, y2);

  R.SweepX += pps;
  int32_t d = OscSweepColumn(R.SweepX);
  if (d > lastColumn) {
    if (EndSweep(R, Value0)) return;
    d = OscSweepColumn(R.SweepX);
  }

  const int32_t cur = R.CurBuf;
  const int32_t prevX = R.SweepCol + kTraceMargin;
  if (R.TraceCount[0][cur] == 0)
    for (int b = 0; b < 3; ++b) R.Traces[b].Points[cur][0] = TPoint{prevX, R.LastY[b]};
  OscAddPoint(R, R.Traces[0].Points[cur], R.TraceCount[0], y0, d + kTraceMargin, prevX);
  if (R.ShowSecondBeam) OscAddPoint(R, R.Traces[1].Points[cur], R.TraceCount[1], y1, d + kTraceMargin, prevX);
  if (R.ShowThirdBeam) OscAddPoint(R, R.Traces[2].Points[cur], R.TraceCount[2], y2, d + kTraceMargin, prevX);
  ArmClock(R);

  const int32_t threshold = R.FlushThreshold < kTracePiece ? R.FlushThreshold : kTracePiece;
  if (R.TraceCount[0][cur] >= threshold) FlushAtThreshold(R);

  OscBufAdd(R, Value0);
  if (R.SweepX == pps) R.ScreenFirstSerial = R.CurSerial;
  R.LastSerial = R.CurSerial;
  R.ShownCount = OscBufCount(R);

  OscRecordColumns(R, R.SweepCol, d, Value0, v1, v2, R.CurSerial);
  R.SweepCol = d;
  R.LastY[0] = y0;
  R.LastY[1] = y1;
  R.LastY[2] = y2;
}

void OscFlush(TOscilloscope& R) {
  // Checked under the lock: the flags belong to the thread that holds it.
  DataLock lock(R.Host);
  if (R.InAddSample || R.Flushing) return;
  FlagHold flushing(R.Flushing);
  const bool wasOn = R.PTimerOscStart->Enabled();
  R.PTimerOscStart->SetEnabled(false);
  R.Host->ProcessMessages();
  if (R.TraceCount[0][R.CurBuf] == 0) {
    if (wasOn) ArmClock(R);
    return;
  }
  if (CurStartsSweep(R)) EraseOrClear(R);
  OscDrawCurrent(R, R.PenWidth);
  ZeroCounts(R, R.CurBuf);
  SwapBuffers(R);
  R.FlushedInPieces = true;
}

// ---------------------------------------------------------------------------
// Polyline with run compression
// ---------------------------------------------------------------------------

namespace {

// Collects compressed points in ScratchPts; a full scratch buffer is drawn
// and continued from its last point, so no input can overflow it.
class ScratchLine {
 public:
  explicit ScratchLine(TOscilloscope& R) : R_(R), pts_(R.ScratchPts) {}
  void Put(const TPoint& p) {
    if (n_ == kMaxPoints) {
      R_.PlotCanvas->Polyline(pts_, n_);
      pts_[0] = pts_[n_ - 1];
      n_ = 1;
    }
    pts_[n_++] = p;
  }
  void Draw() { R_.PlotCanvas->Polyline(pts_, n_); }

 private:
  TOscilloscope& R_;
  TPoint* pts_;
  int32_t n_ = 0;
};

}  // namespace

void OscPolyline(TOscilloscope& R, const TPoint* Points, int32_t Count) {
  if (Count < 1) return;
  if (!(R.ScopePolylineOptimize && R.PixPerSample < 0.2 && Count > 5)) {
    R.PlotCanvas->Polyline(Points, Count + 1);
    return;
  }
  // Each pixel column becomes where the trace entered it, its smallest and
  // largest row and where it left it. The run state is kept in plain
  // integers: the scan over dense runs is the costly part.
  ScratchLine out(R);
  int32_t first = 0;                        // index of the run's first point
  int32_t lo = Points[0].Y, hi = Points[0].Y;
  bool open = true;
  for (int32_t j = 0; j < Count; ++j) {
    const int32_t y = Points[j + 1].Y;
    if (Points[j].X == Points[j + 1].X) {
      // lo <= hi throughout, so an independent min and max equal "raise
      // hi, else lower lo".
      hi = y > hi ? y : hi;
      lo = y < lo ? y : lo;
      open = true;
    } else {
      const TPoint f = Points[first];
      out.Put(f);
      if (lo != f.Y) out.Put(TPoint{f.X, lo});
      if (hi != Points[j].Y) out.Put(TPoint{f.X, hi});
      out.Put(Points[j]);
      first = j + 1;
      lo = hi = y;
      open = false;
    }
  }
  const TPoint& last = Points[Count];
  if (open) {
    const TPoint f = Points[first];
    const TPoint& prev = Points[Count - 1];
    out.Put(f);
    if (lo != f.Y) out.Put(TPoint{f.X, lo});
    if (hi != prev.Y) out.Put(TPoint{f.X, hi});
    out.Put(prev);
    if (last.Y != prev.Y) out.Put(last);
  } else {
    out.Put(last);
  }
  out.Draw();
}
