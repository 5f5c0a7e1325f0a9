/*
 * Tests the redraw path: snapping zero lines to the grid, labelling the ruler and replotting the
 * stored samples. The fixtures fill R and the sample ring, and results are read back from R and
 * from the calls recorded by f.plot for the traces and f.ruler for the labels. OscReplot settles
 * which serial comes first, draws until the samples or the screen run out, and leaves SweepX,
 * SweepCol and LastSerial where the next fed sample has to continue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/osc_scope.h"

namespace {

std::vector<std::string> Texts(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const DrawCall* t : c.Of(DrawCall::Text)) out.push_back(t->text);
  return out;
}

// A scope whose ring holds `count` samples with serials 1..count (value k,
// beam 1 -k, beam 2 k/2); the oldest are dropped beyond the capacity.
struct RingScope : ScopeFixture {
  // Values repeat every 50 samples, so at 1 px per unit beam 0 stays within rows 51 to 100 however
  // many are stored. Store only fills the ring; the traces appear when a test calls OscReplot.
  RingScope(int32_t capacity, int32_t count, int32_t horIdx = 0)
      : ScopeFixture(404, 200, 20, horIdx, capacity) {
    for (int32_t k = 1; k <= count; ++k) Store(k % 50, -(k % 50), (k % 50) / 2.0);
  }
};

}  // namespace

TEST(Redraw, ZeroLinesSnapToTheGridWithTiesToEven) {
  struct Case { double in, out; };
  // Distances are counted in cells from the middle row 100: 120 is 0.5 cells away and goes to 0,
  // 160 is 1.5 away and goes to 2, hence 180. NaN falls back to the middle row.
  const Case cases[] = {{120, 100}, {160, 180}, {140, 140}, {60, 60}, {80, 100}, {40, 20},
                        {std::nan(""), 100}};
  for (const Case& c : cases) {
    ScopeFixture f(404, 200, 40);
    f.R.ZeroY[1] = c.in;
    OscSnapZeroLines(f.R);
    EXPECT_EQ(f.R.ZeroY[1], c.out) << c.in;
  }
  // Far off rows stay finite and on the grid, without overflow.
  ScopeFixture f(404, 200, 40);
  f.R.ZeroY[0] = 1e300;
  f.R.ZeroY[2] = -1e300;
  OscSnapZeroLines(f.R);
  for (int b : {0, 2}) {
    EXPECT_TRUE(std::isfinite(f.R.ZeroY[b]));
    EXPECT_EQ(std::fmod(f.R.ZeroY[b] - 100, 40), 0);
  }
}

TEST(Redraw, RulerDecimalsFollowTheScale) {
  struct Case { double u; int d; };
  // The result is the fewest decimals that still show the first significant digit: 0.05 needs 2,
  // and a scale of 1 or more needs none.
  const Case cases[] = {{1e9, 0}, {20, 0},       {1, 0},       {0.5, 1},      {0.1, 1},
                        {0.05, 2}, {0.01, 2},    {0.005, 3},   {0.0005, 4},   {0.00005, 5},
                        {0.000005, 6}, {0.000001, 6}, {0.0000005, 7}, {1e-8, 8}};
  for (const Case& c : cases) EXPECT_EQ(OscRulerDecimals(c.u), c.d) << c.u;
  // Over the whole series the ruler uses the scale of each step.
  for (int32_t i = kScaleMin; i <= kScaleMax; ++i)
    EXPECT_EQ(OscRulerDecimals(OscStepScale(i)), i <= 4 ? 0 : (i - 2) / 3) << i;
}

TEST(Redraw, RulerLabelsEveryGridLineBelowTheTop) {
  ScopeFixture f(404, 400, 40);   // 20 units per cell, zero lines at 200
  f.rulerImage.w = 100;
  f.R.ActiveLn = 0;
  OscDrawRuler(f.R);
  const auto texts = f.ruler.Of(DrawCall::Text);
  ASSERT_EQ(texts.size(), 9u);
  for (size_t i = 0; i < texts.size(); ++i) {
    // Row 40 is 160 px above the zero line at 200, which is 4 cells of 20 units, so the first
    // label reads 80; the last, at row 360, reads -80.
    const int32_t row = 40 + 40 * static_cast<int32_t>(i);
    std::string number = std::to_string(80 - 20 * static_cast<int>(i));
    EXPECT_EQ(texts[i]->text, std::string(10 - number.size(), ' ') + number);
    EXPECT_EQ(texts[i]->pts[0].X, 100 - 80 - 2);
    // The text is centred on its line: 8 px is half the digit height of 16.
    EXPECT_EQ(texts[i]->pts[0].Y, row - 8);
    EXPECT_EQ(texts[i]->color, kBeam0);
  }
  EXPECT_TRUE(f.ruler.fontFixed);
  EXPECT_EQ(f.ruler.fontName, "Courier New");
  EXPECT_EQ(f.labelHG.font, "Courier New");
  const auto fills = f.ruler.Of(DrawCall::Fill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->rect, f.ruler.clip);
  EXPECT_EQ(fills[0]->color, kBack);
}

TEST(Redraw, RulerTextsHaveTheScalesDecimals) {
  ScopeFixture f(404, 400, 40);
  f.R.ActiveLn = 1;
  f.R.BeamVertScale[1] = 0.1;
  f.R.ZeroY[1] = 220;   // not on the centre row: the first line at row 20 is skipped
  OscDrawRuler(f.R);
  const auto texts = Texts(f.ruler);
  ASSERT_FALSE(texts.empty());
  // Row 60 is (220 - 60) / 40 = 4 cells above zero, and 4 * 0.1 = 0.4.
  EXPECT_EQ(texts.front(), "       0.4");
  EXPECT_EQ(texts.back(), "      -0.4");
  EXPECT_EQ(f.ruler.Of(DrawCall::Text)[0]->color, kBeam1);
}

TEST(Redraw, SmallCellsLabelEverySecondLine) {
  struct Case { int32_t cell; size_t labels; };
  // 400 rows, digit height 16: lines from row 22 to 391 are candidates.
  const Case cases[] = {{16, 11}, {17, 22}};
  for (const Case& c : cases) {
    ScopeFixture f(404, 400, c.cell);
    f.R.ZeroY[0] = 200;
    OscDrawRuler(f.R);
    const auto texts = f.ruler.Of(DrawCall::Text);
    EXPECT_EQ(texts.size(), c.labels) << c.cell;
    for (const DrawCall* t : texts) {
      const int32_t row = t->pts[0].Y + 8;
      if (c.cell <= 16) {
        // Lines are counted from the zero line, so zero itself keeps its label.
        EXPECT_EQ(((200 - row) / c.cell) % 2, 0) << row;
      }
    }
  }
}

TEST(Redraw, RulerColourForAllBeams) {
  struct Case { double zero2; int32_t idx2; TColor color; };
  // With beam 2 on the same zero row and scale as the others the ruler takes the general colour; a
  // different row or scale index gives it beam 0's colour.
  const Case cases[] = {{100, 0, kGeneral}, {120, 0, kBeam0}, {100, 1, kBeam0}};
  for (const Case& c : cases) {
    ScopeFixture f;
    f.R.ZeroY[2] = c.zero2;
    f.R.VertIdxApplied[2] = c.idx2;
    OscDrawRuler(f.R);
    EXPECT_EQ(f.ruler.fontColor, c.color);
  }
}

TEST(Redraw, HorizontalScaleLabel) {
  struct Case { double spc; const char* caption; };
  // The number is padded to four characters; 20000 is longer and widens the caption instead of
  // being cut.
  const Case cases[] = {{20, " Hor.=  20"},  {0.5, " Hor.= 0.5"}, {20000, " Hor.=20000"}, {1, " Hor.=   1"},
                        {0.1, " Hor.= 0.1"}, {0.05, " Hor.=0.05"}, {2000, " Hor.=2000"}};
  for (const Case& c : cases) {
    ScopeFixture f;
    f.R.TimeSamplesPerCell = c.spc;
    OscDrawRuler(f.R);
    EXPECT_EQ(f.labelHG.caption, c.caption);
    EXPECT_EQ(f.labelHG.color, kBack);
    EXPECT_GE(f.labelHG.invalidations, 1);
  }
}

TEST(Redraw, RulerDerivesTheFactorsAndEmptiesTheReadout) {
  ScopeFixture f(404, 200, 40, -3);   // 200 samples per cell
  std::strcpy(f.R.ReadoutText, " 2.50000000");
  f.R.BeamVertScale[2] = 0.5;
  OscDrawRuler(f.R);
  // 40 px per cell / 200 samples per cell = 0.2, and the 400 px right of x = 4 then hold 400 / 0.2
  // = 2000 samples.
  EXPECT_EQ(f.R.PixPerSample, 0.2);
  EXPECT_EQ(f.R.ScreenSamples, 2000);
  // Pixels per unit are the cell size over the beam's scale: 40 / 20 = 2 and 40 / 0.5 = 80.
  EXPECT_EQ(f.R.PixPerUnit[0], 2);
  EXPECT_EQ(f.R.PixPerUnit[2], 80);
  EXPECT_STREQ(f.R.ReadoutText, "");
  EXPECT_TRUE(f.timerEdVl.Enabled());
}

TEST(Redraw, ReadoutRefreshesAreCoalesced) {
  ScopeFixture f;
  const int arms = f.timerEdVl.arms;
  OscReadoutRefresh(f.R);
  OscReadoutRefresh(f.R);   // a second request while the timer runs adds nothing
  EXPECT_EQ(f.timerEdVl.arms, arms + 1);
  EXPECT_EQ(f.timerEdVl.interval, 100u);
  // Once the timer has fired, the next request must arm it again, or the readout would stop
  // refreshing.
  f.timerEdVl.Fire();
  OscReadoutRefresh(f.R);
  EXPECT_EQ(f.timerEdVl.arms, arms + 2);
}

TEST(Replot, ScreenWhoseFirstSampleLeftTheRingEndsAtTheNewest) {
  RingScope f(100, 150);            // serials 51..150 held
  // Serial 10 is no longer held. A sweep of 30 px at 1 px per sample has room for 30 samples, so
  // the first becomes 150 - 30 + 1 = 121.
  f.R.ScreenFirstSerial = 10;
  f.R.SweepX = 30;
  OscReplot(f.R);
  EXPECT_EQ(f.R.ScreenFirstSerial, 121);
  EXPECT_EQ(f.R.LastSerial, 150);
  EXPECT_EQ(f.R.SweepX, 30);
  EXPECT_EQ(f.R.SweepCol, 30);
  // This counts the samples held up to LastSerial, 150 - 51 + 1 = 100, and not just the 30 on the
  // screen.
  EXPECT_EQ(f.R.ShownCount, 100);
  EXPECT_EQ(f.R.ColSerial[30], 150);
  EXPECT_EQ(f.R.ColValue[1][30], -(150 % 50));
  const auto beam0 = f.PolysIn(kBeam0);
  ASSERT_EQ(beam0.size(), 1u);
  ASSERT_EQ(beam0[0]->pts.size(), 31u);
  EXPECT_EQ(beam0[0]->pts[0], (TPoint{4, 100 - 120 % 50}));   // enters from the sample before
  EXPECT_EQ(beam0[0]->pts[30], (TPoint{34, 100}));
  EXPECT_EQ(f.PolysIn(kBeam1).size(), 1u);
  EXPECT_EQ(f.CurCount(0), 30);     // kept for the next drawing
}

TEST(Replot, ViewShiftIsClampedToTheRingAndCleared) {
  struct Case { int32_t shift, first; };
  // The first serial moves from 60 by the shift and is kept within 51..150. The two extreme shifts
  // would overflow a plain 32-bit addition or go far out of range.
  const Case cases[] = {{5, 65}, {1000, 150}, {-1000, 51}, {INT32_MAX, 150}, {INT32_MIN, 51}};
  for (const Case& c : cases) {
    RingScope f(100, 150);
    f.R.ScreenFirstSerial = 60;
    f.R.ReplotShift = c.shift;
    OscReplot(f.R);
    EXPECT_EQ(f.R.ScreenFirstSerial, c.first) << c.shift;
    // A shift left in place would move the view again at the next replot.
    EXPECT_EQ(f.R.ReplotShift, 0);
    EXPECT_EQ(f.R.LastSerial, 150);
  }
}

TEST(Replot, StopsPastTheRightEdgeAndTheNextSampleStartsASweep) {
  RingScope f(1000, 600);
  f.R.ScreenFirstSerial = 1;
  OscReplot(f.R);
  EXPECT_EQ(f.R.SweepX, 600);       // moved past the edge by the samples not shown
  EXPECT_EQ(f.R.ShownCount, 400);
  EXPECT_EQ(f.R.LastSerial, 400);
  EXPECT_EQ(f.R.SweepCol, 400);
  EXPECT_EQ(f.R.ColSerial[400], 400);
  // Serial 401 falls at 4 + 401 = 405, so the trace runs on through the right edge.
  EXPECT_EQ(f.PolysIn(kBeam0)[0]->pts.back().X, 405);   // the sample past the edge is drawn
  f.Feed(1);
  EXPECT_EQ(f.R.SweepX, f.R.PixPerSample);
  EXPECT_EQ(f.R.ScreenFirstSerial, 601);
}

TEST(Replot, FewerThanTwoSamplesDrawNothing) {
  RingScope f(100, 1);
  // Nonzero counts at both buffer indexes show that both are emptied although nothing is drawn.
  f.R.TraceCount[0][-1] = f.R.TraceCount[2][1] = 7;
  f.R.SelRect.Left = 50;
  f.R.SweepX = 17;
  OscReplot(f.R);
  EXPECT_EQ(f.R.TraceCount[0][-1], 0);
  EXPECT_EQ(f.R.TraceCount[2][1], 0);
  EXPECT_EQ(f.R.SelRect.Left, 4);
  EXPECT_EQ(f.R.SweepX, 17);
  EXPECT_EQ(f.R.ShownCount, 1);
  EXPECT_TRUE(f.plot.calls.empty());
}

TEST(Replot, SelectionHighlight) {
  struct Case { int32_t start, end; TRect rect; bool inverted; };
  // Serial s lies at x = 4 + s here. The highlight begins one sample earlier, 4 + 99 = 103, and so
  // takes in the segment leading to sample 100; it ends at 4 + 200 = 204. Serials start at 1, so a
  // mark of 0 selects nothing.
  const Case cases[] = {
      {100, 200, {103, 1, 204, 198}, true},   // on the screen
      {380, 500, {383, 1, 404, 198}, true},   // ends beyond the screen: to the right edge
      {0, 200, {4, 1, 4, 198}, false},        // no selection
      {150, 150, {4, 1, 4, 198}, false},
  };
  for (const Case& c : cases) {
    RingScope f(1000, 600);
    f.R.ScreenFirstSerial = 1;
    f.R.SelStart = c.start;
    f.R.SelEnd = c.end;
    OscReplot(f.R);
    EXPECT_EQ(f.R.SelRect, c.rect) << c.start << ".." << c.end;
    const auto inv = f.plot.Of(DrawCall::Invert);
    EXPECT_EQ(inv.size(), c.inverted ? 1u : 0u);
    if (!inv.empty()) {
      EXPECT_EQ(inv[0]->rect, c.rect);
    }
  }
}

TEST(Replot, SelectionSpanningTheWholeScreenIsHighlightedAcross) {
  RingScope f(1000, 600);
  // Both marks lie off the screen, so neither edge can be found from a visible sample.
  f.R.ScreenFirstSerial = 100;   // screen 100..499
  f.R.SelStart = 50;
  f.R.SelEnd = 550;
  OscReplot(f.R);
  EXPECT_EQ(f.R.SelRect, (TRect{4, 1, 404, 198}));
  EXPECT_EQ(f.plot.Of(DrawCall::Invert).size(), 1u);
}

TEST(Replot, FirstSegmentWithAndWithoutJaggies) {
  for (bool jaggies : {false, true}) {
    RingScope f(100, 60);
    f.R.ShowOscJaggies = jaggies;
    f.R.ScreenFirstSerial = 20;
    OscReplot(f.R);
    // Without jaggies the trace starts at the previous sample's value at x = 4;
    // with them it starts flat at its own.
    EXPECT_EQ(f.Cur(0)[0], (TPoint{4, 100 - (jaggies ? 20 : 19)}));
    EXPECT_EQ(f.Cur(0)[1], (TPoint{jaggies ? 4 : 5, 80}));
    // The count leaves out the start point at index 0: samples 20 to 60 give 41 points, or 82 with
    // two points per sample.
    EXPECT_EQ(f.CurCount(0), jaggies ? 82 : 41);
  }
}

TEST(Replot, DrawsInPiecesOfEightThousandPointsWithAThinPen) {
  // 10000 samples at 0.04 px fill exactly the 400 px of the trace area.
  RingScope f(12000, 10000, -4);   // 500 samples per cell: 0.04 px per sample
  f.R.ScreenFirstSerial = 1;
  f.R.PenWidth = 3;
  OscReplot(f.R);
  const auto beam0 = f.PolysIn(kBeam0);
  ASSERT_EQ(beam0.size(), 2u);
  EXPECT_EQ(beam0[0]->pts.size(), 8001u);
  // Each piece has a start point besides its samples, 1 + 8000 and 1 + 2000, so the second can
  // join on to the first without a gap.
  EXPECT_EQ(beam0[1]->pts.size(), 2001u);
  EXPECT_EQ(beam0[0]->width, 0);
  EXPECT_TRUE(f.R.FlushedInPieces);
  EXPECT_EQ(f.R.LastSerial, 10000);
  EXPECT_EQ(f.PolysIn(kBeam2).size(), 2u);
}

TEST(Replot, BeforeInitialisationOnlyResetsTheSweep) {
  RingScope f(100, 50);
  f.R.ReplotEnabled = false;
  f.R.SweepX = 33;
  f.R.SweepCol = 33;
  OscReplot(f.R);
  // Here the sweep goes back to 0, whereas a replot with too few samples keeps it.
  EXPECT_EQ(f.R.SweepX, 0);
  EXPECT_EQ(f.R.SweepCol, 0);
  EXPECT_TRUE(f.plot.calls.empty());
}
