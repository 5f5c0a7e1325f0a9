// The keyboard and mouse map of the window: keys (previewed by the form), the
// wheel over the plot area, the mouse on the trace area (the engine's
// readout, zoom and selection) and the ruler's drags.
#include <cstdlib>

#include "engine/osc.h"
#include "storage/scope_settings.h"
#include "window/main_form.h"

namespace {

using Action = TMain_Form::InputAction;

// Maps the window library's bits to the engine's one by one through the table, so neither side
// depends on the other's bit values. A bit that is not in the table is dropped.
TShiftState ToOscShift(kxw::ShiftState s) {
  static const struct { kxw::ShiftState from; TShiftState to; } kBits[] = {
      {kxw::kShift, ssShift},       {kxw::kAlt, ssAlt},
      {kxw::kCtrl, ssCtrl},         {kxw::kLeftButton, ssLeft},
      {kxw::kRightButton, ssRight}, {kxw::kMiddleButton, ssMiddle},
      {kxw::kDoubleClick, ssDouble},
  };
  TShiftState r = 0;
  for (const auto& b : kBits)
    if (s & b.from) r |= b.to;
  return r;
}

constexpr bool Holds(kxw::ShiftState s, kxw::ShiftState bit) { return (s & bit) != 0; }

}  // namespace

void TMain_Form::BindInputMap() {
  Form.OnKeyDown.Set(Handler([this](int vk, kxw::ShiftState s) { FormKeyDown(vk, s); }));
  Form.OnMouseWheelDown.Set(Handler([this](kxw::ShiftState s, POINT p, bool& handled) {
    FormMouseWheel(true, s, p, handled);
  }));
  Form.OnMouseWheelUp.Set(Handler([this](kxw::ShiftState s, POINT p, bool& handled) {
    FormMouseWheel(false, s, p, handled);
  }));
  OscPaintBox.OnMouseDown.Set(Handler([this](kxw::MouseButton b, kxw::ShiftState s, int x, int y) {
    OscPaintBoxMouseDown(b, s, x, y);
  }));
  OscPaintBox.OnMouseMove.Set(Handler([this](kxw::ShiftState s, int x, int y) { OscPaintBoxMouseMove(s, x, y); }));
  OscPaintBox.OnMouseUp.Set(Handler([this](kxw::MouseButton b, kxw::ShiftState s, int x, int y) {
    OscPaintBoxMouseUp(b, s, x, y);
  }));
  OscVertScale.OnDblClick.Set(Handler([this] { OscVertScaleDblClick(); }));
  OscVertScale.OnMouseDown.Set(Handler([this](kxw::MouseButton b, kxw::ShiftState s, int x, int y) {
    OscVertScaleMouseDown(b, s, x, y);
  }));
  OscVertScale.OnMouseMove.Set(Handler([this](kxw::ShiftState s, int x, int y) { OscVertScaleMouseMove(s, x, y); }));
  OscVertScale.OnMouseUp.Set(Handler([this](kxw::MouseButton b, kxw::ShiftState s, int x, int y) {
    OscVertScaleMouseUp(b, s, x, y);
  }));
}

// ---------------------------------------------------------------------------
// Keys and wheel
// ---------------------------------------------------------------------------

// The modifiers must match exactly: Shift+Alt+Up is not Alt+Up.
TMain_Form::InputAction TMain_Form::KeyAction(int vk, kxw::ShiftState shift) {
  if (shift == kxw::kAlt) {
    switch (vk) {
      case 'B': return Action::NextBeam;
      case VK_UP: return Action::VScaleUp;
      case VK_DOWN: return Action::VScaleDown;
      case VK_RIGHT: return Action::HScaleUp;
      case VK_LEFT: return Action::HScaleDown;
      case VK_PRIOR: return Action::GridSizeUp;
      case VK_NEXT: return Action::GridSizeDown;
      case 'F': return Action::FindSignal;
      case '0': return Action::ZeroMove;
      case 'Z': return Action::PrevScale;
      case 'S': return Action::ToggleJaggies;
      default: return Action::None;
    }
  }
  if (shift == (kxw::kAlt | kxw::kCtrl)) {
    switch (vk) {
      case 'S': return Action::SaveSettings;
      case VK_RIGHT: return Action::ViewShiftRight;
      case VK_LEFT: return Action::ViewShiftLeft;
      case VK_UP: return Action::ZeroLinesUp;
      case VK_DOWN: return Action::ZeroLinesDown;
      default: return Action::None;
    }
  }
  return Action::None;
}

