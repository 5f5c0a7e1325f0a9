/*
 * Redraws the scope from the ring after a change of scale, size or view. OscRedraw runs the chosen
 * steps in a fixed order, because later ones use what earlier ones set: snapped zero lines feed
 * the ruler and grid, the ruler step computes the pixel scales, and OscReplot draws with them.
 * OscReplot picks the first sample, walks the ring towards the newest, collects points per beam
 * and records the columns, so that live plotting and the mouse can go on from its result.
 */
#include "engine/osc_redraw.h"

#include <cmath>

#include "engine/osc_grid.h"
#include "engine/osc_math.h"
#include "engine/osc_ring.h"
#include "engine/osc_sweep.h"
#include "engine/osc_text.h"

double OscGridRow(int32_t mid, double cells, int32_t cell) {
  if (cell < 1) return mid;
  // Keeps n * cell plus mid inside int64; larger multiples are clamped.
  const int64_t limit = (INT64_MAX - INT32_MAX) / cell;
  int64_t n = OscRound64(cells);
  if (n > limit) n = limit;
  if (n < -limit) n = -limit;
  return static_cast<double>(mid + n * cell);
}

void OscSnapZeroLines(TOscilloscope& R) {
  const int32_t cell = R.GridCellPixelsSize;
  if (cell < 1) return;
  const int32_t m = R.ScreenHeight / 2;
  // Zero lines land a whole number of cells from mid-screen: middle 200, cell 40 and a line at 290
  // give 2.25, so 280.
  for (int b = 0; b < 3; ++b) R.ZeroY[b] = OscGridRow(m, (R.ZeroY[b] - m) / cell, cell);
}

void OscReadoutRefresh(TOscilloscope& R) {
  ITimer* t = R.PTimerEdVl;
  // A running timer is left alone, so quick successive updates do not restart its interval.
  if (!t || t->Enabled()) return;
  if (t->Interval() != kReadoutIntervalMs) t->SetInterval(kReadoutIntervalMs);
  t->SetEnabled(true);
}

void OscRedraw(TOscilloscope& R, uint32_t steps) {
  if (steps & kRedrawSnap) OscSnapZeroLines(R);
  if (steps & kRedrawRuler) OscDrawRuler(R);
  if (steps & kRedrawColumns) OscClearColumns(R);
  if (steps & kRedrawGrid) OscBuildGrid(R);
  if (!(steps & kRedrawTraces)) return;
  CanvasLock hold(R.PlotCanvas);
  if (steps & kRedrawScreen) OscClearScreen(R);
  if (steps & kRedrawReplot) OscReplot(R);
}

int OscRulerDecimals(double unitsPerCell) {
  static constexpr double kPow[8] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
  // The first power of ten not above the value sets the decimals: 0.05 passes 0.01 and gets 2;
  // below 1e-7 it is 8.
  for (int k = 0; k < 8; ++k)
    if (unitsPerCell >= kPow[k]) return k;
  return 8;
}

namespace {

// The ruler's beam shows in its own colour; all beams together show in the
// general colour only while they share one scale and one zero line.
TColor RulerColor(const TOscilloscope& R) {
  if (R.ActiveLn < 3) return R.BeamColor[R.ActiveLn];
  const bool shared = R.ZeroY[0] == R.ZeroY[1] && R.ZeroY[1] == R.ZeroY[2] &&
                      R.VertIdxApplied[0] == R.VertIdxApplied[1] &&
                      R.VertIdxApplied[1] == R.VertIdxApplied[2];
  return shared ? R.VrulGenFontColor : R.BeamColor[0];
}

void DrawRulerTexts(TOscilloscope& R, int beam) {
  ICanvas* c = R.RulerCanvas;
  CanvasLock hold(c);
  c->SetBrushColor(R.BackColor);
  c->FillRect(c->ClipRect());
  c->SetFont(R.VrulFontName, R.VrulFontSize, R.VrulFontStyle, true);
  c->SetFontColor(RulerColor(R));

  const int32_t cell = R.GridCellPixelsSize;
  if (cell < 1) return;
  const double z = R.ZeroY[beam];
  const double ppu = R.PixPerUnit[beam];
  const int decimals = OscRulerDecimals(R.BeamVertScale[beam]);
  const int32_t h = R.DigitHeight;
  const int32_t rulerWidth = R.POscVertScale->Width();
  const int64_t bottom = R.ScreenHeight - h / 2;
  // Labels fall on the grid lines: a zero line at 130 with cells of 50 gives rows 30, 80 and 130,
  // and with 25 pixels per unit row 80 reads (130 - 80) / 25 = 2.
  for (int64_t g = OscRound(z - std::trunc(z / cell) * cell); g < bottom; g += cell) {
    if (g <= h + h / 3) continue;                                       // too near the top
    // Odd cell counts from the zero line are dropped, so the zero label itself stays.
    if (cell <= h && (OscRound64((z - g) / cell) & 1)) continue;         // room for every second
    char number[48], text[64];
    OscFixedText(number, sizeof number, (z - g) / ppu, decimals);
    OscPadLeft(text, sizeof text, number, 10);
    const TSize extent = c->TextExtent(text);
    c->TextOut(rulerWidth - extent.cx - 2, static_cast<int32_t>(g) - h + (h * 100) / 200, text);
  }
}

void SetHorScaleLabel(TOscilloscope& R) {
  const double spc = R.TimeSamplesPerCell;
  const int decimals = spc >= 1 ? 0 : spc >= 0.1 ? 1 : 2;
  char number[48], caption[64] = " Hor.=";
  OscFixedText(number, sizeof number, spc, decimals);
  OscPadLeft(caption + 6, sizeof caption - 6, number, 4);
  R.PLabelHG->SetFont(R.VrulFontName, R.VrulFontSize, R.VrulFontStyle);
  R.PLabelHG->SetColor(R.BackColor);
  R.PLabelHG->SetCaption(caption);
  R.PLabelHG->Invalidate();
}

}  // namespace

