/*
 * Checks the sample ring, the scale series and the scale history directly, with no drawing. Ring
 * tests store samples through a fixture, then address them by position, 1 being the oldest, or by
 * serial number. Reading a position also loads that sample's serial and its other two beam values
 * into the ring record, so those fields are checked after the read. Scale tests convert between
 * step indexes and units per cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/osc_ring.h"
#include "tests/support/osc_fixture.h"

TEST(SampleRing, EmptyAndFirstSample) {
  OscFixture f;
  f.AllocRings(3);
  EXPECT_EQ(OscBufCount(f.R), 0);
  for (int32_t s = 0; s < f.R.BufAllocLen; ++s) EXPECT_EQ(f.serials[s], kNoSerial);
  f.Store(7.5, 1, 2);
  EXPECT_EQ(OscBufCount(f.R), 1);
  EXPECT_EQ(f.R.CurSerial, 1);
  EXPECT_EQ(OscBufGet(f.R, 1), 7.5);
  EXPECT_EQ(f.R.GetValue1, 1);
  EXPECT_EQ(f.R.GetValue2, 2);
}

TEST(SampleRing, FullRingDropsOldest) {
  OscFixture f;
  f.AllocRings(3);
  for (int i = 1; i <= 4; ++i) f.Store(i * 10.0, i, -i);
  EXPECT_EQ(OscBufCount(f.R), 3);
  // Four stores into three slots leave serials 2, 3 and 4 at positions 1 to 3. Serial 1 was
  // overwritten and 5 is not stored yet, so both give 0, the result for not found.
  struct { int32_t serial, pos; } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}, {kNoSerial, 0}, {0, 0}};
  for (auto c : cases) EXPECT_EQ(OscBufFind(f.R, c.serial), c.pos) << "serial " << c.serial;
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(OscBufGet(f.R, p), (p + 1) * 10.0);
    EXPECT_EQ(f.R.CurSerial, p + 1);
    EXPECT_EQ(f.R.GetValue1, p + 1);
  }
  // Keeps going round: every later store still finds its last three.
  for (int i = 5; i <= 20; ++i) f.Store(i);
  EXPECT_EQ(OscBufFind(f.R, 18), 1);
  EXPECT_EQ(OscBufFind(f.R, 20), 3);
  EXPECT_EQ(OscBufFind(f.R, 17), 0);
}

TEST(SampleRing, SerialWrapKeepsPositionsConsecutive) {
  OscFixture f;
  f.AllocRings(8);
  // Jump to just before the wrap instead of storing two billion samples.
  f.R.SerialCounter = kMaxSerial - 3;
  for (int i = 0; i < 6; ++i) f.Store(i);
  const int32_t expected[] = {kMaxSerial - 2, kMaxSerial - 1, kMaxSerial, 1, 2, 3};
  for (int p = 1; p <= 6; ++p) {
    // The returned value is ignored; the call is needed because it sets CurSerial for position p.
    OscBufGet(f.R, p);
    EXPECT_EQ(f.R.CurSerial, expected[p - 1]);
    EXPECT_EQ(OscBufFind(f.R, expected[p - 1]), p);
  }
  // Round the ring several times across the wrap.
  for (int i = 0; i < 30; ++i) f.Store(i);
  // The 30 stores take serials 4 to 33, so the eight slots end up holding 26 to 33.
  EXPECT_EQ(OscBufFind(f.R, 33), 8);
  EXPECT_EQ(OscBufFind(f.R, 26), 1);
  EXPECT_EQ(OscBufFind(f.R, kMaxSerial), 0);
}

TEST(SampleRing, SelectionMarksClearedWhenSerialIsReused) {
  for (bool markIsStart : {true, false}) {
    OscFixture f;
    f.AllocRings(3);
    f.R.SerialCounter = kMaxSerial;     // next serial is 1
    (markIsStart ? f.R.SelStart : f.R.SelEnd) = 2;
    (markIsStart ? f.R.SelEnd : f.R.SelStart) = 9;
    // This sample gets serial 1, which matches neither mark. The next gets 2, and a match on
    // either mark must clear both.
    f.Store(1);
    EXPECT_NE(f.R.SelStart, 0);
    f.Store(2);
    EXPECT_EQ(f.R.SelStart, 0);
    EXPECT_EQ(f.R.SelEnd, 0);
  }
}

TEST(SampleRing, SingleRingsHoldNearestSingle) {
  OscFixture f;
  f.AllocRings(4, /*doubles=*/false);
  f.Store(0.1, 0.1, -1e300);
  EXPECT_EQ(OscBufGet(f.R, 1), static_cast<double>(0.1f));
  EXPECT_EQ(f.R.GetValue1, static_cast<double>(0.1f));
  // -1e300 is beyond the range of a float, so it reads back as minus infinity.
  EXPECT_EQ(f.R.GetValue2, -HUGE_VAL);
}

