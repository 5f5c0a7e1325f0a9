/*
 * Prepares the trace area in two stages: OscBuildGrid stores the grid as one polyline in the
 * record, and OscClearScreen or OscDrawGrid later sends that polyline to the canvas under a lock.
 * A change of size, cell or zero line therefore shows only after a rebuild. Both painting routines
 * finish with the zero line, whose routine also empties the trace buffers selected by OtherBuf.
 */
#include "engine/osc_grid.h"

#include <cmath>

#include "engine/osc_math.h"

void OscClearColumns(TOscilloscope& R) {
  R.SelRect.Left = kTraceMargin;
  R.SelRect.Right = kTraceMargin;
  R.ScreenRect = TRect{0, 0, R.ScreenWidth, R.ScreenHeight};
  R.SweepCol = 0;
  const int32_t m = R.ScreenHeight / 2;
  for (int b = 0; b < 3; ++b) R.LastY[b] = m;
  int32_t last = R.POscPaintBox ? R.POscPaintBox->Width() : R.ScreenWidth;
  if (last > kMaxColumns - 1) last = kMaxColumns - 1;
  for (int32_t c = 0; c <= last; ++c) {
    R.ColSerial[c] = kNoSerial;
    R.ColValue[0][c] = R.ColValue[1][c] = R.ColValue[2][c] = kEmptyColumn;
  }
}

void OscBuildGrid(TOscilloscope& R) {
  int32_t n = 0;
  auto room = [&n](int k) { return n + k <= kMaxPoints; };
  auto put = [&R, &n](int32_t x, int32_t y) { R.GridPts[n++] = TPoint{x, y}; };

  const int32_t hCell = R.HorCellPixels;
  const int32_t vCell = R.GridCellPixelsSize;
  const int32_t xMax = R.ScreenWidth + 2 + hCell;
  const int32_t yMax = R.ScreenHeight + 2 + vCell;

  // Vertical lines, one down and the next up per round.
  for (int32_t x = kTraceMargin; x <= xMax && room(4);) {
    put(x, -2);
    put(x, yMax);
    x += hCell;
    put(x, yMax);
    put(x, -2);
    x += hCell;
    // A cell of zero or less would never move x to the right, so one round is enough.
    if (hCell <= 0) break;
  }
  // This corner lies off the screen, so the move from the vertical to the horizontal lines stays
  // unseen.
  if (room(1)) put(-2, -2);

  // Horizontal lines through beam 0's zero line.
  if (vCell > 0) {
    const double z = R.ZeroY[0];
    // The remainder gives the topmost line: z 130 with cells of 50 starts at 30, then 80 and 130.
    for (int32_t y = OscRound(z - std::trunc(z / vCell) * vCell); y <= yMax && room(4);) {
      put(-2, y);
      put(xMax, y);
      y += vCell;
      put(xMax, y);
      put(-2, y);
      y += vCell;
    }
  }
  R.GridPtCount = n;
}

namespace {

void DrawGridLines(TOscilloscope& R) {
  R.PlotCanvas->SetPenColor(R.GridColor);
  R.PlotCanvas->SetPenWidth(0);
  R.PlotCanvas->Polyline(R.GridPts, R.GridPtCount);
  OscDrawZeroLine(R);
}

}  // namespace

void OscClearScreen(TOscilloscope& R) {
  CanvasLock hold(R.PlotCanvas);
  R.PlotCanvas->SetBrushColor(R.BackColor);
  R.PlotCanvas->FillRect(R.ScreenRect);
  DrawGridLines(R);
}

void OscDrawGrid(TOscilloscope& R) {
  CanvasLock hold(R.PlotCanvas);
  DrawGridLines(R);
}

void OscDrawZeroLine(TOscilloscope& R) {
  const double y = R.ZeroY[R.ActiveLn < 3 ? R.ActiveLn : 0];
  for (int b = 0; b < 3; ++b) R.TraceCount[b][R.OtherBuf] = 0;
  R.FlushedInPieces = false;
  // Negated so that a NaN row also returns; the counts above are reset even when the line is out
  // of view.
  if (!(y >= 0 && y <= R.ScreenHeight)) return;
  ICanvas* c = R.PlotCanvas;
  const TPoint at = c->PenPos();
  const TColor pen = c->PenColor();
  c->SetPenColor(R.ZeroLineColor);
  c->MoveTo(0, OscRound(y));
  c->LineTo(R.ScreenWidth, OscRound(y));
  c->SetPenColor(pen);
  c->MoveTo(at.X, at.Y);
}
