/*
 * Checks the performance test behind BtnTest: first its two arithmetic rules as static functions
 * without a window, then whole runs on a real scope. BtnTest.Click returns only after the run has
 * ended with its message, which the fixture collects in modals.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/osc.h"
#include "tests/window/later.h"
#include "platform/win32/app.h"
#include "tests/window/scope_fixture.h"

// A value that reaches 280 is replaced by -20. With 11, 25 steps give 275 and the 26th would give
// 286, so it wraps; from -20 it climbs on through -9 and 2.
TEST(PerformanceTestRules, GeneratorWrapsFrom280On) {
  struct { long double inc; int firstWrap; } cases[] = {{11.0L, 26}, {3.1333L, 90}, {5.1333L, 55}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.inc));
    double g = 0.0;
    // The step limit ends the loop even if the value never wraps.
    int step = 0;
    while (g >= 0.0 && step < 1000) g = TMain_Form::TestStep(g, c.inc), ++step;
    EXPECT_EQ(step, c.firstWrap);
    EXPECT_EQ(g, -20.0);
  }
  double g = 0.0;
  for (int i = 0; i < 25; ++i) g = TMain_Form::TestStep(g, 11.0L);
  EXPECT_EQ(g, 275.0);
  const double after[] = {-20.0, -9.0, 2.0};
  for (double want : after) EXPECT_EQ(g = TMain_Form::TestStep(g, 11.0L), want);
}

// 500000000 divided by the milliseconds, cut down to whole thousands: 1234 ms gives 405186 and so
// 405000. Zero and negative times count as 1 ms.
TEST(PerformanceTestRules, RateInWholeThousands) {
  struct { int32_t ms, rate; } cases[] = {
      {1234, 405000}, {3, 166666000}, {250, 2000000}, {1, 500000000}, {0, 500000000}, {-7, 500000000},
  };
  for (const auto& c : cases) EXPECT_EQ(TMain_Form::TestRate(c.ms), c.rate) << c.ms;
}

using PerformanceTest = ScopeTest;

TEST_F(PerformanceTest, RunsToItsMessageAndRestoresTheScope) {
  // Both extra beams start hidden; the run shows them for its three-beam phase and must hide them
  // again.
  const int32_t k = Create("ScopeInputDumpSize=0\r\nShowTestButton=1\r\nShowSecondBeam=0\r\nShowThirdBeam=0\r\n");
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  f.BtnConnect.Click();
  ASSERT_TRUE(f.BtnTest.Visible());
  ASSERT_TRUE(f.BtnTest.Enabled());
  modals.clear();
  f.BtnTest.Click();

  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].caption, kxw::ApplicationTitle());
  const std::regex report(
      "[1-9][0-9]*000 Samples per second - if three beams are visible\\. \r"
      "[1-9][0-9]*000 Samples per second - if two beams are visible\\. \r"
      "[1-9][0-9]*000 Samples per second - if one of beams is visible\\. \r"
      "This is visualization properties for current stage of horizontal/vertical scales only\\. \r"
      "Without Network/Math\\. logic\\. \r\r"
      "For operating speed increase You can diminish screen color resolution\\.");
  EXPECT_TRUE(std::regex_match(modals[0].text, report)) << modals[0].text;

  TOscilloscope& R = f.FOsc;
  EXPECT_FALSE(R.ShowSecondBeam);
  EXPECT_FALSE(R.ShowThirdBeam);
  // The end of the one-beam phase, then the 200 three-beam samples.
  const int32_t n = OscBufCount(R);
  ASSERT_GT(n, 200);
  // OscBufGet leaves beams 1 and 2 in GetValue1 and GetValue2, so it must come before they are
  // read.
  OscBufGet(R, n - 200);
  EXPECT_EQ(R.GetValue1, 0.0);
  EXPECT_EQ(R.GetValue2, 0.0);
  OscBufGet(R, n);
  EXPECT_NE(R.GetValue1, 0.0);
  EXPECT_NE(R.GetValue2, 0.0);

  EXPECT_EQ(f.BtnTest.Caption(), "Test / Performance");
  EXPECT_TRUE(f.BtnTest.Enabled());
  EXPECT_TRUE(f.BtnConnect.Enabled());
  EXPECT_TRUE(f.BtnMenu.Enabled());
  EXPECT_FALSE(f.BtnRd.Enabled());   // no replay file chosen
  EXPECT_EQ(f.BtnConnect.Caption(), "Connect");
}

TEST_F(PerformanceTest, DestroyDuringTheTestWaitsForItsEnd) {
  const int32_t k = Create("ScopeInputDumpSize=0\r\nShowTestButton=1\r\n");
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  f.BtnConnect.Click();
  const HWND wnd = f.Handle();
  Later::Post([k] { EXPECT_EQ(ScopeDestroy(k), k); });
  modals.clear();
  f.BtnTest.Click();
  EXPECT_EQ(modals.size(), 1u);   // the test ran to its message
  // The destroy request has been accepted, but the window stays until the run is over and messages
  // are pumped.
  EXPECT_TRUE(IsWindow(wnd));
  Pump(50);
  EXPECT_FALSE(IsWindow(wnd));
}
