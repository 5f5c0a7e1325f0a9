#include <gtest/gtest.h>

#include <map>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"

namespace {

// Records the sizes asked for; fails the requests it is told to.
struct RecordingAllocator : IBlockAllocator {
  std::vector<size_t> sizes;
  bool failAll = false;
  void* Alloc(size_t bytes) override {
    sizes.push_back(bytes);
    return failAll ? nullptr : GlobalAlloc(GMEM_FIXED, bytes);
  }
  bool Free(void* p) override { return GlobalFree(p) == nullptr; }
};

struct AllocatorSwap {
  IBlockAllocator* old;
  explicit AllocatorSwap(IBlockAllocator* a) : old(TMain_Form::RingAllocator) { TMain_Form::RingAllocator = a; }
  ~AllocatorSwap() { TMain_Form::RingAllocator = old; }
};

}  // namespace

class WindowLifeCycle : public ScopeTest {
 protected:
  // A shown scope closed with its close box (which minimises it).
  TMain_Form& ClosedScope(int32_t& k) {
    k = Create();
    EXPECT_GT(k, 0);
    EXPECT_EQ(ScopeShow(k), k);
    Pump();
    TMain_Form& f = Form(k);
    SendMessageA(f.Handle(), WM_CLOSE, 0, 0);
    Pump();
    return f;
  }
};

TEST_F(WindowLifeCycle, TraceAreaLayoutAfterInitialisation) {
  const int32_t k = Create();
  ASSERT_EQ(k, 1);
  TMain_Form& f = Form(k);
  const TOscilloscope& R = f.FOsc;
  const int32_t rulerText = f.OscVertScale.Canvas().TextExtent("-888888888888").cx;
  EXPECT_EQ(f.OscVertScale.Width(), rulerText + 6);
  EXPECT_EQ(f.OscPaintBox.Left(), f.OscVertScale.Left() + f.OscVertScale.Width());
  EXPECT_EQ(f.OscPaintBox.Width(), f.Panel1.Width() - f.OscVertScale.Width() - 6);
  EXPECT_EQ(f.OscPaintBox.Height(), f.Panel1.Height() - f.Panel2.Height() - 8);
  EXPECT_EQ(R.ScreenWidth, f.OscPaintBox.Width());
  EXPECT_EQ(R.ScreenHeight, f.OscPaintBox.Height());
  EXPECT_EQ(f.OscVertScale.Height(), f.OscPaintBox.Height());

  f.BtnShowPanel.Click();
  EXPECT_FALSE(f.Panel2.Visible());
  EXPECT_EQ(f.BtnShowPanel.Caption(), "Show panel");
  EXPECT_EQ(f.OscPaintBox.Height(), f.Panel1.Height() - 6);
  EXPECT_EQ(R.ScreenHeight, f.OscPaintBox.Height());
  f.BtnShowPanel.Click();
  EXPECT_EQ(f.BtnShowPanel.Caption(), "Hide panel");
  EXPECT_EQ(f.OscPaintBox.Height(), f.Panel1.Height() - f.Panel2.Height() - 8);
}

TEST_F(WindowLifeCycle, RingSizesInBytes) {
  struct { const char* lines; std::vector<size_t> sizes; } cases[] = {
      {"BfrSmplSize=32000\r\nScopeInputDumpSize=0\r\n", {256256, 256256, 256256, 128128}},
      {"BfrSmplSize=32000\r\nBuffersRecordType=0\r\nScopeInputDumpSize=0\r\n", {128128, 128128, 128128, 128128}},
      {"BfrSmplSize=32000\r\nCreateSecondBeam=0\r\nScopeInputDumpSize=32000\r\n", {256256, 256256, 128128, 1024512}},
  };
  for (const auto& c : cases) {
    RecordingAllocator a;
    AllocatorSwap swap(&a);
    const int32_t k = Create(c.lines);
    ASSERT_GT(k, 0) << c.lines;
    EXPECT_EQ(a.sizes, c.sizes) << c.lines;
    EXPECT_EQ(ScopeDestroy(k), k);
    Pump(30);
  }
}

