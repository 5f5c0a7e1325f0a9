// Our line drawer against GDI's Polyline: each polyline of a table is drawn
// by both on bitmaps of the same format, which must then agree pixel for
// pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/canvas.h"
#include "platform/win32/dib.h"
#include "platform/win32/raster.h"

using namespace kxw;

namespace {

// (30,23) is the exact middle of this size. A ring of radius 30 around it fits from x 0 to 60 but
// runs from y -7 to 53, so it is clipped above and below.
constexpr int kW = 61, kH = 47;

struct Case {
  std::string name;
  std::vector<TPoint> pts;
  int32_t width;   // pen width
  int32_t rop;
  TColor color;
};

// A background that is not one colour, so XOR and misplaced pixels show.
void Backdrop(DibSurface& s) {
  PixelView v = s.Pixels();
  // The mask is applied after the multiplication and drops the carry out of the third byte. For x
  // 1, y 0 the value is 37, hex 25, and the pixel 0x254A6F. No pixel comes out white: the low byte
  // is 0xFF only for the value 85, whose middle byte is 0xAA. BoundsCoverEveryChangedPixel relies
  // on that when it looks for white.
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) v.bits[y * v.stride + x] = ((x * 37 + y * 11) & 0xFF) * 0x010203u & 0xFFFFFF;
}

void GdiPolyline(DibSurface& s, const Case& c) {
  HDC dc = s.AcquireDC();
  HPEN pen = CreatePen(PS_SOLID, c.width, c.color);
  HGDIOBJ old = SelectObject(dc, pen);
  // The rop goes to SetROP2 unconverted and the points are cast to POINT, so the kRop constants
  // must keep GDI's values and TPoint the layout of POINT.
  int oldRop = SetROP2(dc, c.rop);
  ::Polyline(dc, reinterpret_cast<const POINT*>(c.pts.data()), static_cast<int>(c.pts.size()));
  SetROP2(dc, oldRop);
  // GDI does not delete a pen that is still selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
  // GDI batches its drawing; Differences reads the bits directly and could otherwise look before
  // the line is in.
  GdiFlush();
}

void OurPolyline(DibSurface& s, const Case& c) {
  // The pen width is not passed on: widths 0 and 1 must both come out as the one line drawn here.
  RasterPolyline(s.Pixels(), c.pts.data(), static_cast<int32_t>(c.pts.size()), PixelOf(c.color),
                 c.rop == kRopXorPen);
}

// "" when the bitmaps agree, else where they differ.
std::string Differences(const DibSurface& a, const DibSurface& b) {
  PixelView va = a.Pixels(), vb = b.Pixels();
  std::ostringstream out;
  int n = 0;
  for (int y = 0; y < va.height; ++y)
    for (int x = 0; x < va.width; ++x) {
      // Only the 24 colour bits count. Width and height are taken from a alone, so both bitmaps
      // must have the same size, as SetUp gives them.
      uint32_t pa = va.bits[y * va.stride + x] & 0xFFFFFF, pb = vb.bits[y * vb.stride + x] & 0xFFFFFF;
      // n counts every differing pixel, but only the first eight are written out: with 12
      // differences the text lists 8 and ends in 12.
      if (pa != pb && n++ < 8) out << " (" << x << "," << y << ") ours " << std::hex << pa << " gdi " << pb << std::dec;
    }
  if (n) out << " -- " << n << " pixels differ";
  return out.str();
}

