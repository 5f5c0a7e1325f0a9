/*
 * Tests how the grid is built as one polyline, how the screen and its column records are emptied,
 * and when the zero line is drawn. GridFixture puts the size, cell, zero rows and colours into the
 * shared state R; the engine functions read them there and leave their results in R or as calls
 * recorded by f.plot. OscBuildGrid runs before OscClearScreen and OscDrawGrid in these tests,
 * because the polyline they draw has the GridPtCount points it stored.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/osc_grid.h"
#include "tests/support/osc_fixture.h"

namespace {

struct GridFixture : OscFixture {
  GridFixture(int32_t w, int32_t h, int32_t cell, double zero0) {
    Screen(w, h);
    R.GridCellPixelsSize = R.HorCellPixels = cell;
    // The three beams share one zero row, so with ActiveLn 3 the expected row does not depend on
    // which beam is consulted.
    R.ZeroY[0] = R.ZeroY[1] = R.ZeroY[2] = zero0;
    R.BackColor = 0x000000;
    R.GridColor = 0x404040;
    R.ZeroLineColor = 0x00FFFF;
    R.ActiveLn = 3;
  }
};

}  // namespace

TEST(Grid, ZigZagThroughEveryLine) {
  GridFixture f(788, 246, 40, 123);
  OscBuildGrid(f.R);
  ASSERT_EQ(f.R.GridPtCount, 61);
  std::vector<int32_t> xs, ys;
  // Points 0 to 43 are 22 vertical lines of two points each, at 4, 44 and so on up to 4 + 21 * 40
  // = 844.
  for (int i = 0; i < 44; i += 2) {
    EXPECT_EQ(f.R.GridPts[i].X, f.R.GridPts[i + 1].X);   // vertical segment
    xs.push_back(f.R.GridPts[i].X);
  }
  EXPECT_EQ(xs.front(), 4);
  EXPECT_EQ(xs.back(), 844);
  EXPECT_EQ(xs.size(), 22u);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_EQ(xs[i] - xs[i - 1], 40);
  // One point off the screen joins the last vertical line to the first horizontal one, giving 44 +
  // 1 + 8 * 2 = 61 points.
  EXPECT_EQ(f.R.GridPts[44].X, -2);
  EXPECT_EQ(f.R.GridPts[44].Y, -2);
  for (int i = 45; i < 61; i += 2) {
    EXPECT_EQ(f.R.GridPts[i].Y, f.R.GridPts[i + 1].Y);   // horizontal segment
    ys.push_back(f.R.GridPts[i].Y);
  }
  // Rows are spaced from the zero line, 123 - 3 * 40 = 3, and run on past the height of 246.
  EXPECT_EQ(ys, (std::vector<int32_t>{3, 43, 83, 123, 163, 203, 243, 283}));
}

TEST(Grid, StopsAtEightThousandOneHundredNinetyTwoPoints) {
  // Far more lines than fit: the bound holds and only whole rounds are kept.
  GridFixture f(5120, 30000, 1, 0);
  OscBuildGrid(f.R);
  EXPECT_LE(f.R.GridPtCount, kMaxPoints);
  EXPECT_GE(f.R.GridPtCount, kMaxPoints - 4);
  // A zero cell size or a NaN zero line never loops or overflows.
  GridFixture g(400, 300, 0, std::nan(""));
  OscBuildGrid(g.R);
  EXPECT_LE(g.R.GridPtCount, kMaxPoints);
}

TEST(Grid, ClearColumnsEmptiesEveryColumnAndKeepsSelectionRows) {
  GridFixture f(300, 200, 20, 100);
  for (int c = 0; c < kMaxColumns; ++c) {
    f.R.ColSerial[c] = 5;
    f.R.ColValue[0][c] = f.R.ColValue[1][c] = f.R.ColValue[2][c] = 1;
  }
  // The marks 50 and 90 must collapse to 4, an empty selection, while rows 1 and 198 survive.
  f.R.SelRect = TRect{50, 1, 90, 198};
  f.R.SweepCol = 77;
  f.R.LastY[0] = f.R.LastY[1] = f.R.LastY[2] = 3;
  OscClearColumns(f.R);
  for (int c = 0; c <= 300; ++c) {
    ASSERT_EQ(f.R.ColSerial[c], kNoSerial) << c;
    for (int b = 0; b < 3; ++b) ASSERT_EQ(f.R.ColValue[b][c], kEmptyColumn) << c;
  }
  EXPECT_EQ(f.R.ColSerial[301], 5);                  // beyond the width: untouched
  EXPECT_EQ(f.R.SelRect.Left, 4);
  EXPECT_EQ(f.R.SelRect.Right, 4);
  EXPECT_EQ(f.R.SelRect.Top, 1);
  EXPECT_EQ(f.R.SelRect.Bottom, 198);
  EXPECT_EQ(f.R.SweepCol, 0);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(f.R.LastY[b], 100);
  EXPECT_EQ(f.R.ScreenRect.Right, 300);
  EXPECT_EQ(f.R.ScreenRect.Bottom, 200);
}

TEST(Grid, ClearScreenFillsDrawsGridThenZeroLine) {
  GridFixture f(400, 300, 30, 150);
  // With a single beam active the zero line follows that beam's row, 90, and not the 150 of the
  // others.
  f.R.ActiveLn = 1;
  f.R.ZeroY[1] = 90;
  OscBuildGrid(f.R);
  f.plot.SetPenColor(0x123456);
  f.plot.MoveTo(17, 19);
  OscClearScreen(f.R);
  ASSERT_EQ(f.plot.calls.size(), 3u);
  const auto& fill = f.plot.calls[0];
  EXPECT_EQ(fill.kind, DrawCall::Fill);
  EXPECT_EQ(fill.color, 0x000000u);
  EXPECT_EQ(fill.rect.Right, 400);
  const auto& grid = f.plot.calls[1];
  EXPECT_EQ(grid.kind, DrawCall::Poly);
  EXPECT_EQ(grid.color, 0x404040u);
  EXPECT_EQ(grid.width, 0);
  EXPECT_EQ(static_cast<int32_t>(grid.pts.size()), f.R.GridPtCount);
  const auto& zero = f.plot.calls[2];
  EXPECT_EQ(zero.kind, DrawCall::Line);
  EXPECT_EQ(zero.color, 0x00FFFFu);
  EXPECT_EQ(zero.pts[0].Y, 90);                      // the controlled beam's line
  EXPECT_EQ(zero.pts[1].X, 400);
  // Pen colour and position are given back; the canvas lock is balanced.
  EXPECT_EQ(f.plot.PenColor(), 0x404040u);
  EXPECT_EQ(f.plot.PenPos().X, 17);
  EXPECT_EQ(f.plot.lockDepth, 0);
  EXPECT_EQ(f.plot.maxLockDepth, 1);
  // The grid alone draws no fill.
  f.plot.Clear();
  OscDrawGrid(f.R);
  EXPECT_EQ(f.plot.Of(DrawCall::Fill).size(), 0u);
  EXPECT_EQ(f.plot.Of(DrawCall::Poly).size(), 1u);
}

TEST(Grid, ZeroLineOutsideScreenIsNotDrawnButOtherBuffersEmptied) {
  for (double y : {-1.0, 301.0, std::nan(""), 0.0, 300.0}) {
    GridFixture f(400, 300, 30, y);
    for (int b = 0; b < 3; ++b) f.R.TraceCount[b][f.R.OtherBuf] = 7;
    f.R.FlushedInPieces = true;
    OscDrawZeroLine(f.R);
    // Both edges count as inside, and NaN fails both comparisons.
    const bool inside = y >= 0 && y <= 300;
    EXPECT_EQ(f.plot.Of(DrawCall::Line).size(), inside ? 1u : 0u) << y;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(f.R.TraceCount[b][f.R.OtherBuf], 0);
    EXPECT_EQ(f.R.TraceCount[0][f.R.CurBuf], 0);
    EXPECT_FALSE(f.R.FlushedInPieces);
  }
}