TEST(SampleRing, NoRingForBeamOneReadsZero) {
  OscFixture f;
  f.AllocRings(4, true, /*beam1=*/false, /*beam2=*/true);
  f.Store(3, 99, 5);
  EXPECT_EQ(OscBufGet(f.R, 1), 3);
  EXPECT_EQ(f.R.GetValue1, 0);
  EXPECT_EQ(f.R.GetValue2, 5);
}

TEST(ScaleSeries, TableValuesAndScales) {
  struct { int32_t i; double tab, scale; } cases[] = {
      {-23, 2e-8, 1e9}, {-22, 4e-8, 5e8}, {-9, 0.001, 20000}, {-1, 0.4, 50}, {0, 1, 20},
      {1, 2, 10},       {2, 4, 5},        {3, 10, 2},          {4, 20, 1},    {7, 200, 0.1},
      {23, 4e7, 5e-7}};
  for (auto c : cases) {
    EXPECT_EQ(OscScaleTab(c.i), c.tab) << c.i;
    // Each scale is 20 divided by the table value: step 3 gives 20 / 10 = 2.
    EXPECT_DOUBLE_EQ(OscStepScale(c.i), c.scale) << c.i;
  }
}

TEST(ScaleSeries, NearestStep) {
  // The sign is ignored, so -50 gives the step of 50. Zero, infinity and NaN go to the lowest
  // step, while tiny nonzero values go to the highest.
  struct { double x; int32_t step; } cases[] = {
      {20, 0}, {14, 0}, {13.3, 1}, {0.0000006, 23}, {-50, -1}, {0, -23}, {3e9, -23},
      {1e9, -23}, {5e-7, 23}, {1, 4}, {0.1, 7}, {20000, -9}, {-0.5, 5},
      {std::numeric_limits<double>::infinity(), -23}, {std::nan(""), -23}, {1e-300, 23}, {-5e-324, 23}};
  for (auto c : cases) EXPECT_EQ(OscScaleIndex(c.x), c.step) << c.x;
}

TEST(ScaleSeries, BoundariesAtHarmonicMeansGoToLowerStep) {
  for (int32_t k = kScaleMin; k < kScaleMax; ++k) {
    const double s1 = OscStepScale(k), s2 = OscStepScale(k + 1);
    // For scales 20 and 10 this is 400 / 30, about 13.33, hence 14 gives step 0 and 13.3 gives
    // step 1 above.
    const double h = 2 * s1 * s2 / (s1 + s2);
    EXPECT_EQ(OscScaleIndex(h * (1 + 1e-9)), k) << k;
    EXPECT_EQ(OscScaleIndex(h * (1 - 1e-9)), k + 1) << k;
  }
}

TEST(ScaleHistory, SeventeenPushesKeepSixteenNewestFirst) {
  TOscHistory h{};
  OscHistInit(h, 16);
  auto entry = [](int i, int beam) { return TOscHistEntry{i + beam * 0.25, i * 2.0, i, -i - beam}; };
  for (int i = 1; i <= 17; ++i) {
    // The entries of beams 1 and 2 travel through these fields, so they must be set before the
    // push.
    h.HistPush1 = entry(i, 1);
    h.HistPush2 = entry(i, 2);
    OscHistPush(h, entry(i, 0));
  }
  EXPECT_EQ(OscHistCount(h), 16);
  for (int i = 17; i >= 2; --i) {
    TOscHistEntry e{};
    OscHistPop(h, e);
    EXPECT_EQ(e.HorIdx, i);
    EXPECT_EQ(e.ZeroY, i);
    EXPECT_EQ(h.HistPop1.VertIdx, -i - 1);
    EXPECT_EQ(h.HistPop2.ZeroY, i + 0.5);
  }
  EXPECT_EQ(OscHistCount(h), 0);
  TOscHistEntry untouched{1, 2, 3, 4};
  // Popping an empty history must leave the caller's entry and the count alone.
  OscHistPop(h, untouched);
  EXPECT_EQ(untouched.HorIdx, 3);
  EXPECT_EQ(OscHistCount(h), 0);
}
