// Private window messages of the Win32 layer, all in one place so that no two
// parts pick the same number. Everything lives in the WM_APP range, which no
// system control uses.
//
// Layer messages:   WM_APP + 0x100 .. WM_APP + 0x1FF (below)
// Window messages:  WM_APP + 0x200 .. WM_APP + 0x2FF (reserved for window/)
#pragma once

#include "platform/win32/win.h"

namespace kxw {

enum : UINT {
  // A one-shot timer's enabled flag changed on another thread; the owning
  // thread brings SetTimer/KillTimer in line with it.  wParam, lParam: 0.
  WM_KX_TIMER_SYNC = WM_APP + 0x100,
  // A control's state (visible, enabled, caption, focus request) was changed
  // on another thread; its own thread applies the cached values.
  // wParam: the kSync* bits that changed.
  WM_KX_CONTROL_SYNC = WM_APP + 0x101,

  // First message number free for the window layer.
  WM_KX_WINDOW_FIRST = WM_APP + 0x200,
  WM_KX_WINDOW_LAST = WM_APP + 0x2FF,
};

}  // namespace kxw

namespace kxw {

// Messages of the scope window (window/).
enum : UINT {
  // Destroy the scope window now, or as soon as its handlers have returned.
  WM_KX_RELEASE = WM_KX_WINDOW_FIRST,
};

}  // namespace kxw
