// The trigger controls: edge, source, level text, the manual single sweep,
// automatic sweep and the menu item that shows the group.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "engine/osc.h"
#include "storage/setting_values.h"
#include "tests/window/scope_fixture.h"

namespace {

// Feeds a square wave between -1 and 1 (period 40) until `done` holds;
// false when it did not within `limit` samples.
template <typename Done>
bool FeedUntil(int32_t k, Done done, int limit = 200000) {
  // The condition is tested before each sample, so one that already holds feeds nothing. Samples 0
  // to 19 are -1 and 20 to 39 are 1, so each call starts in the low half and first crosses zero
  // upwards at sample 20. A ShowNext that does not return k ends the feed with false at once.
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    const double v[3] = {(i / 20) % 2 ? 1.0 : -1.0, 0, 0};
    if (ShowNext(k, v) != k) return false;
  }
  // The last sample of the loop has not been tested yet, so the condition gets one more look.
  return done();
}

}  // namespace

using TriggerControls = ScopeTest;

TEST_F(TriggerControls, EdgeCyclesOffRisingFallingAndSetsTheControls) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  ASSERT_EQ(R.TriggerEnable, 0);
  struct {
    int8_t edge;
    int glyph;
  } steps[] = {{1, 33}, {-1, 35}, {0, 31}};
  // The rows are one walk through the cycle 0, 1, -1, 0: each click starts from the edge the row
  // before left, so their order matters.
  for (const auto& s : steps) {
    // Planted values that the click has to change: a count already at 0 or a set Armed would let
    // the checks below pass without any work done.
    R.HoldOffCount = 7;
    R.Armed = false;
    f.BtnTrg.Click();
    EXPECT_EQ(R.TriggerEnable, s.edge);
    EXPECT_EQ(f.BtnTrg.GlyphIndex(), s.glyph);
    EXPECT_EQ(R.HoldOffCount, 0);
    const bool on = s.edge != 0;
    EXPECT_EQ(R.WaitTrigger, on);
    EXPECT_EQ(R.Armed, !on);  // left as it was while the edge is on
    for (kxw::Control* c : {static_cast<kxw::Control*>(&f.EditWait), static_cast<kxw::Control*>(&f.BtnTrgBm),
                            static_cast<kxw::Control*>(&f.CheckManStart),
                            static_cast<kxw::Control*>(&f.ChckAutoSweep)})
      EXPECT_EQ(c->Enabled(), on) << int(s.edge);
    // The manual box is never ticked here, so the wait button stays disabled with the edge on as
    // well.
    EXPECT_FALSE(f.BtnWait.Enabled());
  }
}

TEST_F(TriggerControls, SourceCycleShowsTheStoredLevelsWithoutWritingThem) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  // 1.0 / 3 has no exact ten-digit text. If showing "0.3333333333" wrote the text back as the
  // level, the exact comparisons below would fail.
  const double levels[4] = {1.0 / 3, -12.25, 0.5, 7};
  for (int s = 0; s < 4; ++s) R.SourceTriggerLevel[s] = levels[s];
  struct {
    const char* caption;
    const char* text;
    TColor font;
  } steps[] = {{"for Beam 1", "-12.2500000000", R.BeamColor[1]},
               {"for Beam 2", "0.5000000000", R.BeamColor[2]},
               {"for External", "7.0000000000", R.VrulGenFontColor},
               {"for Beam 0", "0.3333333333", R.BeamColor[0]}};
  // Click n selects source (n + 1) % 4, so the table starts at beam 1 and the fourth click, n = 3,
  // wraps to beam 0.
  for (int n = 0; n < 4; ++n) {
    f.BtnTrgBm.Click();
    EXPECT_EQ(R.TriggerSource, (n + 1) % 4);
    EXPECT_EQ(f.BtnTrgBm.Caption(), steps[n].caption);
    EXPECT_EQ(f.EditWait.Text(), steps[n].text);
    EXPECT_EQ(f.EditWait.Font().color, steps[n].font);
    EXPECT_EQ(f.EditWait.Color(), R.BackColor);
    EXPECT_EQ(R.ActiveTriggerLevel, levels[(n + 1) % 4]);
  }
  for (int s = 0; s < 4; ++s) EXPECT_EQ(R.SourceTriggerLevel[s], levels[s]) << s;
}