TEST_F(WindowLifeCycle, AllocationFailureAtMinimumFailsCreationAfterWarnings) {
  RecordingAllocator a;
  a.failAll = true;
  AllocatorSwap swap(&a);
  EXPECT_EQ(Create("BfrSmplSize=32000\r\nScopeInputDumpSize=0\r\n"), -1);
  ASSERT_EQ(modals.size(), 2u);   // once at 32000, once at the minimum
  EXPECT_EQ(modals[0].caption, " Oscilloscope.  WARNING!");
  EXPECT_NE(modals[0].text.find("\"BfrSmplSize\""), std::string::npos);
  EXPECT_NE(modals[1].text.find("minimum - 2048 samples"), std::string::npos);
  for (int k = 1; k <= kSlotCount; ++k) EXPECT_EQ(Slots.SlotIds[k].load(), 0);   // no slot taken
}

TEST_F(WindowLifeCycle, CloseBoxMinimisesAndTheScopeGoesOn) {
  int32_t k = 0;
  TMain_Form& f = ClosedScope(k);
  EXPECT_TRUE(f.Form.Minimized());
  EXPECT_EQ(Slots.SlotForms[k].load(), &f);
  const double v[3] = {1, 2, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ShowNext(k, v), k);
  EXPECT_EQ(OscBufCount(f.FOsc), 10);
  // Restored to the same size, the window is not laid out again: the scale
  // history survives.
  f.BtnOldScale.SetEnabled(true);
  ASSERT_EQ(ScopeShow(k), k);
  Pump();
  EXPECT_FALSE(f.Form.Minimized());
  EXPECT_TRUE(f.BtnOldScale.Enabled());
}

// While the window is minimised its position and size are those it gets back
// when it is restored: set there, read there, and kept at the restore.
TEST_F(WindowLifeCycle, PlacementSetWhileMinimisedIsTheRestoredOne) {
  int32_t k = 0;
  TMain_Form& f = ClosedScope(k);
  ASSERT_TRUE(f.Form.Minimized());
  EXPECT_EQ(ScopeSetFormPos(k, 125, 79), k);
  EXPECT_EQ(ScopeSetFormSize(k, 701, 455), k);
  Pump();
  const struct { const char* what; int32_t (__stdcall* get)(int32_t); int32_t want; } getters[] = {
      {"left", ScopeGetFormLeft, 125}, {"top", ScopeGetFormTop, 79},
      {"width", ScopeGetFormWidth, 701}, {"height", ScopeGetFormHeight, 455}};
  for (const auto& g : getters) EXPECT_EQ(g.get(k), g.want) << "minimised, " << g.what;
  ASSERT_EQ(ScopeShow(k), k);
  Pump();
  EXPECT_FALSE(f.Form.Minimized());
  RECT r;
  GetWindowRect(f.Handle(), &r);
  EXPECT_EQ(r.left, 125);
  EXPECT_EQ(r.top, 79);
  EXPECT_EQ(r.right - r.left, 701);
  EXPECT_EQ(r.bottom - r.top, 455);
  for (const auto& g : getters) EXPECT_EQ(g.get(k), g.want) << "restored, " << g.what;
  // The trace area was laid out for the restored size.
  EXPECT_EQ(f.FOsc.ScreenHeight, f.OscPaintBox.Height());
  EXPECT_EQ(f.Panel1.Width(), f.Form.ClientWidth() - 4);
}

TEST_F(WindowLifeCycle, LateDestructionLeavesTheNewScopeOfTheSlotAlone) {
  const int32_t k = Create();
  ASSERT_GT(k, 0);
  TMain_Form* old = &Form(k);
  EXPECT_EQ(ScopeDestroy(k), k);
  const int32_t again = Create();
  EXPECT_EQ(again, k);            // the lowest free number, the old window still alive
  EXPECT_NE(&Form(k), old);
  Pump(50);                       // the old window goes now
  EXPECT_TRUE(Slots.SlotActive[k].load());
  const double v[3] = {1, 2, 3};
  EXPECT_EQ(ShowNext(k, v), k);
  EXPECT_EQ(OscBufCount(Form(k).FOsc), 1);
}

