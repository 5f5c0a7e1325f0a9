#include "engine/osc_scales.h"

#include <cmath>

#include "engine/osc_grid.h"
#include "engine/osc_redraw.h"
#include "engine/osc_ring.h"

namespace {

inline int32_t Mid(const TOscilloscope& R) { return R.ScreenHeight / 2; }

// The step among lo..hi whose scale factor lies nearest to target, among
// those for which fit(i) >= 0; the first step is the start without a fit
// test, and of two equally near steps the lower stays.
template <typename Fit>
int32_t BestStep(int32_t lo, int32_t hi, double target, Fit fit, double& fitOfBest) {
  auto closeness = [target](int32_t i) { return std::fabs(1.0 - OscScaleTab(i) / target); };
  int32_t best = lo;
  fitOfBest = fit(best);
  for (int32_t i = lo; i <= hi; ++i) {
    const double t = fit(i);
    if (closeness(i) < closeness(best) && t >= 0) {
      best = i;
      fitOfBest = t;
    }
  }
  return best;
}

}  // namespace

void OscSetVertScales(TOscilloscope& R, int32_t I0, int32_t I1, int32_t I2) {
  const int32_t idx[3] = {I0, I1, I2};
  const int32_t m = Mid(R);
  const int32_t cell = R.GridCellPixelsSize;
  for (int b = 0; b < 3; ++b) {
    if (!OscBeamSelected(R, b)) continue;
    const double old = OscStepScale(R.VertIdxApplied[b]);
    R.BeamVertScale[b] = OscStepScale(idx[b]);
    // The value on the centre row stays there, to the nearest whole cell.
    if (cell >= 1) R.ZeroY[b] = OscGridRow(m, (old / R.BeamVertScale[b]) * (R.ZeroY[b] - m) / cell, cell);
    R.VertIdxApplied[b] = idx[b];
  }
  OscRedraw(R, kRedrawAll);
}

void OscSetHorScale(TOscilloscope& R, int32_t I) {
  const double old = R.TimeSamplesPerCell;
  R.TimeSamplesPerCell = OscStepScale(I);
  R.SweepX = R.SweepX * old / R.TimeSamplesPerCell;
  OscRedraw(R, kRedrawScale);
  R.HorIdxApplied = I;
}

void OscGridSize(TOscilloscope& R, bool Up, int32_t NewSize) {
  const int32_t oldV = R.GridCellPixelsSize;
  const int32_t oldH = R.HorCellPixels;
  int32_t step;
  if (NewSize != 0) {
    step = NewSize - oldV;
  } else {
    step = oldV <= 20 ? 1 : oldV <= 40 ? 2 : oldV <= 80 ? 3 : 4;
    if (!Up) step = -step;
  }
  const int32_t newV = oldV + step;
  const int32_t newH = oldH + step;
  // A step past a limit is refused whole; the size does not stop at the limit.
  if (newV > kGridCellMax || newV < kGridCellMin || newV < (R.DigitHeight * 100) / 200) return;

  const int32_t m = Mid(R);
  if (oldV >= 1)
    for (int b = 0; b < 3; ++b) R.ZeroY[b] = OscGridRow(m, (R.ZeroY[b] - m) * (static_cast<double>(newV) / oldV) / newV, newV);
  if (oldH >= 1) R.SweepX = R.SweepX * newH / oldH;
  R.GridCellPixelsSize = newV;
  R.HorCellPixels = newH;

  OscRedraw(R, kRedrawAll | kRedrawGrid);
}

void OscResize(TOscilloscope& R) {
  const int32_t oldMid = Mid(R);
  int32_t w = R.POscPaintBox->Width();
  const int32_t h = R.POscPaintBox->Height();
  if (w > kMaxColumns - 1) w = kMaxColumns - 1;   // every column keeps its record
  R.POscVertScale->SetHeight(h);
  R.SelRect.Bottom = h - 2;
  R.ScreenWidth = w;
  R.ScreenHeight = h;
  R.ScreenRect = TRect{0, 0, w, h};
  const int32_t newMid = Mid(R);
  const int32_t cell = R.GridCellPixelsSize;
  if (cell >= 1)
    for (int b = 0; b < 3; ++b) R.ZeroY[b] = OscGridRow(newMid, (R.ZeroY[b] - oldMid) / cell, cell);
  // The repaint is the window's.
  OscRedraw(R, kRedrawSnap | kRedrawRuler | kRedrawColumns | kRedrawGrid);
}

void OscSetJaggies(TOscilloscope& R, bool On) {
  R.ShowOscJaggies = On;
  OscRedraw(R, kRedrawView);
}