TEST_F(TriggerControls, LevelTextReadsOnlyWholeNumbersWithAPoint) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  f.BtnTrgBm.Click();  // beam 1
  struct {
    const char* text;
    double level;
  } typed[] = {
      {"1e-3", 0.001}, {"1,5", 0.001}, {"x", 0.001},  {"2 ", 0.001},  {"", 0.001},   {"1e400", 0.001},
      {"-", 0.001},    {"-2", -2},     {"  +2.5", 2.5}, {"2.5E+1", 25}, {"2.", 25},    {"3e", 25},
      {".5", 25},      {"0.5", 0.5},   {"-.5", 0.5},
  };
  // Rejected text leaves the level of the last accepted row, so the rows depend on their order:
  // "1,5" expects the 0.001 of "1e-3", and "2." the 25 of "2.5E+1". Leading spaces are accepted, a
  // trailing one is not, and 1e400 is beyond the range of a double.
  for (const auto& t : typed) {
    f.EditWait.SetText(t.text);
    EXPECT_EQ(R.SourceTriggerLevel[1], t.level) << t.text;
    EXPECT_EQ(R.ActiveTriggerLevel, t.level) << t.text;
    // The box keeps what was typed even when the level does not take it.
    EXPECT_EQ(f.EditWait.Text(), t.text);
  }
  EXPECT_EQ(R.SourceTriggerLevel[0], 0.0);
}

TEST_F(TriggerControls, ManualSweepHoldsUntilWaitForNext) {
  const int32_t k = Create();
  ASSERT_EQ(ScopeShow(k), k);
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  f.BtnTrg.Click();  // rising, level 0
  EXPECT_TRUE(f.EditWait.Focused());
  f.CheckManStart.SetChecked(true);
  EXPECT_TRUE(f.BtnWait.Enabled());
  EXPECT_FALSE(f.ChckAutoSweep.Enabled());

  // A sweep ends: the engine holds, and the timer offers "Wait for next...".
  f.BtnWait.SetEnabled(false);
  // The button was just disabled by hand, so finding it enabled further down shows that the end of
  // the sweep brought it back.
  ASSERT_TRUE(FeedUntil(k, [&] { return !R.Armed; }));
  Pump(400);
  EXPECT_TRUE(f.BtnWait.Enabled());
  EXPECT_TRUE(f.BtnWait.Focused());
  const int32_t shown = R.LastSerial;
  // 2000 samples are 50 periods of the wave, so 50 rising edges pass without starting a sweep.
  EXPECT_FALSE(FeedUntil(k, [&] { return R.LastSerial != shown; }, 2000));  // held: nothing is drawn

  f.BtnWait.Click();
  EXPECT_FALSE(f.BtnWait.Enabled());
  EXPECT_TRUE(R.Armed);
  EXPECT_TRUE(R.WaitTrigger);
  ASSERT_TRUE(FeedUntil(k, [&] { return !R.Armed; }));  // exactly one more sweep

  // The sweep just fed left the engine held, so unticking the box has to arm it again by itself.
  f.CheckManStart.SetChecked(false);
  EXPECT_TRUE(R.Armed);
  EXPECT_TRUE(R.WaitTrigger);
  EXPECT_TRUE(f.ChckAutoSweep.Enabled());
  EXPECT_FALSE(f.BtnWait.Enabled());
}