// The client position assumes a right and bottom frame 4 pixels wide; the
// form has no inner border.
TMain_Form::InputAction TMain_Form::WheelAction(bool down, kxw::ShiftState shift, POINT p) const {
  // The pointer is in screen coordinates. Left plus Width less ClientWidth counts the frames of
  // both sides as if all were on the left, and the 4 takes the right one out again. With Left 100,
  // Width 773 and ClientWidth 765, a pointer at 300 gives 304 - 108 = 196.
  const int32_t x = p.x + 4 - (Form.Left() + Form.Width() - Form.ClientWidth());
  const int32_t y = p.y + 4 - (Form.Top() + Form.Height() - Form.ClientHeight());
  // With the control strip shown, the plot area ends at its top edge, which is an offset inside
  // Panel1; with the strip hidden it reaches down to the end of Panel1.
  const int32_t bottom = Panel1.Top() + (Panel2.Visible() ? Panel2.Top() : Panel1.Height());
  if (!(Panel1.Top() < y && y < bottom && Panel1.Left() < x && x < Panel1.Left() + Panel1.Width()))
    return Action::Outside;
  // Zero means no modifier and no mouse button. Turning the wheel down picks the same move as the
  // panel's up step.
  if (shift == 0) return down ? Action::WheelZeroUp : Action::WheelZeroDown;
  // Passes for Shift, Ctrl or both together. Any other bit, such as Alt or a held button, falls
  // through to None.
  if ((shift & ~(kxw::kShift | kxw::kCtrl)) == 0) return down ? Action::WheelShiftLeft : Action::WheelShiftRight;
  return Action::None;
}

void TMain_Form::RunInputAction(InputAction a) {
  TOscilloscope& R = FOsc;
  // Steps the up-down by one unless that leaves its range, then applies it
  // even when the position stayed.
  auto stepVScale = [this](int32_t d) {
    const int32_t p = UpDownVScale.Position() + d;
    if (p >= UpDownVScale.Min() && p <= UpDownVScale.Max()) UpDownVScale.SetPosition(p);
    UpDownVScaleClick();
  };
  auto stepHScale = [this, &R](int32_t d) {
    // The new position goes to the control unchecked, and the engine is then given the position
    // read back, so the two agree on the value in force.
    UpDownHScale.SetPosition(UpDownHScale.Position() + d);
    OscSetHorScale(R, UpDownHScale.Position());
  };

  // Unlike the panel's move, the lines are not snapped back to the grid.
  auto moveZeroLines = [&R](int32_t d) {
    // ActiveLn 3 stands for all beams together and 0 to 2 for a single one; the test below 3 keeps
    // the index inside ZeroY for larger values.
    if (R.ActiveLn == 3) {
      for (double& z : R.ZeroY) z += d;
    } else if (R.ActiveLn < 3) {
      R.ZeroY[R.ActiveLn] += d;
    }
    OscRedraw(R, kRedrawScale);
  };
  switch (a) {
    case Action::Outside:
    case Action::None: break;
    case Action::NextBeam:
      // The key follows the button: while BtnActiveLn is hidden there is no beam to switch to from
      // the keyboard.
      if (BtnActiveLn.Visible()) BtnActiveLnClick();
      break;
    case Action::VScaleUp: stepVScale(+1); break;
    case Action::VScaleDown: stepVScale(-1); break;
    case Action::HScaleUp: stepHScale(+1); break;
    case Action::HScaleDown: stepHScale(-1); break;
    case Action::GridSizeUp: BtnGridSizeUpClick(); break;
    case Action::GridSizeDown: BtnGridSizeDnClick(); break;
    case Action::FindSignal: BtnFindSignalClick(); break;
    case Action::ZeroMove: BtnZeroMoveClick(); break;
    case Action::PrevScale: OscPrevScale(R); break;
    // OnClick stays attached here, unlike in Create2, where the box is only brought in line with
    // the loaded setting.
    case Action::ToggleJaggies: CheckBoxDig.SetChecked(!CheckBoxDig.Checked()); break;
    case Action::SaveSettings: SaveScopeSettings(*this, Settings); break;
    case Action::ViewShiftLeft: ShiftViewByCells(+5); break;
    case Action::ViewShiftRight: ShiftViewByCells(-5); break;
    // Pixel rows grow downwards, so moving the lines up by one grid cell takes a negative step.
    case Action::ZeroLinesUp: moveZeroLines(-R.GridCellPixelsSize); break;
    case Action::ZeroLinesDown: moveZeroLines(R.GridCellPixelsSize); break;
    case Action::WheelZeroUp: BtnUpMoveProc(); break;
    case Action::WheelZeroDown: BtnDownMoveProc(); break;
    case Action::WheelShiftLeft: BtnLeftMoveProc(); break;
    case Action::WheelShiftRight: BtnRightMoveProc(); break;
  }
}

// The key is never consumed: the focused control gets it afterwards.
void TMain_Form::FormKeyDown(int vk, kxw::ShiftState shift) {
  DataLock data(this);
  RunInputAction(KeyAction(vk, shift));
}

