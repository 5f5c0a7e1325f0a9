/*
 * Lays down the window as constant tables: the form, its controls, the menu and the timers. A
 * control row names its parent by id and gives its position inside that parent, and parents stand
 * before their children. The rows are in id order starting at 1, which the FormDescription test
 * checks. These are starting values that may be changed later: TimerOscStart has 100 here, while a
 * created scope is expected to have 50. Captions can be more than text, since BtnConnectClick
 * compares BtnConnect's with "Disconnect" to learn the state.
 */
#include "window/form_description.h"

namespace {

// Has a null face and a height of 0, so a row using it carries no font of its own, and code
// reading the table must not take the face for a string. ChkHex uses it inside Panel2, which does
// name a font.
constexpr FontSpec kInherit{nullptr, 0, false, kDefaultColor, false};
// The height is negative as in a Win32 LOGFONT: 11 pixels for the characters themselves, where a
// positive 11 would be the cell height including leading and give smaller letters.
constexpr FontSpec kSans11{"MS Sans Serif", -11, false, kDefaultColor, false};
// Differs from kSans11 in the bold flag alone. The buttons along the bottom use both of these and
// the green one, so a change of face or height in one has to be made in all three to keep them
// alike.
constexpr FontSpec kSans11Bold{"MS Sans Serif", -11, true, kDefaultColor, false};
// The colour here is that of the text. A control's own colour is the last field of its row:
// EditVol has clLime in its font and clBlack there. BtnRd and BtnPause use this font, and both
// start hidden.
constexpr FontSpec kSans11BoldGreen{"MS Sans Serif", -11, true, clGreen, false};

}  // namespace

// 806 x 333 is the client area the rows below are laid out for: Panel1 takes 2 + 802 and leaves 2
// on the right, and the bottom buttons end at 313 + 20 = 333. Changing this size alone alters the
// margins of controls anchored right or bottom: BtnConnect ends at 702 + 87 = 789, 17 short of the
// right edge.
const FormSpec kFormSpec{"   Oscilloscope", 275, 580, 806, 333, 360, 160, 4095, 3071,
                         {"System", -12, true, clBlack, false}};

