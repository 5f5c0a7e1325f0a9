#include <gtest/gtest.h>

#include "tests/support/osc_scope.h"

namespace {

// Everything a zoom may change and its undo must restore. The sweep position
// is left out: the replot after the undo derives it from the screen's first
// sample when the ring still holds it.
struct ScaleState {
  double zeroY[3], vertScale[3], samplesPerCell;
  int32_t vertApplied[3], vertIdx[3], horApplied, upDownH, upDownV;
  bool button;

  explicit ScaleState(const ScopeFixture& f) {
    for (int b = 0; b < 3; ++b) {
      zeroY[b] = f.R.ZeroY[b];
      vertScale[b] = f.R.BeamVertScale[b];
      vertApplied[b] = f.R.VertIdxApplied[b];
      vertIdx[b] = f.R.VertScaleIdx[b];
    }
    samplesPerCell = f.R.TimeSamplesPerCell;
    horApplied = f.R.HorIdxApplied;
    upDownH = f.upDownH.pos;
    upDownV = f.upDownV.pos;
    button = f.btnOldScale.enabled;
  }
  bool operator==(const ScaleState& o) const {
    for (int b = 0; b < 3; ++b)
      if (zeroY[b] != o.zeroY[b] || vertScale[b] != o.vertScale[b] ||
          vertApplied[b] != o.vertApplied[b] || vertIdx[b] != o.vertIdx[b])
        return false;
    return samplesPerCell == o.samplesPerCell && horApplied == o.horApplied &&
           upDownH == o.upDownH && upDownV == o.upDownV && button == o.button;
  }
};

// A 788 x 400 trace area with cells of 20 px and some samples to replot.
struct ZoomScope : ScopeFixture {
  ZoomScope() : ScopeFixture(788, 400, 20) {
    for (int i = 0; i < 1000; ++i) Feed(i % 37, i % 11, -(i % 5));
    plot.Clear();
  }
  void Zoom(int32_t left, int32_t top, int32_t dx, int32_t dy) {
    R.ZoomRect = TRect{left, top, left + dx, top + dy};
    OscZoomRect(R);
  }
};

}  // namespace

TEST(GridSize, StepsAndRefusals) {
  struct Case { int32_t from; bool up; int32_t newSize, digit, to; };
  const Case cases[] = {
      {20, true, 0, 16, 21},  {21, true, 0, 16, 23},   {40, false, 0, 16, 38}, {41, false, 0, 16, 38},
      {81, true, 0, 16, 85},  {146, true, 0, 16, 150}, {20, false, 40, 16, 40},
      {10, false, 0, 16, 10},   // 9: below the smallest cell
      {147, true, 0, 16, 147},  // 151: a step past the limit is refused whole
      {12, false, 0, 24, 12},   // 11 is below half the digit height
      {20, true, 160, 16, 20},
  };
  for (const Case& c : cases) {
    ScopeFixture f(404, 400, c.from);
    f.R.DigitHeight = c.digit;
    OscGridSize(f.R, c.up, c.newSize);
    EXPECT_EQ(f.R.GridCellPixelsSize, c.to) << c.from << (c.up ? " up" : " down");
    EXPECT_EQ(f.R.HorCellPixels, c.to);
    EXPECT_EQ(f.plot.calls.empty(), c.to == c.from) << "a refusal draws nothing";
  }
}

TEST(GridSize, ZeroLinesKeepTheirCellsFromTheCentre) {
  ScopeFixture f(404, 400, 20);   // centre row 200
  f.R.ZeroY[0] = 160;             // 2 cells above
  f.R.ZeroY[1] = 260;             // 3 cells below
  f.R.ZeroY[2] = 200;
  f.R.SweepX = 50;
  OscGridSize(f.R, false, 40);
  EXPECT_EQ(f.R.ZeroY[0], 120);
  EXPECT_EQ(f.R.ZeroY[1], 320);
  EXPECT_EQ(f.R.ZeroY[2], 200);
  EXPECT_EQ(f.R.SweepX, 100);
  EXPECT_EQ(f.R.PixPerSample, 2);
  EXPECT_GE(f.plot.maxLockDepth, 2);   // clearing and replot inside one canvas hold
  EXPECT_EQ(f.plot.lockDepth, 0);
}