void TMain_Form::FormMouseWheel(bool down, kxw::ShiftState shift, POINT p, bool& handled) {
  DataLock data(this);
  const InputAction a = WheelAction(down, shift, p);
  // Outside the plot area handled keeps the value it came with. Inside, the wheel is claimed even
  // when the action is None, for example with Alt held.
  if (a == Action::Outside) return;
  handled = true;
  RunInputAction(a);
}

// ---------------------------------------------------------------------------
// Trace area: the engine tells press, drag and release apart by the buttons
// in the shift state.
// ---------------------------------------------------------------------------

void TMain_Form::OscPaintBoxMouseDown(kxw::MouseButton, kxw::ShiftState shift, int x, int y) {
  DataLock data(this);
  Form.SetFocus();
  OscMouse(FOsc, x, y, ToOscShift(shift));
}

void TMain_Form::OscPaintBoxMouseMove(kxw::ShiftState shift, int x, int y) {
  DataLock data(this);
  // Moves are dropped while the engine is busy, which lasts at least until TimerOscStartTimer
  // clears the flag. Presses and releases go through regardless, so the engine does not miss the
  // start or end of a drag.
  if (!FOsc.Busy) OscMouse(FOsc, x, y, ToOscShift(shift));
}

void TMain_Form::OscPaintBoxMouseUp(kxw::MouseButton button, kxw::ShiftState shift, int x, int y) {
  // A middle release switches the active beam first, so the engine handles the release with the
  // new beam already chosen.
  if (button == kxw::MouseButton::Middle) BtnActiveLnClick();
  DataLock data(this);
  OscMouse(FOsc, x, y, ToOscShift(shift));
}

// ---------------------------------------------------------------------------
// Ruler
// ---------------------------------------------------------------------------

void TMain_Form::OscVertScaleDblClick() {
  const TOscilloscope& R = FOsc;
  // Switching needs a second or third beam: when neither was created, or neither is shown, the
  // double click does nothing.
  if (!((R.CreateSecondBeam || R.CreateThirdBeam) && (R.ShowSecondBeam || R.ShowThirdBeam))) return;
  DataLock data(this);
  BtnActiveLnClick();
}

// A press only ever sets flags; the release clears them.
void TMain_Form::OscVertScaleMouseDown(kxw::MouseButton, kxw::ShiftState shift, int, int y) {
  DataLock data(this);
  if (Holds(shift, kxw::kLeftButton)) FRulerDragLeft = true;
  if (Holds(shift, kxw::kRightButton)) FRulerDragRight = true;
  // The row of the press is the base from which OscVertScaleMouseMove measures. A second button
  // pressed during a drag restarts the measure.
  FRulerDragY = y;
}

void TMain_Form::OscVertScaleMouseUp(kxw::MouseButton button, kxw::ShiftState shift, int, int) {
  if (button == kxw::MouseButton::Middle) BtnActiveLnClick();
  DataLock data(this);
  // The shift state tells which buttons are still down, so letting go of one button leaves the
  // other's drag flag set.
  if (!Holds(shift, kxw::kLeftButton)) FRulerDragLeft = false;
  if (!Holds(shift, kxw::kRightButton)) FRulerDragRight = false;
}

// One step per move of at least a grid cell, however far the pointer went;
// the measure restarts from where it is now.
void TMain_Form::OscVertScaleMouseMove(kxw::ShiftState shift, int, int y) {
  DataLock data(this);
  // The handler is off while a step runs, so a move event raised by the controls changed below
  // cannot start a second step inside the first.
  kxw::DetachScope<decltype(OscVertScale.OnMouseMove)> detached(OscVertScale.OnMouseMove);
  const int32_t d = y - FRulerDragY;
  // Returning here leaves the base alone, so slow moves add up. With a cell of 20 and a press at
  // row 100, row 110 does nothing; row 125 makes one step and becomes the new base.
  if (std::abs(d) < FOsc.GridCellPixelsSize) return;
  const bool left = Holds(shift, kxw::kLeftButton), right = Holds(shift, kxw::kRightButton);
  // The flag proves that the press began on the ruler, and the bit that the button is still down.
  // With both buttons held neither drag acts.
  if (FRulerDragLeft && left && !right) {
    if (d <= 0) BtnUpMoveClick(); else BtnDownMoveClick();
  }
  if (FRulerDragRight && right && !left) {
    // Dragging up raises the scale position and dragging down lowers it. At the end of the range
    // the click handler is not run, unlike with the keys.
    const int32_t p = UpDownVScale.Position() + (d <= 0 ? 1 : -1);
    if (p >= UpDownVScale.Min() && p <= UpDownVScale.Max()) {
      UpDownVScale.SetPosition(p);
      UpDownVScaleClick();
    }
  }
  // Runs even when no drag was active, so the base follows the pointer in steps of a cell or more.
  FRulerDragY = y;
}
