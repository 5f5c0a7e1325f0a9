/*
 * Draws the glyphs with plain GDI calls once, in the ImageList constructor, and keeps them as
 * pixel arrays. Each glyph is painted by its kGlyphs entry onto a shared 32-bit bitmap filled with
 * a key colour, then copied to glyphs_, where the key colour becomes the transparent marker. Draw,
 * Pixel, HasPicture and CreateBitmap work from those arrays afterwards. The position in kGlyphs is
 * the glyph's index, so reordering entries breaks the Glyph constants.
 */
#include "platform/win32/imagelist.h"

#include <initializer_list>

#include "platform/win32/gdi.h"

namespace kxw {
namespace {

// The top byte is set, which a COLORREF made by RGB never has, so even white (0x00FFFFFF) cannot
// be mistaken for it.
constexpr uint32_t kClear = 0xFFFFFFFF;
// A pixel of exactly this colour ends up transparent, so a glyph cannot use it as a visible
// colour.
constexpr COLORREF kKey = RGB(255, 0, 255);  // background while drawing

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 150, 0);
constexpr COLORREF kBlue = RGB(0, 70, 200);
constexpr COLORREF kYellow = RGB(240, 200, 40);
constexpr COLORREF kGrey = RGB(110, 110, 110);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBrown = RGB(140, 80, 30);

// Small drawing helpers on the 16 x 16 glyph DC. Lines include both ends.
class Painter {
 public:
  // The DC is borrowed: the caller keeps it alive and deletes it.
  explicit Painter(HDC dc) : dc_(dc) {}