TEST(Scales, VerticalStepRescalesTheControlledBeamsZeroLine) {
  ScopeFixture f(404, 400, 20);
  f.R.ActiveLn = 1;
  f.R.ZeroY[1] = 160;   // 2 cells above the centre
  f.R.ZeroY[2] = 160;
  OscSetVertScales(f.R, 5, 1, 5);   // beam 1: 20 -> 10 units per cell
  EXPECT_EQ(f.R.ZeroY[1], 120);
  EXPECT_EQ(f.R.BeamVertScale[1], 10);
  EXPECT_EQ(f.R.VertIdxApplied[1], 1);
  EXPECT_EQ(f.R.PixPerUnit[1], 2);
  // The beams it does not select keep everything.
  EXPECT_EQ(f.R.ZeroY[2], 160);
  EXPECT_EQ(f.R.VertIdxApplied[0], 0);
  EXPECT_EQ(f.R.BeamVertScale[2], 20);
  EXPECT_FALSE(f.plot.Of(DrawCall::Fill).empty());
}

TEST(Scales, HorizontalStepKeepsTheSweepsSamples) {
  ScopeFixture f;
  for (int i = 0; i < 100; ++i) f.Feed(i % 9);
  OscSetHorScale(f.R, 1);   // 20 -> 10 samples per cell
  EXPECT_EQ(f.R.HorIdxApplied, 1);
  EXPECT_EQ(f.R.PixPerSample, 2);
  EXPECT_EQ(f.R.SweepX, 200);
  EXPECT_EQ(f.R.LastSerial, 100);
}

TEST(Scales, ResizeKeepsZeroLinesCellsFromTheCentre) {
  ScopeFixture f(404, 300, 20);   // centre row 150
  f.R.ZeroY[0] = 110;             // 2 cells above
  f.R.ZeroY[1] = 150;
  f.paintBox.h = 400;
  f.paintBox.w = 6000;
  OscResize(f.R);
  EXPECT_EQ(f.R.ScreenHeight, 400);
  EXPECT_EQ(f.R.ScreenWidth, 5120);   // every column keeps its record
  EXPECT_EQ(f.R.ScreenRect, (TRect{0, 0, 5120, 400}));
  EXPECT_EQ(f.R.ZeroY[0], 160);
  EXPECT_EQ(f.R.ZeroY[1], 200);
  EXPECT_EQ(f.rulerImage.h, 400);
  EXPECT_EQ(f.R.SelRect.Bottom, 398);
  EXPECT_TRUE(f.plot.calls.empty());
}

TEST(Scales, JaggiesRedrawTheScreen) {
  ScopeFixture f;
  for (int i = 0; i < 50; ++i) f.Feed(i % 9);
  OscSetJaggies(f.R, true);
  EXPECT_TRUE(f.R.ShowOscJaggies);
  EXPECT_EQ(f.CurCount(0), 100);
  EXPECT_EQ(f.PolysIn(kBeam0).size(), 1u);
}

TEST(Zoom, HorizontalStepThatStillHoldsTheRectangle) {
  // 788 px at 20 samples per cell: the doubled scale would not hold 394 px of
  // samples in 784 columns; 390 px fit.
  struct Case { int32_t dx, horIdx; };
  // The whole width zooms out: its samples do not fit in 784 columns.
  const Case cases[] = {{394, 0}, {390, 1}, {190, 2}, {0, 0}, {788, -1}};
  for (const Case& c : cases) {
    ZoomScope f;
    f.Zoom(100, 50, c.dx, 0);
    EXPECT_EQ(f.R.HorIdxApplied, c.horIdx) << c.dx;
    EXPECT_EQ(f.upDownH.pos, c.horIdx);
    EXPECT_EQ(OscHistCount(f.R.History), c.horIdx != 0 ? 1 : 0);
    EXPECT_EQ(f.btnOldScale.enabled, c.horIdx != 0);
    EXPECT_EQ(f.plot.calls.empty(), c.horIdx == 0);
  }
}