TEST_F(TriggerControls, EdgeOffWithManualTickedRunsFree) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  f.BtnTrg.Click();
  f.CheckManStart.SetChecked(true);
  // Stands in for a finished manual sweep, so that the checks below show the hold being lifted
  // when the edge goes off.
  R.Armed = false;
  // Rising to falling; the edge is off only after the next click.
  f.BtnTrg.Click();
  f.BtnTrg.Click();  // off
  EXPECT_TRUE(f.CheckManStart.Checked());
  EXPECT_FALSE(f.CheckManStart.Enabled());
  EXPECT_FALSE(f.BtnWait.Enabled());
  EXPECT_FALSE(f.ChckAutoSweep.Enabled());
  EXPECT_TRUE(R.Armed);
  EXPECT_FALSE(R.WaitTrigger);

  // The timer's tick with the edge off leaves "Wait for next..." disabled.
  f.TimerWE.SetEnabled(true);
  Pump(400);
  EXPECT_FALSE(f.BtnWait.Enabled());
  // The tick also stops the timer that was started by hand.
  EXPECT_FALSE(f.TimerWE.Enabled());
}

TEST_F(TriggerControls, AutoSweepBoxRestartsTheCount) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  R.AutoSweepCount = 99;
  f.ChckAutoSweep.SetChecked(true);
  EXPECT_TRUE(R.ScopeAutoSweep);
  EXPECT_EQ(R.AutoSweepCount, 0);
  // Planted again so that unticking can be seen to leave the count alone; only ticking sets it to
  // 0.
  R.AutoSweepCount = 99;
  f.ChckAutoSweep.SetChecked(false);
  EXPECT_FALSE(R.ScopeAutoSweep);
  EXPECT_EQ(R.AutoSweepCount, 99);
}

TEST_F(TriggerControls, MenuItemShowsAndHidesTheGroup) {
  struct {
    const char* lines;
    bool autoSweepShown;
  } cases[] = {{"ScopeInputDumpSize=0\r\n", false}, {"ScopeInputDumpSize=0\r\nScopeShowAutoSweep=1\r\n", true}};
  for (const auto& c : cases) {
    const int32_t k = Create(c.lines);
    TMain_Form& f = Form(k);
    kxw::MenuItem& item = f.MenuItemOf(kTrgItem);
    ASSERT_TRUE(f.FShowTriggerControls);
    item.OnClick();
    EXPECT_FALSE(f.BtnTrg.Visible());
    EXPECT_FALSE(f.EditWait.Visible());
    EXPECT_FALSE(f.ChckAutoSweep.Visible());
    EXPECT_EQ(item.caption, "Show trigger controls on the panel");
    EXPECT_EQ(item.imageIndex, 33);
    item.OnClick();
    EXPECT_TRUE(f.BtnTrg.Visible());
    EXPECT_TRUE(f.BtnTrgBm.Visible());
    // Showing the group again brings this box back only where the settings ask for it, unlike the
    // other controls.
    EXPECT_EQ(f.ChckAutoSweep.Visible(), c.autoSweepShown);
    EXPECT_EQ(item.caption, "Hide trigger controls on the panel");
    EXPECT_EQ(item.imageIndex, 35);
    EXPECT_EQ(ScopeDestroy(k), k);
    Pump(30);
  }
}

// The edge export steps the edge on the client's thread under the data lock;
// it must not wait for the window's thread, which may be waiting for that lock.
TEST_F(TriggerControls, EdgeStepFromAnotherThreadNeverWaitsForTheWindow) {
  const int32_t k = Create();
  ASSERT_EQ(ScopeShow(k), k);
  TMain_Form& f = Form(k);
  f.BtnTrg.Click();
  Pump(50);
  auto done = std::async(std::launch::async, [&] {
    DataLock data(&f);
    // Calls the handler directly while this thread holds the data lock, as the export does.
    f.BtnTrgClick();
  });
  // The window's thread handles no messages during this wait, so a step that needed an answer from
  // it would run into the two seconds. The result is kept before the pump below can release such a
  // step.
  const bool finished = done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
  Pump(100);  // lets a waiting thread go in any case
  done.wait();
  EXPECT_TRUE(finished);
  // The first click set the rising edge, so one more step gives falling.
  EXPECT_EQ(f.FOsc.TriggerEnable, -1);
  EXPECT_EQ(f.BtnTrg.GlyphIndex(), 35);
}