  void Line(int x0, int y0, int x1, int y1, COLORREF c, int width = 1) {
    OwnedPen p(CreatePen(PS_SOLID, width, c));
    // Declared after the pen, so it is destroyed first and the pen is out of the DC before being
    // deleted. The other helpers rely on the same order.
    SelectScope s(dc_, p.Get());
    MoveToEx(dc_, x0, y0, nullptr);
    LineTo(dc_, x1, y1);
    // LineTo stops short of its end point, so a thin line needs this last pixel set by hand.
    if (width <= 1) SetPixel(dc_, x1, y1, c);  // wide pens' round ends cover it
  }
  void Lines(std::initializer_list<POINT> pts, COLORREF c, int width = 1) {
    // Joins each point to the one before it; fewer than two points draw nothing.
    const POINT* prev = nullptr;
    for (const POINT& p : pts) {
      if (prev) Line(prev->x, prev->y, p.x, p.y, c, width);
      prev = &p;
    }
  }
  void Fill(int l, int t, int r, int b, COLORREF c) {  // r, b inclusive
    OwnedBrush br(CreateSolidBrush(c));
    // FillRect leaves out the right and bottom edges, hence the + 1. Fill(7, 5, 7, 10) paints one
    // column of six pixels.
    RECT rc{l, t, r + 1, b + 1};
    FillRect(dc_, &rc, br.Get());
  }
  void Frame(int l, int t, int r, int b, COLORREF c) {
    // The first corner is repeated at the end because Lines does not close the outline.
    Lines({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, c);
  }
  void Poly(std::initializer_list<POINT> pts, COLORREF c) {
    OwnedBrush br(CreateSolidBrush(c));
    // The pen has the brush's colour, so the outline belongs to the solid shape. Polygon closes
    // the figure itself.
    OwnedPen p(CreatePen(PS_SOLID, 1, c));
    SelectScope sb(dc_, br.Get());
    SelectScope sp(dc_, p.Get());
    Polygon(dc_, pts.begin(), static_cast<int>(pts.size()));
  }
  void Disc(int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
    OwnedBrush br(CreateSolidBrush(fill));
    OwnedPen p(CreatePen(PS_SOLID, 1, edge));
    SelectScope sb(dc_, br.Get());
    SelectScope sp(dc_, p.Get());
    // Ellipse also leaves out the right and bottom edges of its box, so + 1 makes r and b
    // inclusive.
    Ellipse(dc_, l, t, r + 1, b + 1);
  }
  void Char(const char* text, COLORREF c, int height, int x, int y) {
    // Antialiasing is off because blended edge pixels would be mixed with the key colour, fail the
    // exact comparison and stay as a coloured fringe.
    OwnedFont f(CreateFontA(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans"));
    SelectScope s(dc_, f.Get());
    // Opaque mode would paint a background box behind the letter.
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, c);
    TextOutA(dc_, x, y, text, lstrlenA(text));
  }

  // Shared shapes.
  void ArrowUp(int cx, int top, COLORREF c) {
    // With cx 7 and top 2 the tip is at (7, 2), the base spans columns 2 to 12 on row 7, and the
    // shaft fills columns 6 to 8 down to row 13.
    Poly({{cx, top}, {cx - 5, top + 5}, {cx + 5, top + 5}}, c);
    Fill(cx - 1, top + 5, cx + 1, top + 11, c);
  }
  void ArrowDown(int cx, int bottom, COLORREF c) {
    // The mirror image of ArrowUp: with bottom 13 the base lies on row 8 and the shaft starts on
    // row 2.
    Poly({{cx, bottom}, {cx - 5, bottom - 5}, {cx + 5, bottom - 5}}, c);
    Fill(cx - 1, bottom - 11, cx + 1, bottom - 5, c);
  }
  void Page(int l, int t, int r, int b) {
    Fill(l, t, r, b, kWhite);
    Frame(l, t, r, b, kBlack);
  }
  void Disk(COLORREF body) {
    Fill(1, 1, 14, 14, body);
    Frame(1, 1, 14, 14, kBlack);
    Fill(4, 2, 11, 6, kWhite);
    Fill(4, 10, 11, 14, kGrey);
    Fill(8, 11, 9, 13, kBlack);
  }
  void Cross(COLORREF c) {
    Line(2, 2, 13, 13, c, 3);
    Line(13, 2, 2, 13, c, 3);
  }
  // The trigger edges: a step from one level to the other with an arrow on
  // its riser pointing the way the edge goes.
  void Step(bool rising, COLORREF c) {
    // Rows count downwards, so the low level has the larger number. A rising step runs (1, 13),
    // (7, 13), (7, 2), (14, 2).
    int low = 13, high = 2, riser = 7;
    int from = rising ? low : high, to = rising ? high : low;
    Lines({{1, from}, {riser, from}, {riser, to}, {14, to}}, c, 2);
    // The arrowhead sits midway on the riser, with its tip on row 4 and its base on row 8 when
    // rising.
    if (rising) Poly({{riser, 4}, {riser - 3, 8}, {riser + 3, 8}}, c);
    else Poly({{riser, 11}, {riser - 3, 7}, {riser + 3, 7}}, c);
  }

 private:
  HDC dc_;
};

using Draw = void (*)(Painter&);

// One entry per glyph, in index order.
constexpr Draw kGlyphs[ImageList::kCount] = {
    /* 0 arrow up */ [](Painter& p) { p.ArrowUp(7, 2, kBlack); },
    /* 1 arrow down */ [](Painter& p) { p.ArrowDown(7, 13, kBlack); },
    /* 2 arrow left */
    [](Painter& p) {
      p.Poly({{2, 7}, {7, 2}, {7, 12}}, kBlack);
      p.Fill(7, 6, 13, 8, kBlack);
    },
    /* 3 arrow right */
    [](Painter& p) {
      p.Poly({{13, 7}, {8, 2}, {8, 12}}, kBlack);
      p.Fill(2, 6, 8, 8, kBlack);
    },
    /* 4 save */ [](Painter& p) { p.Disk(kBlue); },
    /* 5 open folder */
    [](Painter& p) {
      p.Fill(1, 4, 6, 5, kYellow);
      p.Fill(1, 5, 14, 13, kYellow);
      // The frame comes last so that the body's fill does not cover it.
      p.Frame(1, 5, 14, 13, kBrown);
    },
    /* 6 find signal */
    [](Painter& p) {
      p.Lines({{0, 12}, {3, 12}, {3, 4}, {6, 4}, {6, 12}, {9, 12}}, kBlue);
      p.Disc(8, 2, 14, 8, kWhite, kBlack);
      p.Line(9, 8, 6, 13, kBlack, 2);
    },
    /* 7 previous scale */
    [](Painter& p) {
      p.Lines({{13, 12}, {13, 6}, {5, 6}}, kBlack, 2);
      p.Poly({{1, 6}, {5, 2}, {5, 10}}, kBlack);
    },
    /* 8 menu */
    [](Painter& p) {
      for (int y : {3, 7, 11}) p.Fill(2, y, 13, y + 1, kBlack);
    },
    /* 9 small cross */ [](Painter& p) { p.Line(4, 4, 11, 11, kBlack, 2); p.Line(11, 4, 4, 11, kBlack, 2); },
    /* 10 exit */
    [](Painter& p) {
      p.Fill(2, 1, 9, 14, kBrown);
      p.Fill(7, 7, 8, 8, kYellow);
      p.Fill(9, 6, 12, 8, kGreen);
      p.Poly({{15, 7}, {12, 3}, {12, 11}}, kGreen);
    },
    /* 11 check */ [](Painter& p) { p.Lines({{2, 8}, {6, 12}, {13, 3}}, kGreen, 2); },
    /* 12 zoom in */
    [](Painter& p) {
      p.Disc(1, 1, 10, 10, kWhite, kBlack);
      p.Line(3, 5, 8, 5, kBlack);
      p.Line(5, 3, 5, 8, kBlack);
      p.Line(9, 9, 14, 14, kBlack, 2);
    },
    /* 13 grid */
    [](Painter& p) {
      // Lines four pixels apart leave three clear pixels between them, giving three cells each
      // way.
      for (int v : {1, 5, 9, 13}) {
        p.Line(v, 1, v, 13, kGrey);
        p.Line(1, v, 13, v, kGrey);
      }
    },
    /* 14 read file */
    [](Painter& p) {
      // The page goes first, so the arrow is drawn over its left edge.
      p.Page(6, 1, 14, 14);
      p.Fill(0, 7, 6, 8, kGreen);
      p.Poly({{10, 7}, {6, 3}, {6, 12}}, kGreen);
    },
    /* 15 play */ [](Painter& p) { p.Poly({{4, 2}, {12, 7}, {4, 13}}, kGreen); },
    /* 16 pause */ [](Painter& p) { p.Fill(3, 2, 6, 13, kBlack); p.Fill(9, 2, 12, 13, kBlack); },
    /* 17 stop */ [](Painter& p) { p.Fill(3, 3, 12, 12, kRed); },
    /* 18 record */ [](Painter& p) { p.Disc(3, 3, 12, 12, kRed, kRed); },
    /* 19 sine */
    [](Painter& p) { p.Lines({{0, 8}, {2, 3}, {4, 2}, {6, 3}, {8, 8}, {10, 12}, {12, 13}, {14, 12}, {15, 9}}, kBlue); },
    /* 20 info */
    [](Painter& p) {
      p.Disc(1, 1, 14, 14, kBlue, kBlue);
      p.Fill(7, 3, 8, 4, kWhite);
      p.Fill(7, 6, 8, 12, kWhite);
    },
    /* 21 question */
    [](Painter& p) {
      p.Disc(1, 1, 14, 14, kBlue, kBlue);
      p.Char("?", kWhite, 12, 4, 1);
    },
    /* 22 warning */
    [](Painter& p) {
      p.Poly({{7, 1}, {0, 14}, {14, 14}}, kYellow);
      p.Fill(7, 5, 7, 10, kBlack);
      p.Fill(7, 12, 7, 13, kBlack);
    },
    /* 23 double up */
    [](Painter& p) {
      p.Poly({{7, 1}, {2, 6}, {12, 6}}, kBlack);
      p.Poly({{7, 8}, {2, 13}, {12, 13}}, kBlack);
    },
    /* 24 double down */
    [](Painter& p) {
      p.Poly({{7, 6}, {2, 1}, {12, 1}}, kBlack);
      p.Poly({{7, 13}, {2, 8}, {12, 8}}, kBlack);
    },
    /* 25 plus */ [](Painter& p) { p.Fill(2, 6, 13, 8, kBlack); p.Fill(6, 2, 8, 13, kBlack); },
    /* 26 minus */ [](Painter& p) { p.Fill(2, 6, 13, 8, kBlack); },
    /* 27 copy */
    [](Painter& p) {
      p.Page(1, 1, 9, 11);
      // Drawn second, this page hides the overlapping corner of the first and appears in front.
      p.Page(6, 4, 14, 14);
      for (int y : {7, 9, 11}) p.Line(8, y, 12, y, kGrey);
    },
    /* 28 paste */
    [](Painter& p) {
      p.Fill(2, 2, 12, 14, kBrown);
      p.Fill(5, 1, 9, 3, kGrey);
      p.Page(6, 6, 14, 14);
    },
    /* 29 hints */
    [](Painter& p) {
      p.Fill(1, 2, 14, 10, kYellow);
      p.Frame(1, 2, 14, 10, kBlack);
      p.Poly({{4, 10}, {4, 14}, {8, 10}}, kBlack);
      for (int y : {5, 7}) p.Line(4, y, 11, y, kBlack);
    },
    /* 30 clock */
    [](Painter& p) {
      p.Disc(1, 1, 14, 14, kWhite, kBlack);
      p.Lines({{7, 3}, {7, 7}, {11, 7}}, kBlack);
    },
    /* 31 trigger off */ [](Painter& p) { p.Cross(kRed); },
    /* 32 free run (grey cross) */ [](Painter& p) { p.Cross(kGrey); },
    /* 33 trigger rise */ [](Painter& p) { p.Step(true, kRed); },
    /* 34 rise (grey) */ [](Painter& p) { p.Step(true, kGrey); },
    /* 35 trigger fall */ [](Painter& p) { p.Step(false, kRed); },
    /* 36 fall (grey) */ [](Painter& p) { p.Step(false, kGrey); },
    /* 37 save settings */
    [](Painter& p) {
      p.Disk(kGreen);
      // The wheel covers the disk's lower right corner, so it must follow the disk.
      p.Disc(9, 8, 15, 14, kYellow, kBlack);
      p.Fill(12, 11, 12, 11, kBlack);
    },
    /* 38 gear */
    [](Painter& p) {
      p.Fill(6, 0, 9, 15, kGrey);
      p.Fill(0, 6, 15, 9, kGrey);
      // The disc covers the middle of the two crossed bars, leaving just their ends showing as
      // teeth.
      p.Disc(2, 2, 13, 13, kGrey, kBlack);
      p.Disc(5, 5, 10, 10, kWhite, kBlack);
    },
};

}  // namespace

ImageList::ImageList() : glyphs_(kCount) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = kSize;
  bi.bmiHeader.biHeight = -kSize;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  OwnedBitmap bmp(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  // On failure every glyph becomes fully transparent: drawing then paints nothing and HasPicture
  // returns false, with no error reported.
  if (!dc || !bmp || !bits) {
    if (dc) DeleteDC(dc);
    for (Pixels& g : glyphs_) g.fill(kClear);
    return;
  }
  {
    // This scope ends before DeleteDC, so the bitmap is deselected by the time its owner deletes
    // it.
    SelectScope sel(dc, bmp.Get());
    for (int i = 0; i < kCount; ++i) {
      OwnedBrush key(CreateSolidBrush(kKey));
      RECT all{0, 0, kSize, kSize};
      // All glyphs share one bitmap, so the previous picture must be wiped first.
      FillRect(dc, &all, key.Get());
      Painter p(dc);
      kGlyphs[i](p);
      // GDI may batch drawing calls; without the flush, reading the bits directly could miss the
      // latest ones.
      GdiFlush();
      // DIB pixels are 0x00RRGGBB; ours are COLORREF 0x00BBGGRR.
      const auto* px = static_cast<const uint32_t*>(bits);
      for (int k = 0; k < kSize * kSize; ++k) {
        // The top byte is unused in this format and is masked off so that the comparison with kKey
        // is exact.
        uint32_t v = px[k] & 0x00FFFFFF;
        // Red and blue change places: kRed is stored as 0x00DC0000 in the bitmap and becomes
        // 0x000000DC here.
        COLORREF c = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        glyphs_[i][k] = c == kKey ? kClear : c;
      }
    }
  }
  DeleteDC(dc);
}

int32_t ImageList::Pixel(int index, int x, int y) const {
  if (index < 0 || index >= kCount || x < 0 || y < 0 || x >= kSize || y >= kSize) return -1;
  // Rows are stored one after another: (3, 2) is element 2 * 16 + 3 = 35.
  uint32_t v = glyphs_[index][y * kSize + x];
  // Colours have a zero top byte, so the cast never gives a negative number and -1 stays
  // unambiguous.
  return v == kClear ? -1 : static_cast<int32_t>(v);
}

bool ImageList::HasPicture(int index) const {
  if (index < 0 || index >= kCount) return false;
  for (uint32_t v : glyphs_[index])
    if (v != kClear) return true;
  return false;
}

void ImageList::Draw(HDC dc, int index, int x, int y, bool enabled) const {
  if (!dc || index < 0 || index >= kCount) return;
  // Few pixels: setting them one by one is cheaper than building masks.
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const Pixels& g = glyphs_[index];
  if (!enabled) {
    // A highlight copy one pixel right and down goes first, and the shadow silhouette then covers
    // most of it, which gives the engraved look. A disabled glyph can therefore touch 17 x 17
    // pixels.
    for (int k = 0; k < kSize * kSize; ++k)
      if (g[k] != kClear) SetPixel(dc, x + k % kSize + 1, y + k / kSize + 1, light);
  }
  for (int k = 0; k < kSize * kSize; ++k) {
    if (g[k] == kClear) continue;
    // The index splits back into column and row: 35 gives column 3, row 2.
    SetPixel(dc, x + k % kSize, y + k / kSize, enabled ? g[k] : shadow);
  }
}

HBITMAP ImageList::CreateBitmap(int index, COLORREF background) const {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would be monochrome too.
  HBITMAP bmp = CreateCompatibleBitmap(screen, kSize, kSize);
  ReleaseDC(nullptr, screen);
  if (dc && bmp) {
    // The scope takes the bitmap out of the DC again, so the caller gets one that can be selected
    // elsewhere or deleted.
    SelectScope sel(dc, bmp);
    OwnedBrush b(CreateSolidBrush(background));
    RECT all{0, 0, kSize, kSize};
    FillRect(dc, &all, b.Get());
    // An index out of range leaves the plain background.
    Draw(dc, index, 0, 0, true);
  }
  if (dc) DeleteDC(dc);
  return bmp;
}

}  // namespace kxw
