#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"

namespace {

using Action = TMain_Form::InputAction;

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

class InputMap : public ScopeTest {
 protected:
  TMain_Form* f = nullptr;
  std::string iniPath;

  void SetUp() override {
    ScopeTest::SetUp();
    iniPath = Settings("ScopeInputDumpSize=0\r\n");
    const int32_t k = ScopeCreate(0, iniPath.c_str(), nullptr);
    ASSERT_GT(k, 0);
    f = &Form(k);
    ScopeShow(k);
    Pump();
  }

  // A key pressed over a control of the panel (the form previews it), or
  // with the form itself focused, as after a click on the trace area.
  void Key(int vk, kxw::ShiftState shift, HWND to = nullptr) { SendKey(to ? to : f->ChkHex.Handle(), vk, shift); }

  // The screen point that the wheel's client formula maps to client (x, y).
  POINT WheelPoint(int x, int y) const {
    const kxw::Form& w = f->Form;
    return POINT{x - 4 + w.Left() + w.Width() - w.ClientWidth(), y - 4 + w.Top() + w.Height() - w.ClientHeight()};
  }
};

TEST_F(InputMap, KeyDecodingNeedsTheExactModifiers) {
  const kxw::ShiftState alt = kxw::kAlt, ctrlAlt = kxw::kAlt | kxw::kCtrl;
  const struct { int vk; kxw::ShiftState shift; Action want; } cases[] = {
      {'B', alt, Action::NextBeam},           {VK_UP, alt, Action::VScaleUp},
      {VK_DOWN, alt, Action::VScaleDown},     {VK_RIGHT, alt, Action::HScaleUp},
      {VK_LEFT, alt, Action::HScaleDown},     {VK_PRIOR, alt, Action::GridSizeUp},
      {VK_NEXT, alt, Action::GridSizeDown},   {'F', alt, Action::FindSignal},
      {'0', alt, Action::ZeroMove},           {'Z', alt, Action::PrevScale},
      {'S', alt, Action::ToggleJaggies},      {'S', ctrlAlt, Action::SaveSettings},
      {VK_RIGHT, ctrlAlt, Action::ViewShiftRight}, {VK_LEFT, ctrlAlt, Action::ViewShiftLeft},
      {VK_UP, ctrlAlt, Action::ZeroLinesUp},  {VK_DOWN, ctrlAlt, Action::ZeroLinesDown},
      // Nothing for other modifier sets, other keys, or the keypad's 0.
      {VK_UP, kxw::kShift | kxw::kAlt, Action::None}, {VK_UP, kxw::kCtrl, Action::None},
      {VK_UP, 0, Action::None},               {'S', kxw::kShift | ctrlAlt, Action::None},
      {'B', ctrlAlt, Action::None},           {'F', 0, Action::None},
      {VK_NUMPAD0, alt, Action::None},        {'X', alt, Action::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMain_Form::KeyAction(c.vk, c.shift), c.want) << c.vk << " shift " << int(c.shift);
}

TEST_F(InputMap, AltArrowsStepTheScaleUpDownsWithinTheirRanges) {
  const struct { int vk; kxw::UpDown TMain_Form::*ud; int32_t from, to; } cases[] = {
      {VK_UP, &TMain_Form::UpDownVScale, 5, 6},    {VK_UP, &TMain_Form::UpDownVScale, 23, 23},
      {VK_DOWN, &TMain_Form::UpDownVScale, -23, -23}, {VK_DOWN, &TMain_Form::UpDownVScale, 0, -1},
      {VK_RIGHT, &TMain_Form::UpDownHScale, 2, 3}, {VK_RIGHT, &TMain_Form::UpDownHScale, 7, 7},
      {VK_LEFT, &TMain_Form::UpDownHScale, -9, -9}, {VK_LEFT, &TMain_Form::UpDownHScale, 0, -1},
  };
  for (const auto& c : cases) {
    kxw::UpDown& ud = f->*c.ud;
    ud.SetPosition(c.from);
    Key(c.vk, kxw::kAlt);
    EXPECT_EQ(ud.Position(), c.to) << c.vk << " from " << c.from;
  }
  // The horizontal scale is applied again even when the position stayed.
  f->UpDownHScale.SetPosition(7);
  f->FOsc.HorIdxApplied = 99;
  Key(VK_RIGHT, kxw::kAlt);
  EXPECT_EQ(f->FOsc.HorIdxApplied, 7);
  EXPECT_EQ(f->FOsc.TimeSamplesPerCell, OscStepScale(7));
  Key(VK_LEFT, kxw::kAlt, f->Form.Handle());
  EXPECT_EQ(f->UpDownHScale.Position(), 6);
}

TEST_F(InputMap, CtrlAltArrowsMoveZeroLinesUnsnappedAndShiftTheViewOnAnEmptyRing) {
  TOscilloscope& R = f->FOsc;
  const int32_t cell = R.GridCellPixelsSize;
  R.ActiveLn = 3;
  const double z[3] = {R.ZeroY[0] + 0.5, R.ZeroY[1], R.ZeroY[2]};
  R.ZeroY[0] = z[0];
  Key(VK_UP, kxw::kAlt | kxw::kCtrl);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(R.ZeroY[b], z[b] - cell) << b;
  R.ActiveLn = 1;
  Key(VK_DOWN, kxw::kAlt | kxw::kCtrl);
  EXPECT_EQ(R.ZeroY[0], z[0] - cell);
  EXPECT_EQ(R.ZeroY[1], z[1]);

  // Fewer than two samples: the replot keeps the shift for later.
  const struct { int hor; int vk; int32_t shift; } cases[] = {
      {0, VK_LEFT, 100}, {0, VK_RIGHT, -100}, {5, VK_LEFT, 2}, {7, VK_RIGHT, -1}};
  for (const auto& c : cases) {
    f->UpDownHScale.SetPosition(c.hor);
    OscSetHorScale(R, c.hor);
    R.ReplotShift = 0;
    const double sweep = R.SweepX;
    Key(c.vk, kxw::kAlt | kxw::kCtrl);
    EXPECT_EQ(R.ReplotShift, c.shift) << c.hor;
    EXPECT_DOUBLE_EQ(R.SweepX, sweep - c.shift * R.PixPerSample) << c.hor;
  }
}

TEST_F(InputMap, AltSTogglesJaggiesAndCtrlAltSSavesWithoutADialog) {
  const bool was = f->CheckBoxDig.Checked();
  Key('S', kxw::kAlt);
  EXPECT_NE(f->CheckBoxDig.Checked(), was);
  f->FOsc.Busy = true;
  Key('S', kxw::kAlt);
  EXPECT_EQ(f->CheckBoxDig.Checked(), was);
  f->FOsc.Busy = false;

  ASSERT_EQ(ReadFile(iniPath).find("Producer_Vendor_Name"), std::string::npos);
  Key('S', kxw::kAlt | kxw::kCtrl);
  EXPECT_NE(ReadFile(iniPath).find("Producer_Vendor_Name"), std::string::npos);
  EXPECT_TRUE(modals.empty());
}

TEST_F(InputMap, AltZWithAnEmptyHistoryLeavesTheScales) {
  TOscilloscope& R = f->FOsc;
  f->BtnOldScale.SetEnabled(true);
  const double cellSamples = R.TimeSamplesPerCell;
  const int32_t v0 = R.VertScaleIdx[0];
  Key('Z', kxw::kAlt);
  EXPECT_EQ(R.TimeSamplesPerCell, cellSamples);
  EXPECT_EQ(R.VertScaleIdx[0], v0);
}

TEST_F(InputMap, WheelActsOverThePlotAreaOnlyAndCountsAsHandledThere) {
  const int32_t px = f->Panel1.Left() + f->Panel1.Width() / 2;
  const int32_t above = f->Panel1.Top() + f->Panel2.Top() / 2;           // over the traces
  const int32_t overPanel = f->Panel1.Top() + f->Panel2.Top() + 5;      // over the control strip
  const struct { int x, y; bool down; kxw::ShiftState shift; Action want; } cases[] = {
      {px, above, true, 0, Action::WheelZeroUp},
      {px, above, false, 0, Action::WheelZeroDown},
      {px, above, true, kxw::kShift, Action::WheelShiftLeft},
      {px, above, false, kxw::kCtrl, Action::WheelShiftRight},
      {px, above, true, kxw::kShift | kxw::kCtrl, Action::WheelShiftLeft},
      {px, above, true, kxw::kAlt, Action::None},
      {px, above, true, kxw::kLeftButton, Action::None},
      {px, above, false, kxw::kShift | kxw::kRightButton, Action::None},
      {px, overPanel, true, 0, Action::Outside},
      {f->Panel1.Left(), above, true, 0, Action::Outside},   // the comparisons are strict
      {px, f->Panel1.Top(), true, 0, Action::Outside},
      {f->Panel1.Left() + 1, f->Panel1.Top() + 1, true, 0, Action::WheelZeroUp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f->WheelAction(c.down, c.shift, WheelPoint(c.x, c.y)), c.want) << c.x << "," << c.y;
    bool handled = false;
    (c.down ? f->Form.OnMouseWheelDown : f->Form.OnMouseWheelUp)(c.shift, WheelPoint(c.x, c.y), handled);
    EXPECT_EQ(handled, c.want != Action::Outside) << c.x << "," << c.y;
  }
  // With the control panel hidden the region reaches down to the bottom of the plot panel.
  f->BtnShowPanel.Click();
  ASSERT_FALSE(f->Panel2.Visible());
  EXPECT_EQ(f->WheelAction(true, 0, WheelPoint(px, overPanel)), Action::WheelZeroUp);
  EXPECT_EQ(f->WheelAction(true, 0, WheelPoint(px, f->Panel1.Top() + f->Panel1.Height() - 1)), Action::WheelZeroUp);
  EXPECT_EQ(f->WheelAction(true, 0, WheelPoint(px, f->Panel1.Top() + f->Panel1.Height())), Action::Outside);
}

TEST_F(InputMap, TraceAreaMouseReachesTheEngine) {
  TOscilloscope& R = f->FOsc;
  const HWND box = f->OscPaintBox.Handle();
  // An empty ring: everything right of the sweep has no data.
  SendMessageA(box, WM_MOUSEMOVE, 0, At(100, 50));
  EXPECT_STREQ(R.ReadoutText, "NO DATA");
  // No readout while an action is at work.
  std::strcpy(R.ReadoutText, "");
  R.Busy = true;
  SendMessageA(box, WM_MOUSEMOVE, 0, At(100, 50));
  EXPECT_STREQ(R.ReadoutText, "");
  R.Busy = false;

  // A right drag zooms only while disconnected; the press also takes the focus.
  Slots.SlotActive[R.SlotNo] = false;
  SendMessageA(box, WM_RBUTTONDOWN, MK_RBUTTON, At(40, 30));
  EXPECT_TRUE(R.MouseRightDown);
  EXPECT_STREQ(R.ReadoutText, " ZOOM");
  EXPECT_EQ(GetFocus(), f->Form.Handle());
  SendMessageA(box, WM_MOUSEMOVE, MK_RBUTTON, At(120, 90));
  EXPECT_EQ(R.ZoomRect.Left, 40);
  EXPECT_EQ(R.ZoomRect.Right, 120);
  EXPECT_EQ(R.ZoomRect.Bottom, 90);
  SendMessageA(box, WM_RBUTTONUP, 0, At(120, 90));
  EXPECT_FALSE(R.MouseRightDown);
  EXPECT_EQ(R.ZoomRect.Right, 0);
  Slots.SlotActive[R.SlotNo] = true;
}

// The trace area's cursor follows a zoom drag at once, also while the area
// holds the capture (when the system asks no window for its cursor): the
// sizing cursor along the rectangle's diagonal from the press on, the cross
// again after the release. The pointer rests over the press point; the
// drag's moves come as the system sends them.
TEST_F(InputMap, ZoomDragShowsTheSizingCursorOfItsDiagonalThenTheCross) {
  TOscilloscope& R = f->FOsc;
  const HWND box = f->OscPaintBox.Handle();
  const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS), nwse = LoadCursor(nullptr, IDC_SIZENWSE),
                nesw = LoadCursor(nullptr, IDC_SIZENESW);
  const int x = 100, y = 60;
  POINT at{x, y};
  ClientToScreen(box, &at);
  SetCursorPos(at.x, at.y);
  Pump();
  ASSERT_EQ(WindowFromPoint(at), box);
  Slots.SlotActive[R.SlotNo] = false;
  const struct { const char* way; int dx, dy; HCURSOR drag; } drags[] = {
      {"down and right", 30, 20, nwse}, {"up and left", -30, -20, nwse},
      {"down and left", -30, 20, nesw}, {"up and right", 30, -20, nesw},
  };
  for (const auto& d : drags) {
    SCOPED_TRACE(d.way);
    SendMessageA(box, WM_RBUTTONDOWN, MK_RBUTTON, At(x, y));
    EXPECT_EQ(GetCursor(), nwse);
    SendMessageA(box, WM_MOUSEMOVE, MK_RBUTTON, At(x + d.dx, y + d.dy));
    EXPECT_EQ(GetCursor(), d.drag);
    SendMessageA(box, WM_RBUTTONUP, 0, At(x + d.dx, y + d.dy));
    EXPECT_EQ(GetCursor(), cross);
  }
  Slots.SlotActive[R.SlotNo] = true;
}

TEST_F(InputMap, RulerDragsStepOncePerCellOfMovement) {
  TOscilloscope& R = f->FOsc;
  const HWND ruler = f->OscVertScale.Handle();
  const int32_t cell = R.GridCellPixelsSize;
  const int32_t y0 = 200;
  f->UpDownVScale.SetPosition(0);

  SendMessageA(ruler, WM_RBUTTONDOWN, MK_RBUTTON, At(5, y0));
  EXPECT_TRUE(f->FRulerDragRight);
  EXPECT_FALSE(f->FRulerDragLeft);
  EXPECT_EQ(f->FRulerDragY, y0);
  // (y, position after the move, reference y after it)
  const struct { int y; int32_t pos; int32_t ref; } steps[] = {
      {y0 - cell + 1, 0, y0},                  // less than a cell: nothing
      {y0 - cell, 1, y0 - cell},               // up a cell: larger
      {y0 - cell + 3 * cell, 0, y0 + 2 * cell},  // three cells at once: one step
      {y0 + 2 * cell + cell, -1, y0 + 3 * cell},
  };
  for (const auto& s : steps) {
    SendMessageA(ruler, WM_MOUSEMOVE, MK_RBUTTON, At(5, s.y));
    EXPECT_EQ(f->UpDownVScale.Position(), s.pos) << s.y;
    EXPECT_EQ(f->FRulerDragY, s.ref) << s.y;
  }
  // At the range's end the step is dropped, the reference still moves.
  f->UpDownVScale.SetPosition(23);
  SendMessageA(ruler, WM_MOUSEMOVE, MK_RBUTTON, At(5, y0 - 5 * cell));
  EXPECT_EQ(f->UpDownVScale.Position(), 23);
  EXPECT_EQ(f->FRulerDragY, y0 - 5 * cell);

  // With both buttons held neither drag acts.
  SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(5, y0));
  EXPECT_TRUE(f->FRulerDragLeft);
  f->UpDownVScale.SetPosition(0);
  SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, At(5, y0 - cell));
  EXPECT_EQ(f->UpDownVScale.Position(), 0);

  // A release clears the flag of each button no longer held.
  SendMessageA(ruler, WM_RBUTTONUP, MK_LBUTTON, At(5, y0));
  EXPECT_FALSE(f->FRulerDragRight);
  EXPECT_TRUE(f->FRulerDragLeft);
  SendMessageA(ruler, WM_LBUTTONUP, 0, At(5, y0));
  EXPECT_FALSE(f->FRulerDragLeft);
  EXPECT_TRUE(f->OscVertScale.OnMouseMove.Attached());
}

