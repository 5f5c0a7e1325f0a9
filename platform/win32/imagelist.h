// The window's 39 glyphs of 16 x 16 pixels, drawn in code.
//
// Contents:
//   Glyph       indices of the glyphs with a fixed role
//   ImageList   the glyphs; draws one, normal or greyed, on any DC
#pragma once

#include "platform/win32/win.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kxw {

// Glyphs the window refers to by role.
enum Glyph : int {
  kGlyphArrowUp = 0,
  kGlyphArrowDown = 1,
  kGlyphArrowLeft = 2,
  kGlyphArrowRight = 3,
  kGlyphSave = 4,          // save the selection to a file
  kGlyphOpenFolder = 5,
  kGlyphFindSignal = 6,    // a pulse under a magnifier
  kGlyphPrevScale = 7,     // a bent arrow back
  kGlyphMenu = 8,          // a small list
  kGlyphExit = 10,         // door with an arrow
  kGlyphReadFile = 14,     // a page with an arrow into it
  kGlyphQuestion = 21,     // question mark
  kGlyphCopy = 27,         // two pages
  kGlyphHints = 29,        // speech bubble
  kGlyphTriggerOff = 31,   // red cross
  kGlyphTriggerRise = 33,  // red rising step with an up arrow on its riser
  kGlyphTriggerFall = 35,  // red falling step with a down arrow on its riser
  kGlyphSaveSettings = 37, // disk with a gear-like wheel
};

class ImageList {
 public:
  static constexpr int kCount = 39;
  static constexpr int kSize = 16;

  ImageList();  // draws all glyphs (needs only GDI, no window)

  int Count() const { return kCount; }
  // Draws glyph `index` with its top-left at (x, y); transparent pixels keep
  // what is there. Disabled glyphs are drawn as a grey silhouette. An index
  // out of range draws nothing.
  void Draw(HDC dc, int index, int x, int y, bool enabled = true) const;
  // A bitmap of the glyph on a solid background (for menus); caller owns it.
  HBITMAP CreateBitmap(int index, COLORREF background) const;
  // The glyph's pixel at (x, y) as 0x00BBGGRR, or -1 when transparent.
  int32_t Pixel(int index, int x, int y) const;
  // Whether the glyph has any opaque pixel (every glyph has).
  bool HasPicture(int index) const;

 private:
  // 0xFFFFFFFF marks a transparent pixel.
  using Pixels = std::array<uint32_t, kSize * kSize>;
  std::vector<Pixels> glyphs_;
};

}  // namespace kxw