void OscZoomRect(TOscilloscope& R) {
  TOscHistEntry saved[3];
  for (int b = 0; b < 3; ++b) saved[b] = TOscHistEntry{R.ZeroY[b], R.SweepX, R.HorIdxApplied, R.VertIdxApplied[b]};
  bool changed = false, horChanged = false, vertApplied = false;
  const TRect z = R.ZoomRect;
  const int32_t dx = z.Right - z.Left;
  const int32_t dy = z.Bottom - z.Top;
  const double W = R.ScreenWidth, H = R.ScreenHeight;

  if (dx > 0) {
    const double target = OscScaleTab(R.HorIdxApplied) * W / dx;
    const double screenCells = (W - kTraceMargin) / R.TimeSamplesPerCell;
    // The new screen holds at least the samples that dx pixels held.
    auto fit = [&](int32_t i) { return screenCells - (dx / 20.0) * OscScaleTab(i); };
    double spare;
    const int32_t best = BestStep(R.PUpDownHScale->Min(), R.PUpDownHScale->Max(), target, fit, spare);
    if (best != R.HorIdxApplied) {
      changed = horChanged = true;
      // The rectangle's samples sit in the middle of the new screen.
      R.SweepX = R.SweepX - (z.Left - 5) + OscStepScale(best) * spare / 2;
      R.PUpDownHScale->SetPosition(best);
      const double old = R.TimeSamplesPerCell;
      R.TimeSamplesPerCell = OscStepScale(best);
      R.SweepX = R.SweepX * old / R.TimeSamplesPerCell;
      R.HorIdxApplied = best;
      R.ScreenFirstSerial = kNoSerial;   // the replot places the screen by SweepX
    }
  }

  if (dy > 0) {
    const int b = R.ActiveLn < 3 ? R.ActiveLn : 0;
    const int32_t was = saved[b].VertIdx;
    const double target = OscScaleTab(was) * H / dy;
    const double range = H / R.BeamVertScale[b];
    auto fit = [&](int32_t i) { return range - (dy / 20.0) * OscScaleTab(i); };
    double spare;
    const int32_t best = BestStep(R.PUpDownVScale->Min(), R.PUpDownVScale->Max(), target, fit, spare);
    if (best != was || horChanged) {
      const double shift = H * 0.5 - (dy * 0.5 + z.Top);   // rectangle's middle to the screen's
      if (R.ActiveLn < 3) {
        changed = vertApplied = true;
        R.ZeroY[b] += shift;
        OscSnapZeroLines(R);
        R.PUpDownVScale->SetPosition(best);
        R.VertScaleIdx[b] = static_cast<int16_t>(best);
        OscSetVertScales(R, R.VertScaleIdx[0], R.VertScaleIdx[1], R.VertScaleIdx[2]);
      } else {
        // Beams 1 and 2 follow beam 0 by as many steps, or none of it applies.
        const int32_t idxA = R.VertScaleIdx[1] + best - was;
        const int32_t idxB = R.VertScaleIdx[2] + best - was;
        if (idxA >= kScaleMin && idxA <= kScaleMax && idxB >= kScaleMin && idxB <= kScaleMax) {
          changed = vertApplied = true;
          for (double& zero : R.ZeroY) zero += shift;
          OscSnapZeroLines(R);
          R.PUpDownVScale->SetPosition(best);
          R.VertScaleIdx[0] = static_cast<int16_t>(best);
          R.VertScaleIdx[1] = static_cast<int16_t>(idxA);
          R.VertScaleIdx[2] = static_cast<int16_t>(idxB);
          OscSetVertScales(R, best, idxA, idxB);
        }
      }
    }
  }

  if (horChanged && !vertApplied) OscRedraw(R, kRedrawScale);
  if (changed) {
    R.History.HistPush1 = saved[1];
    R.History.HistPush2 = saved[2];
    OscHistPush(R.History, saved[0]);
    R.PBtnOldScale->SetEnabled(true);
  }
}

void OscPrevScale(TOscilloscope& R) {
  if (OscHistCount(R.History) == 0) return;
  TOscHistEntry e[3];
  OscHistPop(R.History, e[0]);
  e[1] = R.History.HistPop1;
  e[2] = R.History.HistPop2;

  R.SweepX = e[0].SweepX;
  for (int b = 0; b < 3; ++b) R.ZeroY[b] = e[b].ZeroY;
  R.HorIdxApplied = e[0].HorIdx;
  R.PUpDownHScale->SetPosition(e[0].HorIdx);
  R.TimeSamplesPerCell = OscStepScale(e[0].HorIdx);
  R.PUpDownVScale->SetPosition(e[R.ActiveLn < 3 ? R.ActiveLn : 0].VertIdx);
  for (int b = 0; b < 3; ++b) {
    R.VertScaleIdx[b] = static_cast<int16_t>(e[b].VertIdx);
    R.BeamVertScale[b] = OscStepScale(e[b].VertIdx);
  }
  // The ruler still sees the applied indices from before the restore.
  OscRedraw(R, kRedrawScale);
  for (int b = 0; b < 3; ++b) R.VertIdxApplied[b] = e[b].VertIdx;
  if (OscHistCount(R.History) == 0) R.PBtnOldScale->SetEnabled(false);
}