TEST_F(InputMap, AltBStepsTheControlledBeamWhileTheSelectorIsShown) {
  TOscilloscope& R = f->FOsc;
  ASSERT_TRUE(f->BtnActiveLn.Visible());
  ASSERT_EQ(R.ActiveLn, 3);
  for (int want : {0, 1, 2, 3, 0}) {
    Key('B', kxw::kAlt);
    EXPECT_EQ(R.ActiveLn, want);
  }
  // It runs also while another action is at work.
  R.Busy = true;
  Key('B', kxw::kAlt);
  EXPECT_EQ(R.ActiveLn, 1);
  R.Busy = false;
  // Nothing while the selector is hidden, nor with other modifiers.
  f->BtnActiveLn.SetVisible(false);
  Key('B', kxw::kAlt);
  EXPECT_EQ(R.ActiveLn, 1);
  f->BtnActiveLn.SetVisible(true);
  Key('B', kxw::kAlt | kxw::kCtrl);
  Key('B', 0);
  EXPECT_EQ(R.ActiveLn, 1);
}

// A middle-button release switches the beam on the trace area and on the
// ruler; a double click switches it only as the left button's double-click
// event, so a quick middle double click switches twice (two releases) and a
// right double click not at all.
TEST_F(InputMap, MiddleReleasesAndTheLeftDoubleClickSwitchTheBeam) {
  TOscilloscope& R = f->FOsc;
  const HWND box = f->OscPaintBox.Handle(), ruler = f->OscVertScale.Handle();
  struct Msg { UINT msg; WPARAM mk; };
  const Msg click[] = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
  const Msg middle[] = {{WM_MBUTTONDOWN, MK_MBUTTON}, {WM_MBUTTONUP, 0}};
  const Msg middleDouble[] = {{WM_MBUTTONDOWN, MK_MBUTTON}, {WM_MBUTTONUP, 0},
                              {WM_MBUTTONDBLCLK, MK_MBUTTON}, {WM_MBUTTONUP, 0}};
  const Msg rightDouble[] = {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0},
                             {WM_RBUTTONDBLCLK, MK_RBUTTON}, {WM_RBUTTONUP, 0}};
  const Msg leftDouble[] = {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0},
                            {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0}};
  const struct { const char* what; HWND to; const Msg* msgs; size_t n; int switches; } cases[] = {
      {"left click on the traces", box, click, 2, 0},
      {"middle click on the traces", box, middle, 2, 1},
      {"middle click on the ruler", ruler, middle, 2, 1},
      {"middle double click on the traces", box, middleDouble, 4, 2},
      {"middle double click on the ruler", ruler, middleDouble, 4, 2},
      {"right double click on the ruler", ruler, rightDouble, 4, 0},
      {"left double click on the traces", box, leftDouble, 4, 0},
      {"left double click on the ruler", ruler, leftDouble, 4, 1},
  };
  for (const auto& c : cases) {
    R.ActiveLn = 3;
    for (size_t i = 0; i < c.n; ++i) SendMessageA(c.to, c.msgs[i].msg, c.msgs[i].mk, At(5, 60));
    EXPECT_EQ(R.ActiveLn, c.switches == 0 ? 3 : c.switches - 1) << c.what;
  }
  // Without beam 1 or 2 shown nothing switches.
  R.ShowSecondBeam = R.ShowThirdBeam = false;
  R.ActiveLn = 3;
  for (const Msg& m : middleDouble) SendMessageA(ruler, m.msg, m.mk, At(5, 60));
  EXPECT_EQ(R.ActiveLn, 3);
}