// clang-format off
const ControlSpec kControls[kControlCount] = {
  // id, name, kind, parent, left, top, width, height, anchors, caption, hint, font, visible, enabled, colour
  {kPanel1, "Panel1", ControlKind::Panel, kNoControl, 2, 3, 802, 307, akAll, nullptr, nullptr, kInherit, true, true, kDefaultColor},
  {kPanel2, "Panel2", ControlKind::Panel, kPanel1, 3, 252, 796, 52, akLeft | akRight | akBottom, nullptr, nullptr, kSans11, true, true, kDefaultColor},
  {kUpDownVScale, "UpDownVScale", ControlKind::UpDownVert, kPanel2, 2, 2, 24, 48, akLeftTop, nullptr, "Vertical scale control", kInherit, true, true, kDefaultColor},
  {kUpDownHScale, "UpDownHScale", ControlKind::UpDownHorz, kPanel2, 26, 2, 48, 24, akLeftTop, nullptr, "Horizontal scale control", kInherit, true, true, kDefaultColor},
  {kBtnZeroMove, "BtnZeroMove", ControlKind::BitmapButton, kPanel2, 26, 26, 48, 24, akLeftTop, "0", "Find zero of vertical scale", {"System", -12, true, clRed, false}, true, true, kDefaultColor},
  {kSpnButGridSize, "SpnButGridSize", ControlKind::SpinButton, kPanel2, 74, 3, 23, 47, akLeftTop, nullptr, "Grid cell size control", kInherit, true, true, kDefaultColor},
  {kSpnButVertMov, "SpnButVertMov", ControlKind::SpinButton, kPanel2, 97, 3, 23, 47, akLeftTop, nullptr, "Vertical offset control", kInherit, true, true, kDefaultColor},
  {kBtnFindSignal, "BtnFindSignal", ControlKind::BitmapButton, kPanel2, 120, 3, 23, 23, akLeftTop, nullptr, "Find last signal", kInherit, true, true, kDefaultColor},
  {kSpnButLM, "SpnButLM", ControlKind::SpinButton, kPanel2, 120, 3, 23, 47, akLeftTop, nullptr, "Left offset control", kInherit, true, true, kDefaultColor},
  {kBtnOldScale, "BtnOldScale", ControlKind::BitmapButton, kPanel2, 143, 3, 23, 23, akLeftTop, nullptr, "Previous scale control", kInherit, true, false, kDefaultColor},
  {kSpnButRM, "SpnButRM", ControlKind::SpinButton, kPanel2, 143, 3, 23, 47, akLeftTop, nullptr, "Right offset control", kInherit, true, true, kDefaultColor},
  {kBtnActiveLn, "BtnActiveLn", ControlKind::BitmapButton, kPanel2, 170, 26, 64, 24, akLeftTop, "Beams", "Switch control to other beam", kSans11Bold, true, true, kDefaultColor},
  {kLabel3, "Label3", ControlKind::Label, kPanel2, 207, 6, 38, 13, akLeftTop, "VALUE:", nullptr, {"MS Sans Serif", -12, false, clGray, false}, true, true, kDefaultColor},
  {kEditVol, "EditVol", ControlKind::Edit, kPanel2, 246, 4, 112, 18, akLeftTop, "", "Dbl.Click to switch view for other beam", {"MS Sans Serif", -12, false, clLime, true}, true, true, clBlack},
  {kChkHex, "ChkHex", ControlKind::CheckBox, kPanel2, 246, 27, 45, 18, akLeftTop, "Hex.", "Hexadecimal view of amplitude value", kInherit, true, true, kDefaultColor},
  {kCheckBoxDig, "CheckBoxDig", ControlKind::CheckBox, kPanel2, 302, 27, 64, 18, akLeftTop, "Jaggies", nullptr, kInherit, true, true, kDefaultColor},
  {kBtnTrg, "BtnTrg", ControlKind::BitmapButton, kPanel2, 381, 4, 65, 20, akLeftTop, "Trigger", "Change trigger mode", kInherit, true, true, kDefaultColor},
  {kBtnTrgBm, "BtnTrgBm", ControlKind::BitmapButton, kPanel2, 528, 4, 65, 20, akLeftTop, "for Beam 0", "Trigger's signal source", kInherit, true, true, kDefaultColor},
  {kCheckManStart, "CheckManStart", ControlKind::CheckBox, kPanel2, 381, 27, 65, 18, akLeftTop, "Manual", nullptr, kInherit, true, false, kDefaultColor},
  {kChckAutoSweep, "ChckAutoSweep", ControlKind::CheckBox, kPanel2, 528, 27, 78, 18, akLeftTop, "Auto sweep", nullptr, kInherit, true, true, kDefaultColor},
  {kEditWait, "EditWait", ControlKind::Edit, kPanel2, 448, 4, 78, 19, akLeftTop, "0", "Trigger level value", {"MS Sans Serif", -12, false, clGreen, false}, true, true, kDefaultColor},
  {kBtnWait, "BtnWait", ControlKind::BitmapButton, kPanel2, 448, 26, 78, 20, akLeftTop, "Wait for next...", nullptr, kInherit, true, false, kDefaultColor},
  {kBtnMenu, "BtnMenu", ControlKind::BitmapButton, kNoControl, 2, 313, 57, 20, akLeft | akBottom, "Menu", nullptr, kSans11, true, false, kDefaultColor},
  {kBtnShowPanel, "BtnShowPanel", ControlKind::BitmapButton, kNoControl, 64, 313, 74, 20, akLeft | akBottom, "Hide panel", nullptr, kSans11, true, true, kDefaultColor},
  {kBtnTest, "BtnTest", ControlKind::BitmapButton, kNoControl, 143, 313, 109, 20, akLeft | akBottom, "Test / Performance", nullptr, kInherit, true, false, kDefaultColor},
  {kBtnRd, "BtnRd", ControlKind::BitmapButton, kNoControl, 570, 313, 120, 20, akRight | akBottom, "Start read from file", nullptr, kSans11BoldGreen, false, false, kDefaultColor},
  {kBtnPause, "BtnPause", ControlKind::BitmapButton, kNoControl, 462, 313, 98, 20, akRight | akBottom, "Pause", nullptr, kSans11BoldGreen, false, true, kDefaultColor},
  {kOscPaintBox, "OscPaintBox", ControlKind::PaintBox, kPanel1, 10, 3, 788, 246, akAll, nullptr, nullptr, kInherit, true, true, clBlack},
  {kOscVertScale, "OscVertScale", ControlKind::Image, kPanel1, 3, 3, 240, 2048, akLeftTop, nullptr, "", kInherit, true, true, kDefaultColor},
  {kLabelHG, "LabelHG", ControlKind::Label, kPanel1, 4, 4, 7, 15, akLeftTop, "X", "Horizontal scale size", {"Arial", -12, false, 33023, false}, true, true, kDefaultColor},
  {kMemoClipBrd, "MemoClipBrd", ControlKind::Memo, kNoControl, 257, 314, 87, 17, akLeft | akBottom, "", nullptr, {"Courier", -13, true, kDefaultColor, true}, false, false, kDefaultColor},
  {kBtnConnect, "BtnConnect", ControlKind::BitmapButton, kNoControl, 702, 313, 87, 20, akRight | akBottom, "Disconnect", nullptr, kSans11Bold, true, true, kDefaultColor},
};

// The length is fixed by kMenuItemCount: a row too many does not compile, but a row too few leaves
// an empty entry at the end without an error. The same holds for kControls and kTimers. The row
// captioned "-" is a separator, yet it takes an id and a place in the count like a command.
const MenuItemSpec kMenuItems[kMenuItemCount] = {
  {kCopyItem, "CopyItem", "Copy", 27, true, true},
  {kSaveselectedItem, "SaveselectedItem", "Save selected content to file...", 4, false, true},
  {kFileItem, "FileItem", "Select file for reading...", 14, true, true},
  {kTrgItem, "TrgItem", "Show trigger controls on the panel", 33, true, true},
  {kHintsItem, "HintsItem", "Show hints", 29, true, true},
  {kStayTopItem, "StayTopItem", "Stay on top", -1, true, true},
  {kPopSaveSet, "PopSaveSet", "Save adjustment (Ctrl-Alt-S)", 37, true, true},
  {kPopHelp, "PopHelp", "Questions?", 21, true, true},
  {kN2, "N2", "-", -1, true, false},
  {kPopExit, "PopExit", "Exit", 10, true, false},
};
// clang-format on

const TimerSpec kTimers[kTimerCount] = {
    {kTimerOscStart, "TimerOscStart", 100}, {kTimerEdVl, "TimerEdVl", 100},
    {kTimerWE, "TimerWE", 200},             {kTimer1, "Timer1", 100},
    {kTimer2Buf, "Timer2Buf", 200},
};
