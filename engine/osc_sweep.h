// Sweep, trigger and trace drawing: the per-sample core of a scope.
//
//   OscAddSample      one time step: store, trigger, plot, record the columns
//   OscFlush          draw the points pending in the current buffers (clock tick)
//   OscAddPoint       append a point, or a step of two points with jaggies
//   OscPolyline       draw one buffer, dense runs compressed per pixel column
//   OscValueRow       the pixel row of a value, limited and rounded
//   OscSeparateRows   keep three equal rows apart
//   OscDrawCurrent    draw the current buffers of the shown beams
//   OscRecordColumns  enter one sample into the per-column records
//
// Values that are not finite never stop the scope: a NaN row lies at the
// lower limit (+32000, below the screen) like +Inf rows, -Inf rows at -32000;
// a NaN source or level compares false and so never fires a trigger; a NaN
// beam-0 value never displaces a column's kept sample when several samples
// share a column.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/osc_math.h"
#include "engine/osc_state.h"

// Rows are limited to this before rounding, so that GDI coordinates stay sane.
constexpr double kRowLimit = 32000.0;

void OscAddSample(TOscilloscope& R, double Value0);
void OscFlush(TOscilloscope& R);
void OscPolyline(TOscilloscope& R, const TPoint* Points, int32_t Count);

// Row of value v on a beam whose zero line is at zeroY with ppu px per unit.
// Written as min/max selections, which compile without branches; NaN fails
// the first test and takes the lower limit.
inline int32_t OscValueRow(double zeroY, double v, double ppu) {
  double y = zeroY - v * ppu;
  y = y < kRowLimit ? y : kRowLimit;
  y = y > -kRowLimit ? y : -kRowLimit;
  return static_cast<int32_t>(std::lrint(y));
}

// Column of a sweep position, limited far beyond any screen so that pixel
// arithmetic on it never overflows, whatever the scales.
inline int32_t OscSweepColumn(double sweepX) {
  constexpr int32_t kFar = 1 << 30;
  const int32_t d = OscRound(sweepX);
  return d > kFar ? kFar : d < -kFar ? -kFar : d;
}

// Beam 1 one row below an equal beam 0, beam 2 one row above whichever it meets.
inline void OscSeparateRows(int32_t& y0, int32_t& y1, int32_t& y2) {
  if (y1 == y0) ++y1;
  if (y2 == y0) --y2;
  if (y2 == y1) --y2;
  if (y2 == y0) --y2;
}

inline void OscAddPoint(TOscilloscope& R, TPoint* Buffer, TSignedPair<int32_t>& Counts,
                        int32_t Y, int32_t NewX, int32_t PrevX) {
  // Whole points: one store each on the per-sample path.
  int32_t n = Counts[R.CurBuf] + 1;
  if (!R.ShowOscJaggies) {
    Buffer[n] = TPoint{NewX, Y};
  } else {
    Buffer[n] = TPoint{PrevX, Y};
    Buffer[++n] = TPoint{NewX, Y};
  }
  Counts[R.CurBuf] = n;
}

// Draws beam 0's current buffer and those of the shown beams with penWidth,
// under the canvas lock; the pen width is 0 afterwards.
void OscDrawCurrent(TOscilloscope& R, int32_t penWidth);

// Enters the values and serial of one sample into columns from..to (within
// 0..ScreenWidth). With several samples per column a column keeps the sample
// with the largest beam-0 value.
inline void OscRecordColumns(TOscilloscope& R, int32_t from, int32_t to, double v0, double v1,
                             double v2, int32_t serial) {
  if (from < 0) from = 0;
  const int32_t last = R.ScreenWidth < kMaxColumns - 1 ? R.ScreenWidth : kMaxColumns - 1;
  if (to > last) to = last;
  double* c0 = R.ColValue[0];
  double* c1 = R.ColValue[1];
  double* c2 = R.ColValue[2];
  int32_t* cs = R.ColSerial;
  if (R.PixPerSample >= 1) {
    for (int32_t c = from; c <= to; ++c) {
      c0[c] = v0;
      c1[c] = v1;
      c2[c] = v2;
      cs[c] = serial;
    }
    return;
  }
  for (int32_t c = from; c <= to; ++c) {
    if (v0 > c0[c]) {
      c0[c] = v0;
      c1[c] = v1;
      c2[c] = v2;
    }
    cs[c] = serial;
  }
}
