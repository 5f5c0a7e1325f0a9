// The scope window's form description as data: every control with its kind,
// parent, design bounds, anchors, texts, font and initial state. The window
// builds its controls from this table; tests compare the built window with it.
#pragma once

#include <cstdint>

#include "platform/ports.h"

// Controls in the order of their window-procedure wrappers (1..32).
enum ControlId : int32_t {
  kNoControl = 0,
  kPanel1 = 1, kPanel2, kUpDownVScale, kUpDownHScale, kBtnZeroMove, kSpnButGridSize,
  kSpnButVertMov, kBtnFindSignal, kSpnButLM, kBtnOldScale, kSpnButRM, kBtnActiveLn,
  kLabel3, kEditVol, kChkHex, kCheckBoxDig, kBtnTrg, kBtnTrgBm, kCheckManStart,
  kChckAutoSweep, kEditWait, kBtnWait, kBtnMenu, kBtnShowPanel, kBtnTest, kBtnRd,
  kBtnPause, kOscPaintBox, kOscVertScale, kLabelHG, kMemoClipBrd, kBtnConnect,
  kControlCount = kBtnConnect
};

enum class ControlKind {
  Panel, PaintBox, Image, Label, UpDownVert, UpDownHorz, BitmapButton, SpinButton,
  CheckBox, Edit, Memo
};

enum Anchors : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8,
                         akLeftTop = akLeft | akTop, akAll = 15 };

// Colours of the form (0x00BBGGRR).
constexpr TColor clBlack = 0x000000, clRed = 0x0000FF, clLime = 0x00FF00,
                 clGreen = 0x008000, clGray = 0x808080, clBtnFace = 0xF0F0F0;
constexpr TColor kDefaultColor = 0xFFFFFFFFu;   // "as the parent/system gives it"

struct FontSpec {
  const char* name;    // null: inherit the parent's font
  int32_t height;      // negative: character height in pixels
  bool bold;
  TColor color;
  bool fixedPitch;
};

struct ControlSpec {
  ControlId id;
  const char* name;
  ControlKind kind;
  ControlId parent;    // kNoControl: the window itself
  int32_t left, top, width, height;
  uint8_t anchors;
  const char* caption; // null: none
  const char* hint;    // null: none
  FontSpec font;
  bool visible;
  bool enabled;
  TColor color;        // background, kDefaultColor for the default
};

// The order in which the control wrappers are installed: by entry, except
// that BtnConnect comes before MemoClipBrd.
constexpr ControlId kWrapOrder[kControlCount] = {
    kPanel1,        kPanel2,       kUpDownVScale, kUpDownHScale, kBtnZeroMove,   kSpnButGridSize,
    kSpnButVertMov, kBtnFindSignal, kSpnButLM,    kBtnOldScale,  kSpnButRM,      kBtnActiveLn,
    kLabel3,        kEditVol,      kChkHex,       kCheckBoxDig,  kBtnTrg,        kBtnTrgBm,
    kCheckManStart, kChckAutoSweep, kEditWait,    kBtnWait,      kBtnMenu,       kBtnShowPanel,
    kBtnTest,       kBtnRd,        kBtnPause,     kOscPaintBox,  kOscVertScale,  kLabelHG,
    kBtnConnect,    kMemoClipBrd};

// The 32 controls, indexed by ControlId - 1.
extern const ControlSpec kControls[kControlCount];
inline const ControlSpec& ControlSpecOf(ControlId id) { return kControls[id - 1]; }

// The window itself.
struct FormSpec {
  const char* caption;
  int32_t left, top, clientWidth, clientHeight;
  int32_t minWidth, minHeight, maxWidth, maxHeight;
  FontSpec font;
};
extern const FormSpec kFormSpec;

// Popup menu items, in order.
enum MenuItemId : int32_t {
  kCopyItem, kSaveselectedItem, kFileItem, kTrgItem, kHintsItem, kStayTopItem,
  kPopSaveSet, kPopHelp, kN2, kPopExit, kMenuItemCount
};
struct MenuItemSpec {
  MenuItemId id;
  const char* name;
  const char* caption;  // "-" is a separator
  int32_t image;        // -1: none
  bool enabled;
  bool visible;
};
extern const MenuItemSpec kMenuItems[kMenuItemCount];

// Timers with their design intervals in milliseconds.
enum TimerId : int32_t { kTimerOscStart, kTimerEdVl, kTimerWE, kTimer1, kTimer2Buf, kTimerCount };
struct TimerSpec { TimerId id; const char* name; uint32_t interval; };
extern const TimerSpec kTimers[kTimerCount];

// Images of the image list the window uses by index.
constexpr int32_t kImageCount = 39;
constexpr int32_t kGlyphTriggerOff = 31, kGlyphTriggerRising = 33, kGlyphTriggerFalling = 35;
// The glyph of the trigger button for an edge (1 rising, -1 falling, 0 off).
constexpr int32_t TriggerEdgeGlyph(int8_t edge) {
  return edge == 0 ? kGlyphTriggerOff : edge > 0 ? kGlyphTriggerRising : kGlyphTriggerFalling;
}