std::vector<Case> Table() {
  std::vector<Case> t;
  auto add = [&t](std::string name, std::vector<TPoint> pts) {
    for (int32_t w : {0, 1})
      for (int32_t rop : {kRopCopyPen, kRopXorPen})
        t.push_back({name + " w" + std::to_string(w) + (rop == kRopXorPen ? " xor" : " copy"), pts, w, rop,
                     rop == kRopXorPen ? 0xA0A0A0u : 0x00FF00u});
  };
  // Every direction: from the middle to each point of a ring, and back.
  const TPoint mid{30, 23};
  // Both directions are needed because the end point is not drawn and ties in rounding may fall
  // differently.
  for (int r : {1, 2, 5, 12, 21, 30})
    for (int i = -r; i <= r; ++i)
      for (TPoint p : {TPoint{mid.X + i, mid.Y - r}, TPoint{mid.X + i, mid.Y + r}, TPoint{mid.X - r, mid.Y + i},
                       TPoint{mid.X + r, mid.Y + i}}) {
        add("out r" + std::to_string(r) + " to " + std::to_string(p.X) + "," + std::to_string(p.Y), {mid, p});
        add("in r" + std::to_string(r) + " from " + std::to_string(p.X) + "," + std::to_string(p.Y), {p, mid});
      }
  add("flat", {{3, 5}, {50, 5}});
  add("flat left", {{50, 6}, {3, 6}});
  add("steep", {{7, 2}, {9, 44}});
  add("steep up", {{9, 44}, {7, 2}});
  // GDI leaves out a line's end point, so only (10,10) is lit.
  add("single pixel", {{10, 10}, {11, 10}});
  add("single pixel up", {{10, 10}, {10, 9}});
  add("zero length", {{10, 10}, {10, 10}});
  add("one point", {{12, 12}});
  add("repeated points", {{5, 5}, {5, 5}, {9, 5}, {9, 5}, {9, 9}});
  add("trace with jaggies", {{4, 20}, {4, 25}, {6, 25}, {6, 18}, {8, 18}, {8, 30}, {10, 30}});
  // The legs retrace column 20, so under XOR a pixel's final value depends on how often it was
  // passed.
  add("dense column", {{20, 10}, {20, 40}, {20, 12}, {20, 38}, {21, 15}, {21, 30}});
  // Clipped at every edge, near and far, both ways.
  add("left edge", {{-7, 3}, {20, 17}});
  add("left edge back", {{20, 17}, {-7, 3}});
  add("right edge", {{40, 40}, {kW + 9, 1}});
  add("right edge back", {{kW + 9, 1}, {40, 40}});
  add("top edge", {{5, -13}, {19, 30}});
  add("top edge back", {{19, 30}, {5, -13}});
  add("bottom edge", {{50, 9}, {33, kH + 20}});
  add("bottom edge back", {{33, kH + 20}, {50, 9}});
  add("corner to corner through", {{-5, -4}, {kW + 6, kH + 3}});
  // The first leg reaches column 26 halfway, at y 0. The visible part must follow the slope of the
  // whole 64000-row line, not one worked out anew from rounded clip points.
  add("far off above and below", {{25, -32000}, {27, 32000}, {29, -32000}});
  add("far off left and right", {{-32000, 20}, {32000, 22}});
  add("outside entirely", {{-10, -10}, {-3, 60}, {70, 60}});
  add("grid zig-zag", {{4, -2}, {4, kH + 42}, {44, kH + 42}, {44, -2}, {-2, -2}, {-2, 3}, {kW + 42, 3},
                       {kW + 42, 43}, {-2, 43}});
  add("along the last row and column", {{0, kH - 1}, {kW - 1, kH - 1}, {kW - 1, 0}});
  // Random polylines, partly outside.
  uint32_t seed = 2024;
  // The fixed seed makes each call of Table return the same polylines. Both limits are included:
  // rnd(2, 12) takes the remainder by 11 and adds 2.
  auto rnd = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int k = 0; k < 40; ++k) {
    std::vector<TPoint> pts;
    const int n = rnd(2, 12);
    for (int i = 0; i < n; ++i) pts.push_back({rnd(-15, kW + 15), rnd(-15, kH + 15)});
    add("random " + std::to_string(k), pts);
  }
  return t;
}

class Raster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ours.Resize(kW, kH, 0));
    ASSERT_TRUE(gdi.Resize(kW, kH, 0));
  }
  DibSurface ours, gdi;
};

}  // namespace

