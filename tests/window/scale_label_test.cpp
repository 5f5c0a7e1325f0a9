// The horizontal-scale label in the ruler's font: its size and the text it
// draws, at the ruler font sizes and styles the settings allow.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/fonts.h"
#include "tests/window/scope_fixture.h"

namespace {

// A text colour nothing else in the ruler uses, so its pixels are the label's.
constexpr COLORREF kInk = 0xFFFF00;

// The box of pixels of exactly `ink` in the w x h area at the top left of
// `src`; empty when there are none.
RECT InkBox(HDC src, int w, int h, COLORREF ink) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  kxw::OwnedBitmap dib(CreateDIBSection(src, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  HDC mem = CreateCompatibleDC(src);
  RECT box{w, h, 0, 0};
  {
    kxw::SelectScope sel(mem, dib.Get());
    BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    const uint32_t want = (GetRValue(ink) << 16) | (GetGValue(ink) << 8) | GetBValue(ink);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((px[y * w + x] & 0xFFFFFF) == want) {
          if (x < box.left) box.left = x;
          if (y < box.top) box.top = y;
          if (x + 1 > box.right) box.right = x + 1;
          if (y + 1 > box.bottom) box.bottom = y + 1;
        }
  }
  DeleteDC(mem);
  if (box.right == 0) box = RECT{0, 0, 0, 0};
  return box;
}

struct Drawn {
  SIZE extent;  // the text's extent in the font
  RECT ink;     // the pixels it colours, drawn at the top left of an open area
};

// `text` in `font` as it looks with nothing to cut or narrow it.
Drawn Unbounded(HFONT font, const std::string& text) {
  kxw::MemoryDC mem(nullptr, 400, 100);
  SelectObject(mem.dc(), GetStockObject(BLACK_BRUSH));
  PatBlt(mem.dc(), 0, 0, 400, 100, PATCOPY);
  Drawn d{};
  kxw::SelectScope sel(mem.dc(), font);
  GetTextExtentPoint32A(mem.dc(), text.c_str(), static_cast<int>(text.size()), &d.extent);
  SetBkMode(mem.dc(), TRANSPARENT);
  SetTextColor(mem.dc(), kInk);
  TextOutA(mem.dc(), 0, 0, text.c_str(), static_cast<int>(text.size()));
  d.ink = InkBox(mem.dc(), 400, 100, kInk);
  return d;
}

}  // namespace

using ScaleLabel = ScopeTest;

// The label takes the size its widest caption needs in the ruler's font, at
// its place over the ruler, and draws that caption whole and unnarrowed.
TEST_F(ScaleLabel, FitsItsWidestCaptionInTheRulersFont) {
  const struct { int points; bool bold, italic; } cases[] = {
      {8, false, false}, {12, true, false}, {18, false, false}, {6, false, true}, {18, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
    const int32_t k = Create("ScopeInputDumpSize=0\r\nOscBackColor=00000000\r\nOscHorScaleColor=00FFFF00\r\n"
                             "OscVrulFontSize=" + std::to_string(c.points) +
                             "\r\nOscVrulFontStyleBold=" + (c.bold ? "1" : "0") +
                             "\r\nOscVrulFontStyleItalic=" + (c.italic ? "1" : "0") + "\r\n");
    ASSERT_GT(k, 0);
    ASSERT_EQ(ScopeShow(k), k);
    ASSERT_EQ(ScopeSetCellSampleSize(k, 20000), k);
    Pump();
    TMain_Form& f = Form(k);
    kxw::Label& l = f.LabelHG;
    ASSERT_EQ(l.Caption(), " Hor.=20000");
    LOGFONTA lf{};
    ASSERT_NE(GetObjectA(l.FontHandle(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, kxw::HeightFromPoints(c.points));
    EXPECT_EQ(lf.lfWeight >= FW_BOLD, c.bold);
    EXPECT_EQ(lf.lfItalic != 0, c.italic);

    const Drawn want = Unbounded(l.FontHandle(), l.Caption());
    EXPECT_EQ(GetParent(l.Handle()), f.Panel1.Handle());
    EXPECT_EQ(l.Left(), 4);
    EXPECT_EQ(l.Top(), 4);
    EXPECT_GE(l.ClientWidth(), want.extent.cx);
    EXPECT_GE(l.ClientHeight(), want.extent.cy);

    RedrawWindow(f.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    kxw::WindowDC dc(l.Handle());
    const RECT drawn = InkBox(dc.dc(), l.ClientWidth(), l.ClientHeight(), kInk);
    EXPECT_EQ(drawn.left, want.ink.left);
    EXPECT_EQ(drawn.top, want.ink.top);
    EXPECT_EQ(drawn.right, want.ink.right) << "drawn " << drawn.right - drawn.left << " px wide, whole "
                                           << want.ink.right - want.ink.left << ", label " << l.ClientWidth();
    EXPECT_EQ(drawn.bottom, want.ink.bottom) << "label " << l.ClientHeight() << " rows";
    ScopeDestroy(k);
    Pump(30);
  }
}
