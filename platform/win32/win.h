// <windows.h> for this layer and its users. Include it instead of
// <windows.h>: it removes the A/W macros whose names clash with names of
// ours (ICanvas::TextOut, ModalKind::MessageBox). Call the ANSI functions by
// their full names (TextOutA, MessageBoxA).
#pragma once

#include <windows.h>

#undef TextOut
#undef MessageBox