// A left drag on the ruler moves the zero lines a cell for each move of a
// cell or more, measured from the last step; less than a cell does nothing.
TEST_F(InputMap, LeftRulerDragMovesTheZeroLinesAtTheOneCellThreshold) {
  TOscilloscope& R = f->FOsc;
  const HWND ruler = f->OscVertScale.Handle();
  const int32_t cell = R.GridCellPixelsSize;
  R.ActiveLn = 3;
  const int32_t y0 = 200;
  const double z0 = R.ZeroY[0];
  SendMessageA(ruler, WM_LBUTTONDOWN, MK_LBUTTON, At(5, y0));
  ASSERT_TRUE(f->FRulerDragLeft);
  // (y of the move, zero line after it in cells from the start, reference y after it)
  const struct { int y; int cells; int32_t ref; } steps[] = {
      {y0 + cell - 1, 0, y0},               // just under a cell: nothing
      {y0 + cell, 1, y0 + cell},            // exactly a cell down: one cell down
      {y0 + cell - (cell - 1), 1, y0 + cell},  // back by less than a cell: nothing
      {y0, 0, y0},                          // back a cell: up again
      {y0 - 4 * cell, -1, y0 - 4 * cell},   // four cells at once: one step
  };
  for (const auto& s : steps) {
    SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, At(5, s.y));
    EXPECT_EQ(R.ZeroY[0], z0 + s.cells * cell) << s.y;
    EXPECT_EQ(R.ZeroY[2], R.ZeroY[0]) << s.y;
    EXPECT_EQ(f->FRulerDragY, s.ref) << s.y;
  }
  // A move with the right button instead, or with no button, does not drag.
  SendMessageA(ruler, WM_MOUSEMOVE, MK_RBUTTON, At(5, y0));
  SendMessageA(ruler, WM_MOUSEMOVE, 0, At(5, y0 + 4 * cell));
  EXPECT_EQ(R.ZeroY[0], z0 - cell);
  SendMessageA(ruler, WM_LBUTTONUP, 0, At(5, y0));
  EXPECT_FALSE(f->FRulerDragLeft);
  SendMessageA(ruler, WM_MOUSEMOVE, MK_LBUTTON, At(5, y0 + 8 * cell));
  EXPECT_EQ(R.ZeroY[0], z0 - cell);
}

// A keyboard save that cannot write says so through the modal function, and
// only once the focused control's wrapper has left the data lock.
TEST_F(InputMap, CtrlAltSIntoAMissingFolderSaysSoOutsideTheLock) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "kx_no_such_folder\\s.ini";
  const int32_t k = ScopeCreate(0, path.c_str(), nullptr);
  ASSERT_GT(k, 0);
  f = &Form(k);
  ScopeShow(k);
  Pump();
  std::vector<bool> lockFree;
  kxw::ScopedModalHandler h([&](kxw::ModalRequest& r) {
    modals.push_back(r);
    lockFree.push_back(DataLockFreeForOthers(k));
    return IDOK;
  });
  Key('S', kxw::kAlt | kxw::kCtrl);
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].kind, kxw::ModalKind::MessageBox);
  EXPECT_EQ(modals[0].text, "Unable to write to " + path);
  EXPECT_EQ(lockFree, std::vector<bool>{true});
  EXPECT_TRUE(DataLockFreeForOthers(k));
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

