// Mouse over the trace area, readout, signal finding and clipboard.
//
//   TShiftState          buttons and modifier keys of a mouse event
//   OscMouse             one press, move or release: readout, zoom drag, selection drag
//   OscDrawZoomRect      draw ZoomRect once with the XOR pen
//   OscNextReadoutBeam   the readout shows the next shown beam
//   OscFindSignal        move a zero line so that the last sample lies mid-screen
//   OscCopyToClipboard   the selected samples as text to the clipboard
//   OscSelectionLine     one selected sample as a line of the clipboard text
//                        or of the selection file
//   OscHexStr            a value as "$" and 8 hexadecimal digits (32-bit pattern)
#pragma once

#include <cstdint>
#include <string>

#include "engine/osc_state.h"

// Buttons and modifier keys as the window system reports them with a mouse
// event (a press includes the pressed button, a release no longer does).
using TShiftState = uint8_t;
enum : uint8_t {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64,
};

void OscMouse(TOscilloscope& R, int32_t X, int32_t Y, TShiftState Shift);
void OscDrawZoomRect(TOscilloscope& R);
void OscNextReadoutBeam(TOscilloscope& R);
void OscFindSignal(TOscilloscope& R);
void OscCopyToClipboard(TOscilloscope& R);

// The clipboard keeps the "$" of the hexadecimal form; the selection file
// drops every leading character of a value below "+" (so also that "$").
enum class TSelectionForm { Clipboard, File };
// The line of the sample at ring position p, without a line end: beam 0's
// text; a TAB and beam 1's when beam 1 or 2 is shown; a TAB and beam 2's when
// beam 2 is shown. A value is its OscHexStr text while ShowOscHexVal is set,
// else fixed point with 10 decimals.
std::string OscSelectionLine(TOscilloscope& R, int32_t p, TSelectionForm form);
std::string OscHexStr(double V);

// The readout's decimal text: 8 decimals, a blank before a value that does
// not start with a minus sign.
size_t OscReadoutDecimal(char* out, size_t cap, double v);

// Copying stops above this many samples.
constexpr int32_t kClipboardMaxSamples = 2048;