void OscDrawRuler(TOscilloscope& R) {
  R.ReadoutText[0] = '\0';
  OscReadoutRefresh(R);

  const int32_t width = R.POscPaintBox->Width();
  // Replot and mouse both use this scale; 50 pixels per cell over 25 samples is 2 pixels per
  // sample.
  R.PixPerSample = R.HorCellPixels / R.TimeSamplesPerCell;
  R.ScreenSamples = R.PixPerSample == 0 ? width - kTraceMargin : (width - kTraceMargin) / R.PixPerSample;
  for (int b = 0; b < 3; ++b) R.PixPerUnit[b] = R.GridCellPixelsSize / R.BeamVertScale[b];

  DrawRulerTexts(R, R.ActiveLn < 3 ? R.ActiveLn : 0);
  SetHorScaleLabel(R);
}

// ---------------------------------------------------------------------------
// Replot
// ---------------------------------------------------------------------------

namespace {

// Needs GetValue1 and GetValue2 of the same sample as v0, so OscBufGet for it must be the latest
// fetch.
void SampleRows(const TOscilloscope& R, double v0, int32_t (&y)[3]) {
  y[0] = OscValueRow(R.ZeroY[0], v0, R.PixPerUnit[0]);
  y[1] = OscValueRow(R.ZeroY[1], R.GetValue1, R.PixPerUnit[1]);
  y[2] = OscValueRow(R.ZeroY[2], R.GetValue2, R.PixPerUnit[2]);
  OscSeparateRows(y[0], y[1], y[2]);
}

// Ring position of the screen's first sample.
int32_t ReplotStart(TOscilloscope& R, int32_t n) {
  // Bounds far beyond any ring keep the 64-bit sums exact.
  constexpr int64_t kFar = int64_t{1} << 40;
  int64_t g;
  const int32_t p = OscBufFind(R, R.ScreenFirstSerial);
  if (p > 0) {
    g = static_cast<int64_t>(p) + R.ReplotShift;
  } else {
    // The old first sample is not in the ring: as many samples as the sweep covered are counted
    // back from the newest. With n 1000 and 150 samples back, g is 851.
    int64_t back = OscRound64(R.SweepX / R.PixPerSample);
    if (back > kFar) back = kFar;
    if (back < -kFar) back = -kFar;
    g = n - back + 1;
  }
  R.ReplotShift = 0;
  if (g < 1) g = 1;
  if (g > n) g = n;
  return static_cast<int32_t>(g);
}

void HighlightSelection(TOscilloscope& R, bool startSeen, bool endSeen, int32_t first, int32_t last) {
  if (R.SelStart == 0 || R.SelEnd == 0 || R.SelStart == R.SelEnd) {
    R.SelRect.Left = R.SelRect.Right = kTraceMargin;
    return;
  }
  const int32_t width = R.POscPaintBox->Width();
  if (R.SelRect.Right < R.SelRect.Left) {
    R.SelRect.Right = width;   // the end lies beyond the screen
  } else if (!startSeen && !endSeen) {
    // Neither end on the screen: highlighted all across when it spans the screen.
    const int32_t ps = OscBufFind(R, R.SelStart), pe = OscBufFind(R, R.SelEnd);
    if (ps > 0 && ps < first && pe > last) R.SelRect.Right = width;
  }
  CanvasLock hold(R.PlotCanvas);
  R.PlotCanvas->InvertRect(R.SelRect);
}

}  // namespace