TEST(Zoom, ZeroHeightRectangleChangesTheTimeAxisAndUndoes) {
  ZoomScope f;
  const ScaleState before(f);
  const double sweepX = f.R.SweepX;
  f.Zoom(200, 80, 390, 0);
  EXPECT_EQ(f.R.TimeSamplesPerCell, 10);
  EXPECT_EQ(f.R.VertIdxApplied[0], 0);
  // Placed by the sweep position: half the spare width before the rectangle.
  EXPECT_EQ(f.R.SweepX, ((sweepX - 195) + 10 * 0.2 / 2) * 2);
  EXPECT_FALSE(f.plot.Of(DrawCall::Fill).empty());
  f.plot.Clear();
  OscPrevScale(f.R);
  EXPECT_TRUE(ScaleState(f) == before);
  EXPECT_FALSE(f.plot.Of(DrawCall::Fill).empty());
}

TEST(Zoom, AllBeamsRefusedWhenABeamWouldLeaveTheSeries) {
  ZoomScope f;
  f.R.VertScaleIdx[2] = 22;
  f.R.VertIdxApplied[2] = 22;
  f.R.BeamVertScale[2] = OscStepScale(22);
  const ScaleState before(f);
  f.Zoom(100, 150, 390, 100);   // beam 0 two steps in: beam 2 would go to 24
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(f.R.VertScaleIdx[b], before.vertIdx[b]);
    EXPECT_EQ(f.R.ZeroY[b], before.zeroY[b]);
  }
  EXPECT_EQ(f.R.HorIdxApplied, 1);   // the horizontal change still applies
  EXPECT_EQ(OscHistCount(f.R.History), 1);
  // Without beam 2 at the end of the series the same zoom moves all three.
  ZoomScope g;
  g.Zoom(100, 150, 390, 100);
  EXPECT_EQ(g.R.VertScaleIdx[0], 2);
  EXPECT_EQ(g.R.VertScaleIdx[2], 2);
  EXPECT_EQ(g.R.VertIdxApplied[1], 2);
  EXPECT_EQ(g.upDownV.pos, 2);
}

TEST(Zoom, OneBeamMovesTheRectanglesMiddleToTheCentre) {
  ZoomScope f;
  f.R.ActiveLn = 1;
  f.Zoom(100, 40, 0, 100);   // rows 40..140, middle 90, 110 above the centre
  EXPECT_EQ(f.R.VertScaleIdx[1], 2);
  EXPECT_EQ(f.R.VertIdxApplied[1], 2);
  EXPECT_EQ(f.R.BeamVertScale[1], 5);
  EXPECT_EQ(f.R.ZeroY[1], 200 + 4 * 120);   // 310 snaps to 320 (5.5 cells: to even), then x4
  EXPECT_EQ(f.R.VertScaleIdx[0], 0);
  EXPECT_EQ(f.R.ZeroY[0], 200);
}

TEST(Zoom, PreviousScaleRestoresEverythingOnce) {
  ZoomScope f;
  f.R.ActiveLn = 0;
  f.R.ZeroY[0] = 240;
  f.R.ZeroY[2] = 160;
  const ScaleState before(f);
  f.Zoom(300, 60, 190, 100);
  EXPECT_FALSE(ScaleState(f) == before);
  OscPrevScale(f.R);
  EXPECT_TRUE(ScaleState(f) == before);
  EXPECT_EQ(OscHistCount(f.R.History), 0);
  f.plot.Clear();
  OscPrevScale(f.R);   // empty history: nothing at all
  EXPECT_TRUE(ScaleState(f) == before);
  EXPECT_TRUE(f.plot.calls.empty());
}

TEST(Zoom, HistoryKeepsTheSixteenNewestSteps) {
  ZoomScope f;
  for (int i = 0; i < 20; ++i) {
    f.Zoom(0, 50, i % 2 ? 788 : 390, 0);   // in and out in turn
  }
  EXPECT_EQ(OscHistCount(f.R.History), 16);
  for (int i = 0; i < 16; ++i) OscPrevScale(f.R);
  EXPECT_FALSE(f.btnOldScale.enabled);
}