using DrawingClock = ScopeTest;

TEST_F(DrawingClock, OneShotArmedBySamplesAndIdleWhileBusyOrStopped) {
  const int32_t k = Create();
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  EXPECT_EQ(f.TimerOscStart.Interval(), 50u);
  EXPECT_FALSE(f.TimerOscStart.Enabled());
  const double v[3] = {0.5, 0, 0};
  auto ticked = [&] { return kxw::PumpUntil([&] { return !f.TimerOscStart.Enabled(); }, 5000); };
  ShowNext(k, v);
  EXPECT_TRUE(f.TimerOscStart.Enabled());
  EXPECT_TRUE(ticked());                     // ticked once and stays off
  Pump(60);
  EXPECT_FALSE(f.TimerOscStart.Enabled());
  EXPECT_EQ(f.FOsc.TraceCount[0][f.FOsc.CurBuf], 0);

  // A tick while a panel action holds Busy draws nothing and leaves the clock off.
  ShowNext(k, v);
  const int32_t pending = f.FOsc.TraceCount[0][f.FOsc.CurBuf];
  ASSERT_GT(pending, 0);
  f.FOsc.Busy = true;
  EXPECT_TRUE(ticked());
  EXPECT_EQ(f.FOsc.TraceCount[0][f.FOsc.CurBuf], pending);
  f.FOsc.Busy = false;
  ShowNext(k, v);                            // the next sample arms it again
  EXPECT_TRUE(kxw::PumpUntil([&] { return f.FOsc.TraceCount[0][f.FOsc.CurBuf] == 0; }, 5000));

  // Stopped: samples are dropped and nothing arms the clock again.
  f.FOsc.Stopped = true;
  EXPECT_EQ(ShowNext(k, v), k);
  EXPECT_FALSE(f.TimerOscStart.Enabled());
  f.FOsc.Stopped = false;
}

TEST_F(DrawingClock, SpreadTimingDrawsIntervalsOf40To59) {
  const int32_t k = Create("ScopeInputDumpSize=0\r\nSpreadViewTiming=1\r\n");
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double v[3] = {0.5, 0, 0};
  for (int i = 0; i < 8; ++i) {
    ShowNext(k, v);
    kxw::PumpUntil([&] { return !f.TimerOscStart.Enabled(); }, 5000);
    EXPECT_GE(f.TimerOscStart.Interval(), 40u);
    EXPECT_LE(f.TimerOscStart.Interval(), 59u);
  }
}

TEST_F(DrawingClock, QuickRedrawDensityRule) {
  // 200 samples per cell on 20-pixel cells is 10 per pixel: redrawn; 12.5: skipped.
  struct { const char* lines; bool redraws; } cases[] = {
      {"ScopeInputDumpSize=0\r\nTimeSamplesPerCell=200\r\nGridCellPixelsSize=20\r\n", true},
      {"ScopeInputDumpSize=0\r\nTimeSamplesPerCell=500\r\nGridCellPixelsSize=40\r\n", false},
  };
  for (const auto& c : cases) {
    const int32_t k = Create(c.lines);
    ASSERT_GT(k, 0);
    TMain_Form& f = Form(k);
    const double v[3] = {1, 1, 1};
    for (int i = 0; i < 50; ++i) ShowNext(k, v);
    f.FOsc.ShownCount = -1;                  // a replot sets it again
    EXPECT_EQ(QuickUpDate(k), k);
    EXPECT_EQ(f.FOsc.ShownCount != -1, c.redraws) << c.lines;
    ScopeDestroy(k);
    Pump(30);
  }
}
