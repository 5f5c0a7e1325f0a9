/*
 * Calls the exported getters and setters of a scope and compares their answers with the state of
 * its window and engine. The fixture opens a scope, hands its number to the exports and looks
 * behind them through F() and R(), so effects on history, Busy flag, buttons and focus are checked
 * too. An accepted setter answers the scope number; a refusal is 0 or -1, depending on the export
 * and the reason. The test thread owns the windows: setters are refused elsewhere, while getters
 * also answer other threads. Tables run their rows on one scope, so settings carry over between
 * rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every configuration export on scope k, with the answer it gives when the
// scope number is not valid.
struct FailCase {
  const char* name;
  std::function<double(int32_t)> call;
  double fail;
};

// Some setters get an argument that is bad as well, such as beam 3 or source 7. With a valid scope
// those answer -1; here 0 is expected, so the scope number must be checked first. The edge getter
// fails with -2 because -1 is a real answer, the falling edge.
const FailCase kFailCases[] = {
    {"GetFormLeft", [](int32_t k) { return ScopeGetFormLeft(k); }, -2147483647},
    {"GetFormTop", [](int32_t k) { return ScopeGetFormTop(k); }, -2147483647},
    {"GetFormWidth", [](int32_t k) { return ScopeGetFormWidth(k); }, 0},
    {"GetFormHeight", [](int32_t k) { return ScopeGetFormHeight(k); }, 0},
    {"GetScreenWidth", [](int32_t k) { return ScopeGetScreenWidth(k); }, 0},
    {"GetScreenHeight", [](int32_t k) { return ScopeGetScreenHeight(k); }, 0},
    {"GetCellPixelSize", [](int32_t k) { return ScopeGetCellPixelSize(k); }, 0},
    {"GetCellSampleSize", [](int32_t k) { return ScopeGetCellSampleSize(k); }, 0.0},
    {"GetPanelState", [](int32_t k) { return ScopeGetPanelState(k); }, 0},
    {"GetAmpScale", [](int32_t k) { return ScopeGetAmpScale(k, 0); }, -1.0},
    {"GetAmpOffset", [](int32_t k) { return ScopeGetAmpOffset(k, 0); }, 0.0},
    {"GetTriggerLevel", [](int32_t k) { return ScopeGetTriggerLevel(k, 0); }, -1.0},
    {"GetTriggerSourse", [](int32_t k) { return ScopeGetTriggerSourse(k); }, -1},
    {"GetActiveTriggerEdge", [](int32_t k) { return ScopeGetActiveTriggerEdge(k); }, -2},
    {"GetTrigHoldOffSmplsNum", [](int32_t k) { return ScopeGetTrigHoldOffSmplsNum(k); }, -2147483647},
    {"SetPanelState", [](int32_t k) { return ScopeSetPanelState(k, 1); }, 0},
    {"SetFormPos", [](int32_t k) { return ScopeSetFormPos(k, 1, 1); }, 0},
    {"SetFormSize", [](int32_t k) { return ScopeSetFormSize(k, 400, 300); }, 0},
    {"SetCellPixelSize", [](int32_t k) { return ScopeSetCellPixelSize(k, 0); }, 0},
    {"SetCellSampleSize", [](int32_t k) { return ScopeSetCellSampleSize(k, 20); }, 0},
    {"SetCaption", [](int32_t k) { return ScopeSetCaption(k, "x"); }, 0},
    {"SetAmpScale", [](int32_t k) { return ScopeSetAmpScale(k, 3, 1.0); }, 0},
    {"SetAmpOffset", [](int32_t k) { return ScopeSetAmpOffset(k, 3, 1.0); }, 0},
    {"SetTriggerLevel", [](int32_t k) { return ScopeSetTriggerLevel(k, 4, 1.0); }, 0},
    {"SetTriggerSourse", [](int32_t k) { return ScopeSetTriggerSourse(k, 7); }, 0},
    {"SetActiveTriggerEdge", [](int32_t k) { return ScopeSetActiveTriggerEdge(k, 1); }, 0},
    {"SetTrigHoldOffSmplsNum", [](int32_t k) { return ScopeSetTrigHoldOffSmplsNum(k, 5); }, 0},
};

// A blank entry, which a later count finds gone if the call under test emptied the history.
void PushHistoryStep(TOscilloscope& R) { OscHistPush(R.History, TOscHistEntry{}); }

// The colour the ruler's figures are drawn in: its most frequent colour
// other than the background.
TColor RulerColour(TMain_Form& f) {
  kxw::Image& ruler = f.OscVertScale;
  CanvasLock hold(&ruler.Canvas());
  std::map<TColor, int> count;
  for (int y = 0; y < ruler.Height(); ++y)
    for (int x = 0; x < ruler.Width(); ++x) ++count[GetPixel(ruler.BitmapDC(), x, y) & 0xFFFFFF];
  // Without the background, the most frequent colour left is that of the figures; on a tie the
  // lower colour value wins, as the map is sorted.
  count.erase(f.FOsc.BackColor);
  if (count.empty()) return f.FOsc.BackColor;
  return std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

}  // namespace

class ConfigExports : public ScopeTest {
 protected:
  int32_t k = 0;
  void Open(const std::string& lines = "ScopeInputDumpSize=0\r\n") {
    k = Create(lines);
    // A failed ASSERT here only leaves Open, not the test that called it, and k is then not a
    // usable scope number.
    ASSERT_GT(k, 0);
  }
  TMain_Form& F() { return Form(k); }
  TOscilloscope& R() { return Form(k).FOsc; }
};

TEST_F(ConfigExports, InvalidScopeNumbersAnswerTheFailureValues) {
  Open();
  // A number that was valid a moment ago must fail like one that never was. 4 is a number a scope
  // can have, but none is open under it here.
  const int32_t destroyed = Create();
  ASSERT_GT(destroyed, 0);
  ASSERT_EQ(ScopeDestroy(destroyed), destroyed);
  for (const FailCase& c : kFailCases)
    for (int32_t bad : {0, 5, -1, destroyed, 4, INT32_MIN})
      EXPECT_EQ(c.call(bad), c.fail) << c.name << " on " << bad;
  // The valid scope was left alone by all of that.
  EXPECT_EQ(ScopeGetCellPixelSize(k), R().GridCellPixelsSize);
  EXPECT_EQ(F().FCaptionText, " Oscilloscope");
}

TEST_F(ConfigExports, GettersReadTheWindowAndTheEngine) {
  Open("ScopeInputDumpSize=0\r\nGridCellPixelsSize=30\r\nTimeSamplesPerCell=50\r\nBeam1VertScale=2\r\n"
       "TriggerSource=2\r\nTriggerEnable=-1\r\nThirdTriggerLevel=0.25\r\n");
  TMain_Form& f = F();
  EXPECT_EQ(ScopeGetFormLeft(k), f.Form.Left());
  EXPECT_EQ(ScopeGetFormTop(k), f.Form.Top());
  EXPECT_EQ(ScopeGetFormWidth(k), f.Form.Width());
  EXPECT_EQ(ScopeGetFormHeight(k), f.Form.Height());
  EXPECT_EQ(ScopeGetScreenWidth(k), f.OscPaintBox.Width() - 4);
  EXPECT_EQ(ScopeGetScreenHeight(k), f.OscPaintBox.Height());
  EXPECT_EQ(ScopeGetCellPixelSize(k), 30);
  EXPECT_EQ(ScopeGetCellSampleSize(k), 50.0);
  // 2 means the panel is shown and 1 hidden, which leaves 0 for an invalid scope.
  EXPECT_EQ(ScopeGetPanelState(k), 2);
  EXPECT_EQ(ScopeGetAmpScale(k, 1), 2.0);
  EXPECT_EQ(ScopeGetTriggerSourse(k), 2);
  EXPECT_EQ(ScopeGetActiveTriggerEdge(k), -1);
  EXPECT_EQ(ScopeGetTriggerLevel(k, 2), 0.25);
  EXPECT_EQ(ScopeGetTrigHoldOffSmplsNum(k), 0);
  for (int32_t bad : {-1, 3, INT32_MAX}) {
    // A bad beam answers 0.0 where a bad scope number answers -1.0 for the scale. There are three
    // beams but four trigger sources, so 3 is bad here and 4 below.
    EXPECT_EQ(ScopeGetAmpScale(k, bad), 0.0) << bad;
    EXPECT_EQ(ScopeGetAmpOffset(k, bad), 0.0) << bad;
  }
  for (int32_t bad : {-1, 4}) EXPECT_EQ(ScopeGetTriggerLevel(k, bad), 0.0) << bad;
}

TEST_F(ConfigExports, GettersFromAnotherThreadReadCachedValues) {
  Open();
  const int32_t width = F().Form.Width(), cell = R().GridCellPixelsSize;
  std::atomic<bool> ok{true};
  std::thread reader([&] {
    for (int i = 0; i < 200; ++i) {
      ok = ok && ScopeGetFormWidth(k) == width && ScopeGetCellPixelSize(k) == cell &&
           ScopeGetPanelState(k) == 2 && ScopeGetTriggerSourse(k) == 0 && ScopeGetAmpScale(k, 0) > 0;
    }
  });
  reader.join();   // no answer waits for this (the window's) thread
  EXPECT_TRUE(ok);
}

TEST_F(ConfigExports, SettersFromAnotherThreadAreRefused) {
  Open();
  int32_t answers[4] = {-9, -9, -9, -9};
  std::thread other([&] {
    answers[0] = ScopeSetCaption(k, "elsewhere");
    answers[1] = ScopeSetTriggerSourse(k, 2);
    answers[2] = ScopeSetPanelState(k, 0);
    answers[3] = ScopeSetTrigHoldOffSmplsNum(k, 10);
  });
  // The window's thread sits in join and handles no messages: a setter that passed its work over
  // to it would hang instead of answering 0.
  other.join();
  for (int32_t a : answers) EXPECT_EQ(a, 0);
  EXPECT_EQ(F().FCaptionText, " Oscilloscope");
  EXPECT_EQ(ScopeGetTriggerSourse(k), 0);
  EXPECT_EQ(ScopeGetPanelState(k), 2);
  EXPECT_EQ(ScopeGetTrigHoldOffSmplsNum(k), 0);
}

TEST_F(ConfigExports, PanelStateTogglesOnlyOnChange) {
  Open();
  TMain_Form& f = F();
  PushHistoryStep(R());
  // A value other than 0 asks for a shown panel, so 7 matches the present state and -1 below shows
  // it again. The export still answers k when nothing changes; only a real toggle empties the
  // history.
  EXPECT_EQ(ScopeSetPanelState(k, 7), k);   // already shown: nothing happens
  EXPECT_EQ(OscHistCount(R().History), 1);
  EXPECT_EQ(ScopeSetPanelState(k, 0), k);
  EXPECT_EQ(ScopeGetPanelState(k), 1);
  EXPECT_EQ(f.BtnShowPanel.Caption(), "Show panel");
  EXPECT_EQ(OscHistCount(R().History), 0);
  EXPECT_EQ(ScopeSetPanelState(k, -1), k);
  EXPECT_EQ(ScopeGetPanelState(k), 2);
  EXPECT_EQ(ScopeGetScreenHeight(k), R().ScreenHeight);
}

TEST_F(ConfigExports, FormPositionAndSizeWithinTheLimits) {
  Open();
  // Width is held to 360..4095 and height to 160..3071, each on its own: 100 by 5000 becomes 360
  // by 3071.
  struct { int32_t w, h, wantW, wantH; } cases[] = {
      {100, 5000, 360, 3071}, {5000, 100, 4095, 160}, {500, 400, 500, 400}, {INT32_MIN, INT32_MAX, 360, 3071}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetFormSize(k, c.w, c.h), k);
    EXPECT_EQ(ScopeGetFormWidth(k), c.wantW) << c.w;
    EXPECT_EQ(ScopeGetFormHeight(k), c.wantH) << c.h;
    EXPECT_EQ(ScopeGetScreenHeight(k), R().ScreenHeight);   // the trace area followed
  }
  EXPECT_EQ(ScopeSetFormPos(k, INT32_MAX, INT32_MIN), k);   // no limits of its own
  Pump();
  EXPECT_EQ(ScopeSetFormPos(k, 37, -45), k);
  EXPECT_EQ(ScopeGetFormLeft(k), 37);
  EXPECT_EQ(ScopeGetFormTop(k), -45);
}

TEST_F(ConfigExports, CellPixelSizeRefusedOffTheGridLimits) {
  Open("ScopeInputDumpSize=0\r\nGridCellPixelsSize=40\r\n");
  // Zero and negative sizes answer 0 and touch nothing. 5 and 151 are accepted but lie off the
  // grid limits, so the cell stays 40; 150 still fits. result therefore says whether the call was
  // accepted, cell what the grid has afterwards.
  struct { int32_t pixels, result, cell; } cases[] = {
      {0, 0, 40}, {-5, 0, 40}, {INT32_MIN, 0, 40}, {5, 1, 40}, {151, 1, 40}, {INT32_MAX, 1, 40}, {30, 1, 30}, {150, 1, 150},
  };
  for (const auto& c : cases) {
    // The history entry and the enabled button are set up for each row, so that an accepted call
    // has something to clear and a refused one something to leave.
    PushHistoryStep(R());
    F().BtnOldScale.SetEnabled(true);
    EXPECT_EQ(ScopeSetCellPixelSize(k, c.pixels), c.result ? k : 0) << c.pixels;
    EXPECT_EQ(ScopeGetCellPixelSize(k), c.cell) << c.pixels;
    // Any accepted call empties the history, also when the grid refused the size.
    EXPECT_EQ(OscHistCount(R().History) == 0, c.result == 1) << c.pixels;
    EXPECT_EQ(F().BtnOldScale.Enabled(), c.result == 0) << c.pixels;
    EXPECT_FALSE(R().Busy);
    EXPECT_TRUE(F().OscPaintBox.OnPaint.Attached());
    OscHistInit(R().History, 16);
  }
}

TEST_F(ConfigExports, CellSampleSizeTakesTheNearestHorizontalStep) {
  Open();
  // 15 goes up to the step 20 and 13 down to 10; the sign is dropped, so -15 also gives 20. Values
  // past the ends take the end steps, 0.1 and 20000, and 0 takes the largest, not the smallest.
  // NaN is refused, so the last row still reads the 20000 of the row before.
  struct { double samples; int32_t result; double want; } cases[] = {
      {15, 1, 20.0}, {13, 1, 10.0}, {1e9, 1, 20000.0}, {0.01, 1, 0.1}, {-15, 1, 20.0},
      {kInf, 1, 20000.0}, {1e-300, 1, 0.1}, {0, 1, 20000.0}, {kNaN, 0, 20000.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetCellSampleSize(k, c.samples), c.result ? k : 0) << c.samples;
    EXPECT_DOUBLE_EQ(ScopeGetCellSampleSize(k), c.want) << c.samples;
    EXPECT_DOUBLE_EQ(OscStepScale(F().UpDownHScale.Position()), c.want) << c.samples;
    EXPECT_FALSE(R().Busy);
  }
}

TEST_F(ConfigExports, AmpScaleTakesTheNearestVerticalStep) {
  Open();
  TMain_Form& f = F();
  // Both 0 and minus infinity end at the largest step, 1e9, while 1e-300 ends at the smallest,
  // 5e-7. In refused rows want is not used: all beams must keep their earlier scales.
  struct { int32_t beam; double scale; int32_t result; double want; } cases[] = {
      {0, 1.0, 1, 1.0}, {0, 1e300, 1, 1e9}, {0, -kInf, 1, 1e9}, {0, 1e-300, 1, 5e-7},
      {2, 0.3, 1, 0.5}, {1, 0.0, 1, 1e9}, {3, 1.0, -1, 0}, {-1, 1.0, -1, 0}, {1, kNaN, -1, 0},
  };
  for (const auto& c : cases) {
    const double before[3] = {R().BeamVertScale[0], R().BeamVertScale[1], R().BeamVertScale[2]};
    EXPECT_EQ(ScopeSetAmpScale(k, c.beam, c.scale), c.result == 1 ? k : -1) << c.scale;
    for (int b = 0; b < 3; ++b)
      EXPECT_DOUBLE_EQ(ScopeGetAmpScale(k, b), c.result == 1 && b == c.beam ? c.want : before[b]) << c.scale;
  }
  // The up-down follows beam 0 while all beams are controlled, not beam 2.
  EXPECT_DOUBLE_EQ(OscStepScale(f.UpDownVScale.Position()), 5e-7);

  // The same scale again changes nothing and does not redraw.
  EXPECT_EQ(ScopeSetAmpScale(k, 1, 4.0), k);
  // -1 is a marker that a redraw overwrites. 4.1 falls on the same step as 4.0 and leaves it; 8.0
  // is another step and replaces it.
  R().ShownCount = -1;
  EXPECT_EQ(ScopeSetAmpScale(k, 1, 4.1), k);
  EXPECT_EQ(R().ShownCount, -1);
  EXPECT_EQ(ScopeSetAmpScale(k, 1, 8.0), k);
  EXPECT_NE(R().ShownCount, -1);
  EXPECT_FALSE(R().Busy);

  // Inside an action that holds Busy the scale is applied and Busy kept.
  R().Busy = true;
  EXPECT_EQ(ScopeSetAmpScale(k, 1, 20.0), k);
  EXPECT_TRUE(R().Busy);
  R().Busy = false;
  EXPECT_DOUBLE_EQ(ScopeGetAmpScale(k, 1), 20.0);
}

// A scale set on a beam that the panel does not control is the step that
// beam is drawn with from then on: a later rescale of it starts from there,
// and the ruler of all beams tells that the scales differ.
TEST_F(ConfigExports, AmpScaleOfABeamThePanelDoesNotControl) {
  struct Step {
    const char* what;
    std::function<void()> act;
    double scale1, offset1;   // beam 1's, read back through the exports
    int ruler;                // -1: the common colour; else the beam whose colour it takes
  };
  // Each click hands control on: from all beams to beam 0, beam 1, beam 2, then all again.
  auto beams = [this] { F().BtnActiveLn.Click(); };
  auto scale1 = [this](double s) { return [this, s] { EXPECT_EQ(ScopeSetAmpScale(k, 1, s), k); }; };
  // Offset 40 at 20 units a cell is two cells. Setting beam 1 to 5 while beam 0 is controlled
  // keeps those two cells, so the offset becomes 10. Once beam 1 is controlled, going to 1 keeps
  // the value 10, which is now ten cells. The ruler of all beams leaves the common colour when
  // either a scale or an offset differs.
  const std::vector<Step> lists[] = {
      {{"beam 1 two cells up", [this] { EXPECT_EQ(ScopeSetAmpOffset(k, 1, 40), k); }, 20, 40, 0},
       {"Beam 0", beams, 20, 40, 0},
       {"beam 1 at 5 keeps its zero line", scale1(5), 5, 10, 0},
       {"Beam 1", beams, 5, 10, 1},
       {"beam 1 at 1 rescales from 5", scale1(1), 1, 10, 1}},
      {{"default", [] {}, 20, 0, -1},
       {"Beam 0", beams, 20, 0, 0},
       {"beam 1 at 5", scale1(5), 5, 0, 0},
       {"Beam 1", beams, 5, 0, 1},
       {"Beam 2", beams, 5, 0, 2},
       {"Beams", beams, 5, 0, 0}},
  };
  for (const auto& steps : lists) {
    Open();
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.act();
      EXPECT_DOUBLE_EQ(ScopeGetAmpScale(k, 1), s.scale1);
      EXPECT_DOUBLE_EQ(ScopeGetAmpOffset(k, 1), s.offset1);
      EXPECT_EQ(RulerColour(F()), s.ruler < 0 ? R().VrulGenFontColor : R().BeamColor[s.ruler]);
    }
    ScopeDestroy(k);
    Pump(30);
  }
}

TEST_F(ConfigExports, AmpOffsetInWholeCellsAndLimited) {
  // 40-pixel cells of 20 units: 2 pixels per unit.
  Open("ScopeInputDumpSize=0\r\nGridCellPixelsSize=40\r\nBeam0VertScale=20\r\n");
  // Offsets go to whole cells of 20 units, halves to the even cell: 50 is 2.5 cells and becomes 2,
  // or 40; 70 is 3.5 and becomes 4, or 80; -30 is -1.5 and becomes -2, or -40. Huge values stop at
  // 1e10 either way. Refused rows read the -1e10 left by the row before them.
  struct { int32_t beam; double offset; int32_t result; double want; } cases[] = {
      {0, 50, 1, 40.0}, {0, 70, 1, 80.0}, {0, -30, 1, -40.0}, {0, 1e300, 1, 1e10}, {0, -kInf, 1, -1e10},
      {0, kNaN, -1, -1e10}, {3, 20, -1, -1e10}, {-1, 20, -1, -1e10}, {0, 0, 1, 0.0},
  };
  const double v[3] = {5, 1, 2};
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetAmpOffset(k, c.beam, c.offset), c.result == 1 ? k : -1) << c.offset;
    EXPECT_EQ(ScopeGetAmpOffset(k, 0), c.want) << c.offset;
    EXPECT_FALSE(R().Busy);
    // The scope goes on drawing wherever the zero line went.
    for (int i = 0; i < 300; ++i) ShowNext(k, v);
    Pump(60);
  }
}

TEST_F(ConfigExports, CaptionCutAfter251BytesAndNeverReadFurther) {
  Open();
  TMain_Form& f = F();
  // A text that ends exactly at an inaccessible page: reading one byte past
  // the 251st would fault.
  SYSTEM_INFO si;
  GetSystemInfo(&si);
  char* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * si.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  DWORD old;
  ASSERT_TRUE(VirtualProtect(pages + si.dwPageSize, si.dwPageSize, PAGE_NOACCESS, &old));
  // The 251 bytes fill the end of the readable page and have no terminating zero, so reading must
  // stop by count, not by searching for the end.
  char* edge = pages + si.dwPageSize - 251;
  std::fill(edge, edge + 251, 'c');
  const std::string long300(300, 'x');

  struct { const char* text; std::string want; } cases[] = {
      {long300.c_str(), std::string(251, 'x')}, {edge, std::string(251, 'c')},
      {"", ""}, {nullptr, ""}, {"Probe A", "Probe A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetCaption(k, c.text), k);
    EXPECT_EQ(f.FCaptionText, c.want);
    EXPECT_EQ(f.Form.Caption(), "   " + c.want);
  }
  VirtualFree(pages, 0, MEM_RELEASE);

  f.FReadFileName = "C:\\data\\run.txt";
  EXPECT_EQ(ScopeSetCaption(k, ""), k);
  EXPECT_EQ(f.Form.Caption(), "   ,  file for reading: C:\\data\\run.txt");
}

TEST_F(ConfigExports, TriggerSourceRefusedBeforeAnythingChanges) {
  Open();
  TMain_Form& f = F();
  // With the strip hidden, a toggle made before the source was checked would empty the history, so
  // the entry pushed next is the witness.
  ASSERT_EQ(ScopeSetPanelState(k, 0), k);
  PushHistoryStep(R());
  for (int32_t bad : {4, 7, -1, INT32_MIN}) EXPECT_EQ(ScopeSetTriggerSourse(k, bad), -1) << bad;
  EXPECT_EQ(OscHistCount(R().History), 1);   // the hidden strip was never toggled
  EXPECT_EQ(ScopeGetTriggerSourse(k), 0);
  EXPECT_FALSE(f.Panel2.Visible());
}

TEST_F(ConfigExports, TriggerSourceShowsItsStoredLevel) {
  // Group hidden and the edge off (level edit disabled): both come back so.
  Open("ScopeInputDumpSize=0\r\nShowTriggerControls=0\r\nSecondTriggerLevel=1.5\r\nExtrnTriggerLevel=-2\r\n");
  TMain_Form& f = F();
  struct { int32_t source; const char* caption; const char* text; double active; } cases[] = {
      {1, "for Beam 1", "1.5000000000", 1.5}, {3, "for External", "-2.0000000000", -2.0}, {0, "for Beam 0", "0.0000000000", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetTriggerSourse(k, c.source), k);
    EXPECT_EQ(ScopeGetTriggerSourse(k), c.source);
    EXPECT_EQ(f.BtnTrgBm.Caption(), c.caption);
    EXPECT_EQ(f.EditWait.Text(), c.text);
    EXPECT_EQ(R().ActiveTriggerLevel, c.active);
    EXPECT_FALSE(f.FShowTriggerControls);
    EXPECT_FALSE(f.EditWait.Visible());
    EXPECT_FALSE(f.EditWait.Enabled());
    EXPECT_TRUE(f.Panel2.Visible());
  }
  EXPECT_EQ(R().SourceTriggerLevel[1], 1.5);   // showing a level never writes it back
}

TEST_F(ConfigExports, TriggerLevelOnCurrentAndOtherSource) {
  Open("ScopeInputDumpSize=0\r\nTriggerSource=1\r\n");
  TMain_Form& f = F();
  EXPECT_EQ(ScopeSetTriggerLevel(k, 1, 0.5), k);   // the current source
  EXPECT_EQ(R().ActiveTriggerLevel, 0.5);
  EXPECT_EQ(f.EditWait.Text(), "0.5000000000");
  EXPECT_EQ(ScopeSetTriggerLevel(k, 3, -12.25), k);   // another source: stored only
  EXPECT_EQ(ScopeGetTriggerLevel(k, 3), -12.25);
  EXPECT_EQ(R().ActiveTriggerLevel, 0.5);
  EXPECT_EQ(f.EditWait.Text(), "0.5000000000");
  // Infinity is a legal level and is shown as INF, unlike NaN, which is refused and leaves the
  // infinity in place.
  EXPECT_EQ(ScopeSetTriggerLevel(k, 1, kInf), k);
  EXPECT_EQ(f.EditWait.Text(), "INF");
  EXPECT_EQ(ScopeSetTriggerLevel(k, 1, kNaN), -1);   // refused: it would never compare
  EXPECT_EQ(ScopeGetTriggerLevel(k, 1), kInf);
  EXPECT_FALSE(f.EditWait.Enabled());   // the edge is off: the edit stays disabled
}

TEST_F(ConfigExports, TriggerLevelBadSourceToggledAHiddenStripTwice) {
  Open();
  ASSERT_EQ(ScopeSetPanelState(k, 0), k);
  PushHistoryStep(R());
  F().BtnOldScale.SetEnabled(true);
  // Here the source is refused late: the strip is shown and hidden again before the -1, so the
  // panel state reads the same, but the toggles have emptied the history and disabled the button.
  EXPECT_EQ(ScopeSetTriggerLevel(k, 4, 1.0), -1);
  EXPECT_EQ(ScopeGetPanelState(k), 1);
  EXPECT_EQ(OscHistCount(R().History), 0);
  EXPECT_FALSE(F().BtnOldScale.Enabled());
  for (int s = 0; s < 4; ++s) EXPECT_EQ(ScopeGetTriggerLevel(k, s), 0.0);
}

TEST_F(ConfigExports, EdgeBySignWithEveryEffectOfAnEdgeChange) {
  Open();
  TMain_Form& f = F();
  // Only the sign counts: 7 is the rising edge, -3 the falling one. The second 7 repeats the edge,
  // which shows that the hold-off count is cleared even without a change.
  struct { int32_t edge; int32_t want; int glyph; } cases[] = {
      {7, 1, kGlyphTriggerRising}, {7, 1, kGlyphTriggerRising}, {-3, -1, kGlyphTriggerFalling},
      {0, 0, kGlyphTriggerOff}, {INT32_MIN, -1, kGlyphTriggerFalling}, {INT32_MAX, 1, kGlyphTriggerRising},
  };
  for (const auto& c : cases) {
    // Both are reset in each row so that a change can be seen: 55 must fall to 0, and Armed must
    // turn true for edge 0 and stay false otherwise.
    R().HoldOffCount = 55;
    R().Armed = false;
    EXPECT_EQ(ScopeSetActiveTriggerEdge(k, c.edge), k);
    EXPECT_EQ(ScopeGetActiveTriggerEdge(k), c.want) << c.edge;
    EXPECT_EQ(f.BtnTrg.GlyphIndex(), c.glyph) << c.edge;
    EXPECT_EQ(R().HoldOffCount, 0) << c.edge;   // also when the edge did not change
    const bool on = c.want != 0;
    EXPECT_EQ(R().WaitTrigger, on);
    EXPECT_EQ(R().Armed, !on);   // only switching off arms
    EXPECT_EQ(f.EditWait.Enabled(), on);
    EXPECT_EQ(f.BtnTrgBm.Enabled(), on);
    EXPECT_EQ(f.CheckManStart.Enabled(), on);
    EXPECT_EQ(f.ChckAutoSweep.Enabled(), on);
    EXPECT_FALSE(f.BtnWait.Enabled());
  }
}

TEST_F(ConfigExports, TriggerSettersOnAHiddenWindowChangeNoFocus) {
  Open();
  HWND before = GetFocus();
  // The edge goes on first, as the level edit is disabled while it is off, and a disabled window
  // cannot take the focus checked at the end.
  EXPECT_EQ(ScopeSetActiveTriggerEdge(k, 1), k);
  EXPECT_EQ(ScopeSetTriggerSourse(k, 2), k);
  EXPECT_EQ(ScopeSetTriggerLevel(k, 2, 3.0), k);
  EXPECT_EQ(GetFocus(), before);
  EXPECT_EQ(R().ActiveTriggerLevel, 3.0);

  ASSERT_EQ(ScopeShow(k), k);
  Pump();
  EXPECT_EQ(ScopeSetTriggerSourse(k, 1), k);
  EXPECT_EQ(GetFocus(), F().EditWait.Handle());
}

TEST_F(ConfigExports, HoldOffLimited) {
  Open();
  R().HoldOffCount = 9;
  // Held to 0..1999999999: negative counts become 0, and 2147483647 comes back as 1999999999.
  struct { int32_t samples, want; } cases[] = {
      {-5, 0}, {INT32_MIN, 0}, {2147483647, 1999999999}, {1999999999, 1999999999}, {250, 250}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScopeSetTrigHoldOffSmplsNum(k, c.samples), k);
    EXPECT_EQ(ScopeGetTrigHoldOffSmplsNum(k), c.want) << c.samples;
  }
  // A new hold-off length leaves the count in progress alone, unlike an edge change, which clears
  // it.
  EXPECT_EQ(R().HoldOffCount, 9);
}