TEST_F(Raster, SameCoordinateRangeAsTheTracesNeed) {
  const TPoint inside[] = {{-32000, 32000}, {5124, -32000}};
  EXPECT_TRUE(RasterHandles(inside, 2));
  const TPoint beyond[] = {{0, 0}, {0, 1 << 25}};
  EXPECT_FALSE(RasterHandles(beyond, 2));
}

TEST_F(Raster, EveryPolylineOfTheTableGivesGdisPixels) {
  for (const Case& c : Table()) {
    Backdrop(ours);
    Backdrop(gdi);
    OurPolyline(ours, c);
    GdiPolyline(gdi, c);
    EXPECT_EQ(Differences(ours, gdi), "") << c.name;
    if (c.rop != kRopXorPen) continue;
    // XOR drawn twice leaves the picture unchanged.
    OurPolyline(ours, c);
    // ours has now been drawn on twice; gdi is repainted only to serve as the untouched picture.
    Backdrop(gdi);
    EXPECT_EQ(Differences(ours, gdi), "") << c.name << ", drawn twice";
  }
}

TEST_F(Raster, BoundsCoverEveryChangedPixel) {
  for (const Case& c : Table()) {
    if (c.rop != kRopCopyPen) continue;
    Backdrop(ours);
    const TRect r = RasterPolyline(ours.Pixels(), c.pts.data(), static_cast<int32_t>(c.pts.size()),
                                   PixelOf(0xFFFFFF), false);
    PixelView v = ours.Pixels();
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (v.bits[y * v.stride + x] != PixelOf(0xFFFFFF)) continue;
        // Right and Bottom are exclusive: a lone pixel at (10,10) needs bounds that reach 11.
        ASSERT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << c.name << " " << x << "," << y;
      }
    }
  }
}

// Through the canvas: our own lines and GDI's dotted ones and fills, mixed,
// land in the order drawn, as on a plain GDI canvas.
TEST_F(Raster, TraceCanvasDrawsWhatTheGdiCanvasDraws) {
  DibCanvas mine(ours);
  GdiCanvas plain(gdi);
  for (GdiCanvas* c : {static_cast<GdiCanvas*>(&mine), &plain}) {
    CanvasLock hold(c);
    c->SetBrushColor(0x000000);
    c->FillRect({0, 0, kW, kH});
    c->SetPenWidth(0);
    c->SetPenColor(0x404040);
    const TPoint grid[] = {{4, -2}, {4, 60}, {44, 60}, {44, -2}, {-2, -2}, {-2, 3}, {80, 3}};
    c->Polyline(grid, 7);
    c->SetPenColor(0x808080);
    c->MoveTo(0, 23);
    c->LineTo(kW, 23);
    c->SetPenColor(0x00FF00);
    c->SetPenWidth(1);
    const TPoint trace[] = {{4, 30}, {6, 10}, {8, 40}, {30, 20}};
    c->Polyline(trace, 4);
    c->SetBrushColor(0x0000FF);
    c->FillRect({20, 5, 25, 9});   // over our line
    c->SetPenStyle(kPenDot);
    c->SetPenColor(0xA0A0A0);
    c->SetRop2(kRopXorPen);
    const TPoint zoom[] = {{10, 8}, {50, 8}, {50, 40}, {10, 40}, {10, 8}};
    c->Polyline(zoom, 5);
    c->SetPenStyle(kPenSolid);
    c->Polyline(trace, 4);         // XOR over GDI's dots
    c->SetRop2(kRopCopyPen);
    c->InvertRect({0, 0, 8, 8});
    c->SetPenWidth(3);             // a wide pen goes to GDI
    c->Polyline(trace, 4);
  }
  // The last GDI calls may still be batched when the bits are compared.
  GdiFlush();
  EXPECT_EQ(Differences(ours, gdi), "");
}
