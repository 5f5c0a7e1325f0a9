// Font descriptions and font creation with substitutes for faces the system
// lacks (Wine has no "MS Sans Serif", "Arial" or "Courier").
//
// Contents:
//   FontDesc          face, height, style bits, colour, pitch
//   CreateFontFor     an owned HFONT for a description
//   HeightFromPoints  point size to the negative pixel height GDI expects
#pragma once

#include "platform/win32/win.h"

#include <cstdint>
#include <string>

#include "platform/ports.h"
#include "platform/win32/gdi.h"

namespace kxw {

struct FontDesc {
  std::string name = "MS Sans Serif";
  // GDI convention: negative is the character height in pixels, positive the
  // cell height.
  int32_t height = -11;
  uint8_t style = 0;          // kFontBold | kFontItalic (ports.h)
  TColor color = 0;           // text colour; not part of the HFONT
  bool fixedPitch = false;    // digits and blanks share one width
};

// Negative pixel height of a point size on the screen.
int32_t HeightFromPoints(int32_t points);

// Creates the font. When the face is not installed a substitute from a small
// table is used; when fixed pitch is asked for and the result is proportional,
// a monospaced face is taken instead. Never returns null while GDI works.
OwnedFont CreateFontFor(const FontDesc& d);

// The face GDI actually chose for a font (for tests and diagnostics).
std::string ActualFace(HFONT font);

}  // namespace kxw
