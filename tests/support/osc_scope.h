// A scope record ready to plot: fakes, rings, a trace area, scales and
// colours set as the window's initialisation would, factors derived by the
// ruler, grid built, columns cleared and the canvases' records emptied.
#pragma once

#include <cstring>

#include "engine/osc.h"
#include "tests/support/osc_fixture.h"

// Colours that tell the drawings apart.
constexpr TColor kBack = 0x000000, kGrid = 0x404040, kZero = 0x00FFFF;
constexpr TColor kBeam0 = 0x0000FF, kBeam1 = 0x00FF00, kBeam2 = 0xFF0000, kGeneral = 0xFFFFFF;

struct ScopeFixture : OscFixture {
  // w x h trace area, cells of `cell` px, horizontal step `horIdx` (0: 20
  // samples per cell) and 20 units per cell on every beam; free run.
  explicit ScopeFixture(int32_t w = 404, int32_t h = 200, int32_t cell = 20, int32_t horIdx = 0,
                        int32_t capacity = 4096) {
    AllocRings(capacity);
    Screen(w, h);
    rulerImage.w = 64;
    ruler.clip = TRect{0, 0, 64, h};
    R.SelRect = TRect{4, 1, 4, h - 2};
    R.GridCellPixelsSize = R.HorCellPixels = cell;
    R.HorIdxApplied = horIdx;
    upDownH.pos = horIdx;
    R.TimeSamplesPerCell = OscStepScale(horIdx);
    for (int b = 0; b < 3; ++b) {
      R.VertIdxApplied[b] = R.VertScaleIdx[b] = 0;
      R.BeamVertScale[b] = OscStepScale(0);
      R.ZeroY[b] = h / 2;
    }
    R.BackColor = kBack;
    R.GridColor = kGrid;
    R.ZeroLineColor = kZero;
    R.BeamColor[0] = kBeam0;
    R.BeamColor[1] = kBeam1;
    R.BeamColor[2] = kBeam2;
    R.VrulGenFontColor = kGeneral;
    std::strcpy(R.VrulFontName, "Courier New");
    R.VrulFontSize = 10;
    R.DigitHeight = 16;
    R.GridRefreshDivider = R.GridRefreshCount = 4;
    R.ScopeAutoSweepDivider = 1;
    R.ShowSecondBeam = R.ShowThirdBeam = true;
    OscDrawRuler(R);
    OscBuildGrid(R);
    OscClearColumns(R);
    timerEdVl.Fire();
    plot.Clear();
    ruler.Clear();
  }

  void Feed(double v0, double v1 = 0, double v2 = 0) {
    R.AddValue1 = v1;
    R.AddValue2 = v2;
    OscAddSample(R, v0);
  }

  // Waiting for a trigger past the right edge, after a finished sweep.
  void Waiting(int8_t edge, double level) {
    R.TriggerEnable = edge;
    R.ActiveTriggerLevel = level;
    R.WaitTrigger = true;
    R.SweepEnded = true;
    R.SweepX = R.ScreenWidth + 100;
  }

  const TPoint* Cur(int b) const { return R.Traces[b].Points[R.CurBuf]; }
  int32_t CurCount(int b) const { return R.TraceCount[b][R.CurBuf]; }

  // Polylines drawn in colour c, in order.
  std::vector<const DrawCall*> PolysIn(TColor c) const {
    std::vector<const DrawCall*> out;
    for (const DrawCall* p : plot.Of(DrawCall::Poly))
      if (p->color == c) out.push_back(p);
    return out;
  }
};