void OscReplot(TOscilloscope& R) {
  if (!R.ReplotEnabled) {
    R.SweepCol = 0;
    R.SweepX = 0;
    return;
  }
  for (int b = 0; b < 3; ++b) R.TraceCount[b][-1] = R.TraceCount[b][1] = 0;
  R.SelRect.Left = R.SelRect.Right = kTraceMargin;
  bool startSeen = false, endSeen = false;

  const int32_t n = OscBufCount(R);
  R.ShownCount = n;
  if (n < 2) return;

  const int32_t g = ReplotStart(R, n);
  R.SweepX = 0;
  R.SweepCol = 0;
  OscBufGet(R, g);
  // OscBufGet above is called for the serial it leaves in CurSerial; a later replot starts from
  // it.
  R.ScreenFirstSerial = R.CurSerial;

  // Without jaggies the trace enters the screen from the sample before it.
  const int32_t s = !R.ShowOscJaggies && g > 1 ? g - 1 : g;
  SampleRows(R, OscBufGet(R, s), R.LastY);
  // Covers a selection end on the entry sample just left of the screen; when s is g, the loop sets
  // the edge again.
  if (R.CurSerial == R.SelStart) R.SelRect.Left = 0;
  if (R.CurSerial == R.SelEnd) R.SelRect.Right = 0;

  const double pps = R.PixPerSample;
  const int32_t penWidth = pps > 0.3 ? R.PenWidth : 0;   // dense traces keep the thin pen
  const int32_t cur = R.CurBuf;
  int32_t lastFilled = g - 1;
  R.LastSerial = 0;
  for (int32_t k = g; k <= n; ++k) {
    const double v0 = OscBufGet(R, k);
    const int32_t serial = R.CurSerial;
    int32_t y[3];
    SampleRows(R, v0, y);
    R.SweepX += pps;
    const int32_t d = OscSweepColumn(R.SweepX);

    if (serial == R.SelStart) {
      R.SelRect.Left = OscClampI32(int64_t{d} + kTraceMargin - OscRound(pps));
      startSeen = true;
    }
    if (serial == R.SelEnd) {
      R.SelRect.Right = d + kTraceMargin;
      endSeen = true;
    }
    // Dense traces can put both ends in one column; the extra pixel keeps the selection visible.
    if (startSeen && endSeen && R.SelRect.Left == R.SelRect.Right) ++R.SelRect.Right;

    // Kept because this sample may turn out to lie past a full screen; LastSerial then goes back
    // to the one before.
    const int32_t prevSerial = R.LastSerial;
    R.LastSerial = serial;
    const int32_t prevX = R.SweepCol + kTraceMargin;
    // An empty buffer begins at the previous sample's point, so pieces drawn one after another
    // join without a gap.
    if (R.TraceCount[0][cur] == 0)
      for (int b = 0; b < 3; ++b) R.Traces[b].Points[cur][0] = TPoint{prevX, R.LastY[b]};
    for (int b = 0; b < 3; ++b)
      OscAddPoint(R, R.Traces[b].Points[cur], R.TraceCount[b], y[b], d + kTraceMargin, prevX);

    // Tests where the segment begins, so one that crosses the right edge is still drawn.
    const bool full = d - pps >= R.ScreenWidth - kTraceMargin;
    if (full || k == n || R.TraceCount[0][cur] >= kTracePiece) {
      if (R.TraceCount[0][cur] >= 1) OscDrawCurrent(R, penWidth);
      // Only a full piece empties the buffers; FlushedInPieces records that they no longer hold
      // the whole trace.
      if (R.TraceCount[0][cur] >= kTracePiece) {
        for (int b = 0; b < 3; ++b) R.TraceCount[b][-1] = R.TraceCount[b][1] = 0;
        R.FlushedInPieces = true;
      }
    }
    // Samples left out still count in SweepX, so dividing it by PixPerSample gives n - g + 1 and
    // the fallback in ReplotStart finds g again.
    if (full) {
      // Past the right edge: the next live sample starts a new sweep.
      R.SweepX += (n - k) * pps;
      R.ShownCount = k - 1;
      R.LastSerial = prevSerial;
      break;
    }
    // Must run before SweepCol moves on, since it marks where the previous sample's columns ended.
    OscRecordColumns(R, R.SweepCol, d, v0, R.GetValue1, R.GetValue2, serial);
    lastFilled = k;
    R.SweepCol = d;
    for (int b = 0; b < 3; ++b) R.LastY[b] = y[b];
  }
  HighlightSelection(R, startSeen, endSeen, g, lastFilled);
}
