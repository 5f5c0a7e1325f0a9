// Process-wide pieces of the Win32 layer: the module handle, one-time
// initialisation of the common controls and window classes, and the
// registration of our own window classes.
#pragma once

#include "platform/win32/win.h"

#include <cstdint>
#include <string>

namespace kxw {

// The module (DLL or program) that holds this layer's code.
HINSTANCE ModuleHandle();

// The title of message boxes: the program's file name without its extension,
// as a person sees it in the task list.
std::string ApplicationTitle();

// The primary screen's size in pixels.
int32_t ScreenWidth();
int32_t ScreenHeight();

// Loads the common controls (up-down, tooltips). Safe to call repeatedly
// and from any thread.
void InitCommonControlsOnce();

// Registers a window class of this layer once; returns the class name.
// Thread-safe. `name` must be a string literal (it is kept).
const char* RegisterLayerClass(const char* name, WNDPROC proc, UINT style,
                               HBRUSH background = nullptr, HCURSOR cursor = nullptr);

}  // namespace kxw
