#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "tests/support/osc_scope.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Feeds until the scope starts plotting; the index of that sample, or -1.
int FirstPlotted(ScopeFixture& f, const std::vector<double>& values) {
  f.R.LastSerial = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    f.Feed(values[i]);
    if (f.R.LastSerial != 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TEST(Trigger, EdgesAndLevelOfEverySource) {
  struct Case { int8_t edge; double prev, now; bool fires; };
  const Case cases[] = {
      {1, 1.0, 1.5, true},   {1, 0.5, 1.0, false},  {-1, 1.0, 0.5, true}, {-1, 1.5, 1.0, false},
      {1, 0.5, 1.5, true},   {-1, 1.5, 0.5, true},  {1, 1.5, 0.5, false}, {-1, 0.5, 1.5, false},
      {1, kNaN, 1.5, false}, {1, 0.5, kNaN, false}, {-1, kNaN, 0.5, false}, {-1, 1.5, kNaN, false},
      {1, -kInf, kInf, true}, {-1, kInf, -kInf, true},
  };
  for (int source = 0; source <= 4; ++source) {
    for (const Case& c : cases) {
      ScopeFixture f;
      f.Waiting(c.edge, 1.0);
      f.R.TriggerSource = static_cast<uint8_t>(source);
      double v[4] = {0, 0, 0, 0};
      if (source < 3) f.R.PrevValue[source] = c.prev;
      if (source == 3) f.R.ExtrnPrev = c.prev;
      if (source < 4) v[source] = c.now;
      f.R.ExtrnValue = v[3];
      f.Feed(v[0], v[1], v[2]);
      // Codes beyond the external input compare 0 with 0: never an edge.
      EXPECT_EQ(!f.R.WaitTrigger, c.fires && source < 4)
          << "source " << source << " edge " << int(c.edge) << " " << c.prev << " -> " << c.now;
    }
  }
}

TEST(Trigger, NaNLevelNeverFires) {
  ScopeFixture f;
  f.Waiting(1, kNaN);
  f.R.PrevValue[0] = -5;
  f.Feed(5);
  EXPECT_TRUE(f.R.WaitTrigger);
}

TEST(Trigger, HoldOffCountsFromTheTriggerSample) {
  // Sample 0 is a rising edge; later samples stay above the level.
  for (int32_t holdOff : {0, 1, 2, 3}) {
    ScopeFixture f;
    f.Waiting(1, 1.0);
    f.R.TrigHoldOffSmplsNum = holdOff;
    f.R.PrevValue[0] = 0;
    EXPECT_EQ(FirstPlotted(f, {2, 3, 4, 5, 6, 7}), holdOff) << "hold-off " << holdOff;
    EXPECT_EQ(f.R.HoldOffCount, 0);
  }
}

TEST(Trigger, FirstSweepAfterCreationStartsWithoutAnEdge) {
  // No edge ever; the zero line of beam 0 is off the centre row (100).
  struct Case { int32_t holdOff; int first; int32_t startRow; };
  const Case cases[] = {
      {0, 0, 60},    // at once, from the zero line (previous values are 0)
      {1, 1, 58},    // at the second sample, from the first sample's row
      {2, 2, 100},   // hold-off counted while the sweep advances, then mid-screen from the centre
      {3, 2, 100},
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.R.ZeroY[0] = 60;
    f.R.TriggerEnable = 1;
    f.R.ActiveTriggerLevel = 10;
    f.R.WaitTrigger = true;
    f.R.TrigHoldOffSmplsNum = c.holdOff;
    EXPECT_EQ(FirstPlotted(f, {2, 2, 2, 2, 2}), c.first) << "hold-off " << c.holdOff;
    EXPECT_EQ(f.Cur(0)[0].X, 4);
    EXPECT_EQ(f.Cur(0)[0].Y, c.startRow) << "hold-off " << c.holdOff;
  }
}

TEST(Trigger, HoldOffCompletesAfterAMidScreenSweep) {
  ScopeFixture f;   // 404 columns at 1 px per sample
  f.R.TriggerEnable = 1;
  f.R.ActiveTriggerLevel = 10;
  f.R.WaitTrigger = true;
  f.R.TrigHoldOffSmplsNum = 2;
  for (int i = 0; i < 404; ++i) f.Feed(2);
  EXPECT_EQ(f.R.HoldOffCount, 3);
  EXPECT_EQ(f.R.LastSerial, 404);
  f.Feed(2);   // at the screen's end the hold-off completes without an edge
  EXPECT_EQ(f.R.HoldOffCount, 0);
  EXPECT_TRUE(f.R.SweepEnded);   // ... and that first sweep end starts the wait
  EXPECT_TRUE(f.R.WaitTrigger);
  f.R.PrevValue[0] = 0;
  f.Feed(20);                    // an edge now starts the next hold-off
  EXPECT_EQ(f.R.HoldOffCount, 2);
  EXPECT_TRUE(f.R.WaitTrigger);
}

TEST(Trigger, AutomaticSweepAtTheDividerTimesScreenSamples) {
  struct Case { bool offered, chosen, boxEnabled, manual, starts; const char* what; };
  const Case cases[] = {
      {true, true, true, false, true, "automatic sweep"},
      {true, true, false, true, false, "Manual checked: box disabled"},
      {false, true, true, false, false, "check box not offered"},
      {true, false, true, false, false, "not chosen"},
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.Waiting(1, 1.0);
    f.R.ScopeAutoSweepDivider = 4;
    f.R.ScreenSamples = 500;
    f.R.ScopeShowAutoSweep = c.offered;
    f.R.ScopeAutoSweep = c.chosen;
    f.autoSweep.enabled = c.boxEnabled;
    f.manStart.checked = c.manual;
    for (int i = 1; i < 2000; ++i) f.Feed(0);
    EXPECT_TRUE(f.R.WaitTrigger) << c.what;
    f.Feed(0);
    EXPECT_EQ(!f.R.WaitTrigger, c.starts) << c.what;
  }
}

TEST(Sweep, SingleSweepHoldsAfterItsSweep) {
  ScopeFixture f;
  f.manStart.checked = true;
  f.R.TriggerEnable = 1;
  f.R.ActiveTriggerLevel = 10;
  f.R.WaitTrigger = true;                   // fresh screen: starts at once
  for (int i = 0; i < 405; ++i) f.Feed(i % 7);
  EXPECT_FALSE(f.R.Armed);
  EXPECT_TRUE(f.timerWE.Enabled());
  EXPECT_TRUE(f.R.WaitTrigger);
  EXPECT_EQ(f.R.CurSerial, 405);            // the sample that ended the sweep is stored
  EXPECT_EQ(f.R.LastSerial, 404);           // ... but not plotted
  const double sweepX = f.R.SweepX;
  const int32_t points = f.CurCount(0);
  f.plot.Clear();
  for (int i = 0; i < 10; ++i) f.Feed(20, 20, 20);   // an edge, but the scope is disarmed
  EXPECT_EQ(OscBufCount(f.R), 415);
  EXPECT_EQ(f.R.SweepX, sweepX);
  EXPECT_EQ(f.R.LastSerial, 404);
  EXPECT_EQ(f.CurCount(0), points);
  EXPECT_TRUE(f.plot.calls.empty());
}

TEST(Sweep, EqualRowsAreSeparated) {
  struct Case { int32_t in[3], out[3]; };
  const Case cases[] = {
      {{50, 50, 50}, {50, 51, 49}},
      {{50, 51, 51}, {50, 51, 49}},
      {{50, 49, 50}, {50, 49, 48}},
      {{50, 50, 51}, {50, 51, 49}},
      {{50, 60, 70}, {50, 60, 70}},
  };
  for (const Case& c : cases) {
    int32_t y0 = c.in[0], y1 = c.in[1], y2 = c.in[2];
    OscSeparateRows(y0, y1, y2);
    EXPECT_EQ(y0, c.out[0]);
    EXPECT_EQ(y1, c.out[1]);
    EXPECT_EQ(y2, c.out[2]) << c.in[0] << " " << c.in[1] << " " << c.in[2];
  }
  // Through a sample, with beams 1 and 2 hidden too.
  for (bool shown : {true, false}) {
    ScopeFixture f;
    f.R.ShowSecondBeam = f.R.ShowThirdBeam = shown;
    f.Feed(0, 0, 0);
    EXPECT_EQ(f.R.LastY[0], 100);
    EXPECT_EQ(f.R.LastY[1], 101);
    EXPECT_EQ(f.R.LastY[2], 99);
    EXPECT_EQ(f.CurCount(1), shown ? 1 : 0);
  }
}

TEST(Sweep, RowsAreLimitedAndNeverUndefined) {
  struct Case { double v, ppu; int32_t row; };
  const Case cases[] = {
      {50, 1, 50},     {1e12, 1, -32000}, {-1e12, 1, 32000}, {kInf, 1, -32000},
      {-kInf, 1, 32000}, {kNaN, 1, 32000}, {kInf, 0, 32000},  {0.5, 1, 100}, {1.5, 1, 98},
  };
  for (const Case& c : cases) EXPECT_EQ(OscValueRow(100, c.v, c.ppu), c.row) << c.v;
  ScopeFixture f;
  f.Feed(1e12);
  EXPECT_EQ(f.Cur(0)[1].Y, -32000);
}

TEST(Sweep, NonFiniteSamplesKeepTheScopeRunning) {
  const double odd[] = {kNaN, kInf, -kInf, 1e300, -1e300, 3};
  for (bool jaggies : {false, true}) {
    for (int32_t horIdx : {-3, 0, 7}) {
      ScopeFixture f(404, 200, 20, horIdx);
      f.R.ShowOscJaggies = jaggies;
      f.R.ScopePolylineOptimize = true;
      f.R.TriggerEnable = 1;
      f.R.TriggerSource = 3;
      f.R.WaitTrigger = true;
      f.R.ScopeShowAutoSweep = f.R.ScopeAutoSweep = true;
      for (int i = 0; i < 20000; ++i) {
        f.R.ExtrnValue = odd[(i / 3) % 6];
        f.Feed(odd[i % 6], odd[(i + 1) % 6], odd[(i + 2) % 6]);
        // Limited, then kept apart by at most two rows.
        for (int b = 0; b < 3; ++b) ASSERT_LE(std::abs(f.R.LastY[b]), 32002);
      }
      EXPECT_EQ(OscBufCount(f.R), 4096);
      EXPECT_GT(f.plot.Of(DrawCall::Poly).size(), 0u);
    }
  }
}

TEST(Sweep, ColumnsKeepTheHighestSampleOfEachColumn) {
  ScopeFixture f;
  f.R.PixPerSample = 0.1;
  f.R.SweepX = 19.451;   // the next ten samples all round to column 20
  f.R.SweepCol = 19;
  const double v0[] = {3, 9, 5, 1, 9, 2, 0, 4, 8, 7};
  for (int k = 0; k < 10; ++k) f.Feed(v0[k], 100 + k, 200 + k);
  EXPECT_EQ(f.R.SweepCol, 20);
  EXPECT_EQ(f.R.ColValue[0][20], 9);
  EXPECT_EQ(f.R.ColValue[1][20], 101);   // the first 9 stays: later ones must be higher
  EXPECT_EQ(f.R.ColValue[2][20], 201);
  EXPECT_EQ(f.R.ColSerial[20], 10);      // serial of the last sample
  EXPECT_EQ(f.R.ColValue[0][19], 3);     // the first sample filled from the previous column
}

TEST(Sweep, ColumnsFromThePreviousSampleToTheNewOne) {
  ScopeFixture f;
  f.R.PixPerSample = 2;
  f.R.SweepX = 20;
  f.R.SweepCol = 20;
  f.Feed(5, 6, 7);   // column 22
  f.Feed(1, 2, 3);   // column 24
  const struct { int c; double v0; int32_t serial; } expect[] = {
      {20, 5, 1}, {21, 5, 1}, {22, 1, 2}, {23, 1, 2}, {24, 1, 2}, {25, kEmptyColumn, kNoSerial}};
  for (auto e : expect) {
    EXPECT_EQ(f.R.ColValue[0][e.c], e.v0) << e.c;
    EXPECT_EQ(f.R.ColSerial[e.c], e.serial) << e.c;
  }
  EXPECT_EQ(f.R.ColValue[2][22], 3);
}

TEST(Sweep, JaggiesDoubleThePointsAndHalveTheSamplesToAFlush) {
  for (bool jaggies : {false, true}) {
    ScopeFixture f;
    f.R.PixPerSample = 0.05;   // 8080 samples per sweep
    f.R.ShowOscJaggies = jaggies;
    int flushedAt = -1;
    for (int i = 0; i < 8000 && flushedAt < 0; ++i) {
      f.Feed(i % 50);
      if (i == 9) {
        EXPECT_EQ(f.CurCount(0), jaggies ? 20 : 10);
        // A step: vertical at the previous x, then horizontal to the new x.
        if (jaggies) {
          EXPECT_EQ(f.Cur(0)[19].X, f.Cur(0)[18].X);
        }
      }
      if (f.R.FlushedInPieces) flushedAt = i + 1;
    }
    EXPECT_EQ(flushedAt, jaggies ? 4000 : 8000);
    EXPECT_EQ(f.CurCount(0), 0);
    EXPECT_EQ(f.PolysIn(kBeam0).size(), 1u);
  }
}

TEST(Sweep, SpreadViewTimingDrawsAtARandomThreshold) {
  ScopeFixture f;
  f.R.PixPerSample = 0.01;   // long sweeps
  f.R.SpreadViewTiming = true;
  f.host.randoms = {1234, 77};
  f.R.EventsProcDivider = 1;
  for (int i = 0; i < 8000; ++i) f.Feed(i % 9);
  EXPECT_EQ(f.R.FlushThreshold, 7234);
  EXPECT_FALSE(f.timerOscStart.Enabled());   // the threshold flush disarms the clock
  EXPECT_EQ(f.host.pumps, 1);
  for (int i = 0; i < 7233; ++i) f.Feed(i % 9);
  EXPECT_EQ(f.R.FlushThreshold, 7234);
  f.Feed(0);
  EXPECT_EQ(f.R.FlushThreshold, 6077);
  EXPECT_EQ(f.PolysIn(kBeam0).size(), 2u);
}

TEST(Sweep, NewSweepErasesThePreviousOneAndRefreshesTheGrid) {
  ScopeFixture f;   // free run, 404 samples per sweep
  f.R.GridRefreshDivider = f.R.GridRefreshCount = 2;
  auto sweep = [&f](int k) { for (int i = 0; i < 404; ++i) f.Feed((i * 7 + k) % 40 - 20, i % 5, -(i % 3)); };
  sweep(0);
  EXPECT_TRUE(f.plot.calls.empty());       // the first sweep waits in its buffer
  sweep(1);                                // its first sample draws sweep 0 whole
  EXPECT_EQ(f.plot.Of(DrawCall::Fill).size(), 1u);   // nothing kept to erase: cleared
  const std::vector<TPoint> first = f.PolysIn(kBeam0).back()->pts;
  for (int k = 2; k < 6; ++k) sweep(k);
  // Four erasures, each drawing the previous sweep in the background colour.
  const auto erased = f.PolysIn(kBack);
  ASSERT_EQ(erased.size(), 12u);
  EXPECT_EQ(erased[0]->pts, first);
  EXPECT_EQ(f.plot.Of(DrawCall::Fill).size(), 1u);
  EXPECT_EQ(f.PolysIn(kGrid).size(), 3u);  // at the clear, and after every second erasure
}

TEST(Sweep, FlushDrawsPendingPointsAndKeepsTheClockOff) {
  ScopeFixture f;
  for (int i = 0; i < 10; ++i) f.Feed(i);
  EXPECT_TRUE(f.timerOscStart.Enabled());
  f.timerOscStart.Fire();   // the tick disarms the clock, then flushes

  f.R.InAddSample = true;   // a tick dispatched from inside the add-sample step
  OscFlush(f.R);
  EXPECT_TRUE(f.plot.calls.empty());
  f.R.InAddSample = false;

  const int32_t cur = f.R.CurBuf;
  OscFlush(f.R);
  EXPECT_EQ(f.PolysIn(kBeam0).size(), 1u);
  EXPECT_EQ(f.PolysIn(kBeam0)[0]->pts.size(), 11u);
  EXPECT_EQ(f.R.CurBuf, -cur);
  EXPECT_TRUE(f.R.FlushedInPieces);
  EXPECT_FALSE(f.R.Flushing);
  EXPECT_FALSE(f.timerOscStart.Enabled());
  EXPECT_EQ(f.host.lockDepth, 0);
  EXPECT_EQ(f.host.pumps, 1);

  // The next piece continues where the last one ended.
  f.Feed(3);
  EXPECT_EQ(f.Cur(0)[0].X, 14);
  EXPECT_EQ(f.CurCount(0), 1);

  // Nothing pending: the clock is put back as it was, unless the scope stops.
  f.R.TraceCount[0][f.R.CurBuf] = 0;
  OscFlush(f.R);
  EXPECT_TRUE(f.timerOscStart.Enabled());
  f.R.Stopped = true;
  OscFlush(f.R);
  EXPECT_FALSE(f.timerOscStart.Enabled());
  f.Feed(1);
  EXPECT_FALSE(f.timerOscStart.Enabled());   // a stopped scope never arms it again
}

TEST(Sweep, SweepDrawnInPiecesIsClearedNotErased) {
  ScopeFixture f;
  for (int i = 0; i < 404; ++i) f.Feed(i % 10);
  for (int i = 0; i < 200; ++i) f.Feed(i % 10);   // sweep 0 drawn whole, sweep 1 half way
  OscFlush(f.R);                                  // erases sweep 0, draws the half
  f.plot.Clear();
  for (int i = 0; i < 205; ++i) f.Feed(i % 10);   // ends sweep 1: its rest is drawn
  EXPECT_EQ(f.PolysIn(kBeam0).size(), 1u);
  EXPECT_TRUE(f.PolysIn(kBack).empty());
  for (int i = 0; i < 404; ++i) f.Feed(i % 10);   // sweep 2 drawn whole at sweep 3's start
  EXPECT_TRUE(f.PolysIn(kBack).empty());          // nothing of sweep 1 kept: cleared
  EXPECT_EQ(f.plot.Of(DrawCall::Fill).size(), 1u);
}

TEST(Polyline, SixPointsAreDrawnAsTheyAre) {
  ScopeFixture f;
  f.R.ScopePolylineOptimize = true;
  f.R.PixPerSample = 0.1;
  const TPoint six[] = {{10, 5}, {10, 3}, {10, 9}, {10, 1}, {10, 7}, {10, 4}};
  OscPolyline(f.R, six, 5);
  ASSERT_EQ(f.plot.calls.size(), 1u);
  EXPECT_EQ(f.plot.calls[0].pts, std::vector<TPoint>(six, six + 6));
}

TEST(Polyline, RunsBecomeEntryExtremesAndExit) {
  struct Case { std::vector<TPoint> in, out; };
  const Case cases[] = {
      // One column, Count 6: first, smallest y, largest y, second-last, last.
      {{{10, 5}, {10, 3}, {10, 9}, {10, 1}, {10, 7}, {10, 4}, {10, 6}},
       {{10, 5}, {10, 1}, {10, 9}, {10, 4}, {10, 6}}},
      // Coinciding points are left out.
      {{{10, 5}, {10, 5}, {10, 9}, {10, 5}, {10, 5}, {10, 5}, {10, 5}},
       {{10, 5}, {10, 9}, {10, 5}}},
      // Two columns; the step into the second column closes the first.
      {{{10, 5}, {10, 3}, {10, 9}, {11, 4}, {11, 8}, {11, 2}, {11, 6}},
       {{10, 5}, {10, 3}, {10, 9}, {11, 4}, {11, 2}, {11, 8}, {11, 2}, {11, 6}}},
      // A column of one point gives it twice.
      {{{10, 5}, {11, 6}, {12, 7}, {13, 8}, {14, 9}, {15, 1}, {16, 2}},
       {{10, 5}, {10, 5}, {11, 6}, {11, 6}, {12, 7}, {12, 7}, {13, 8}, {13, 8}, {14, 9}, {14, 9},
        {15, 1}, {15, 1}, {16, 2}}},
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.R.ScopePolylineOptimize = true;
    f.R.PixPerSample = 0.1;
    OscPolyline(f.R, c.in.data(), static_cast<int32_t>(c.in.size()) - 1);
    ASSERT_EQ(f.plot.calls.size(), 1u);
    EXPECT_EQ(f.plot.calls[0].pts, c.out);
    // Without compression, or with sparse samples, the points go as they are.
    for (double pps : {0.1, 0.2}) {
      f.plot.Clear();
      f.R.ScopePolylineOptimize = pps == 0.2;
      f.R.PixPerSample = pps;
      OscPolyline(f.R, c.in.data(), static_cast<int32_t>(c.in.size()) - 1);
      EXPECT_EQ(f.plot.calls[0].pts, c.in);
    }
  }
}

TEST(Polyline, DenseSweepReachesTheCanvasAsAtMostFourPointsPerColumn) {
  for (bool jaggies : {false, true}) {
    ScopeFixture f(404, 200, 40, 7);   // 20000 samples per cell: 500 per column
    f.R.ScopePolylineOptimize = true;
    f.R.ShowOscJaggies = jaggies;
    uint32_t noise = 1;
    for (int i = 0; i < 100000; ++i) {
      noise = noise * 1664525u + 1013904223u;
      f.Feed(static_cast<int>(noise >> 24) - 128.0, std::sin(i * 1e-3) * 50, (i % 1000) * 0.1);
    }
    const auto polys = f.plot.Of(DrawCall::Poly);
    size_t traces = 0;
    for (const DrawCall* p : polys) {
      if (p->color == kGrid) continue;
      ++traces;
      std::map<int32_t, int> perColumn;
      for (const TPoint& pt : p->pts) ++perColumn[pt.X];
      // The last column of a piece also ends on its last point.
      const int32_t lastX = p->pts.back().X;
      for (auto [x, n] : perColumn) ASSERT_LE(n, x == lastX ? 5 : 4) << "column " << x;
    }
    EXPECT_GT(traces, 6u);
  }
}

TEST(Sweep, DegenerateScalesNeverOverflow) {
  // Zero samples or units per cell give infinite factors; every conversion
  // to pixels stays defined (checked by the sanitizer build).
  for (double spc : {0.0, 1e-300}) {
    ScopeFixture f;
    f.R.TimeSamplesPerCell = spc;
    f.R.BeamVertScale[1] = 0;
    OscDrawRuler(f.R);
    for (int i = 0; i < 50; ++i) f.Feed(i - 25, i, -i);
    OscReplot(f.R);
    for (int i = 0; i < 50; ++i) f.Feed(i - 25, 0, kNaN);
    for (int b = 0; b < 3; ++b) EXPECT_LE(std::abs(f.R.LastY[b]), 32002);
  }
}

TEST(Sweep, MessagesHandledMidStepCannotDisturbIt) {
  ScopeFixture f;
  f.R.EventsProcDivider = 1;
  int nestedFlushes = 0;
  // A clock tick and another sample arrive while messages are handled at the
  // start of a new sweep.
  f.host.onPump = [&f, &nestedFlushes] {
    f.host.onPump = nullptr;
    const size_t drawn = f.plot.calls.size();
    OscFlush(f.R);   // inside the add-sample step: returns at once
    nestedFlushes += f.plot.calls.size() == drawn;
    f.R.AddValue1 = 77;
  };
  for (int i = 0; i < 404; ++i) f.Feed(1, 2, 3);
  f.Feed(5, 6, 7);   // starts sweep 2 and handles messages
  EXPECT_EQ(nestedFlushes, 1);
  EXPECT_FALSE(f.R.InAddSample);
  EXPECT_EQ(f.R.ColValue[1][1], 6);   // this sample's own beam-1 value
  OscBufGet(f.R, OscBufCount(f.R));
  EXPECT_EQ(f.R.GetValue1, 6);

  // A tick dispatched inside the flush itself finds it running.
  f.host.onPump = [&f] {
    f.host.onPump = nullptr;
    OscFlush(f.R);
  };
  f.plot.Clear();
  OscFlush(f.R);
  EXPECT_EQ(f.PolysIn(kBeam0).size(), 1u);
  EXPECT_FALSE(f.R.Flushing);
  EXPECT_EQ(f.host.lockDepth, 0);
}
