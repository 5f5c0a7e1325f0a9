// The GDI canvas, drawn on a memory bitmap and read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/canvas.h"
#include "platform/win32/fonts.h"
#include "platform/win32/gdi.h"

using namespace kxw;

namespace {

// Colours are COLORREF values, 0x00BBGGRR, so the low byte is red: 0x0000FF is red and 0xFF0000 is
// blue. GetPixel returns the same order, so pixels can be compared with these constants directly.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// A 64 x 32 bitmap, white at the start.
class BitmapSource : public DcSource {
 public:
  BitmapSource() : mem_(nullptr, 64, 32) {
    RECT all{0, 0, 64, 32};
    FillRect(mem_.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The same memory DC comes back each time, so `acquired` counts how often the canvas asked for
  // one, not how many DCs exist.
  HDC AcquireDC() override { ++acquired; return mem_.dc(); }
  // Nothing is freed here because mem_ keeps the DC. `drawn` goes up only when the canvas says it
  // drew, so a refused call leaves it unchanged.
  void ReleaseDC(HDC, bool drew) override { if (drew) ++drawn; }
  TRect Area() const override { return {0, 0, 64, 32}; }
  // Keep the point inside 64 x 32: outside it GetPixel gives CLR_INVALID, which the mask turns
  // into 0xFFFFFF, the same as kWhite.
  TColor At(int x, int y) const { return GetPixel(mem_.dc(), x, y) & 0xFFFFFF; }
  int acquired = 0, drawn = 0;

 private:
  MemoryDC mem_;
};

class CanvasTest : public ::testing::Test {
 protected:
  BitmapSource src;
  // Holds a reference to src, so it must stay declared after it: members are destroyed in reverse
  // order.
  GdiCanvas canvas{src};
};

}  // namespace

TEST_F(CanvasTest, FillRectUsesBrushColourAndExcludesRightAndBottomEdges) {
  canvas.SetBrushColor(kRed);
  canvas.FillRect({2, 2, 6, 5});
  EXPECT_EQ(src.At(2, 2), kRed);
  EXPECT_EQ(src.At(5, 4), kRed);
  EXPECT_EQ(src.At(6, 4), kWhite);
  EXPECT_EQ(src.At(5, 5), kWhite);
}

TEST_F(CanvasTest, PolylineLeavesOutLastPixelAndNeedsTwoPoints) {
  canvas.SetPenColor(kBlue);
  canvas.SetPenWidth(0);
  TPoint one[] = {{10, 10}};
  canvas.Polyline(one, 1);
  canvas.Polyline(nullptr, 5);
  EXPECT_EQ(src.At(10, 10), kWhite);
  EXPECT_EQ(src.drawn, 0);

  TPoint two[] = {{10, 10}, {20, 10}};
  canvas.Polyline(two, 2);
  EXPECT_EQ(src.At(10, 10), kBlue);
  EXPECT_EQ(src.At(19, 10), kBlue);
  EXPECT_EQ(src.At(20, 10), kWhite);
  // Pen width 0 is one pixel.
  EXPECT_EQ(src.At(15, 9), kWhite);
  EXPECT_EQ(src.At(15, 11), kWhite);
}

TEST_F(CanvasTest, LineToMovesPenAndPolylineDoesNot) {
  canvas.MoveTo(1, 1);
  canvas.LineTo(8, 1);
  EXPECT_EQ(canvas.PenPos().X, 8);
  TPoint pts[] = {{0, 20}, {30, 20}};
  canvas.Polyline(pts, 2);
  EXPECT_EQ(canvas.PenPos().X, 8);
  EXPECT_EQ(canvas.PenPos().Y, 1);
  // No pen colour was set in this test, so black here is the canvas's default pen.
  EXPECT_EQ(src.At(1, 1), 0u);
}

TEST_F(CanvasTest, XorPenTwiceAndInvertRectTwiceRestore) {
  canvas.SetBrushColor(0x336699);
  canvas.FillRect({0, 0, 64, 32});
  canvas.SetPenColor(0x00FF00);
  canvas.SetRop2(kRopXorPen);
  EXPECT_EQ(canvas.Rop2(), kRopXorPen);
  TPoint pts[] = {{0, 5}, {40, 5}};
  canvas.Polyline(pts, 2);
  // XOR of 0x00FF00 into 0x336699 gives 0x339999; the second pass over the same points flips the
  // green byte back.
  EXPECT_NE(src.At(10, 5), 0x336699u);
  canvas.Polyline(pts, 2);
  EXPECT_EQ(src.At(10, 5), 0x336699u);

  canvas.InvertRect({0, 10, 20, 20});
  EXPECT_EQ(src.At(5, 15), 0x336699u ^ 0xFFFFFFu);
  canvas.InvertRect({0, 10, 20, 20});
  EXPECT_EQ(src.At(5, 15), 0x336699u);
}

TEST_F(CanvasTest, FixedPitchFontGivesDigitsAndBlankOneWidth) {
  canvas.SetFont("Courier", 10, kFontBold, true);
  int w = canvas.TextExtent("0").cx;
  EXPECT_GT(w, 0);
  for (const char* s : {"1", "4", "8", "9", " ", "-"}) EXPECT_EQ(canvas.TextExtent(s).cx, w) << s;
  EXPECT_EQ(canvas.TextExtent("-888").cx, 4 * w);
}

TEST_F(CanvasTest, TextOutDrawsInFontColourOnBrushColour) {
  canvas.SetBrushColor(kWhite);
  canvas.SetFont("Arial", 14, kFontBold, false);
  canvas.SetFontColor(kRed);
  canvas.TextOut(2, 2, "WW");
  TSize sz = canvas.TextExtent("WW");
  int red = 0;
  for (int y = 2; y < 2 + sz.cy; ++y)
    for (int x = 2; x < 2 + sz.cx; ++x) red += src.At(x, y) == kRed;
  EXPECT_GT(red, 10);
}

TEST_F(CanvasTest, LockedBatchUsesOneDcAndLockIsReentrantAcrossThreads) {
  canvas.Lock();
  canvas.Lock();
  canvas.FillRect({0, 0, 2, 2});
  canvas.LineTo(5, 5);
  canvas.Unlock();
  // Two Locks and one Unlock leave the lock held once, so both drawing calls ran on the DC taken
  // at the start.
  EXPECT_EQ(src.acquired, 1);

  bool otherDrew = false;
  std::thread other([&] {
    canvas.FillRect({0, 0, 1, 1});  // waits for the lock
    otherDrew = true;
  });
  // Gives the other thread time to reach the lock; had the first Unlock released it, the flag
  // would be set by now.
  Sleep(50);
  EXPECT_FALSE(otherDrew);
  canvas.Unlock();
  other.join();
  EXPECT_TRUE(otherDrew);
  canvas.Unlock();  // unbalanced: ignored
  EXPECT_EQ(canvas.ClipRect().Right, 64);
}

// Wine has none of the classic faces; requests land on a metric-compatible
// face that exists, and a fixed-pitch request on a monospaced one.
TEST(Fonts, ClassicFacesMapToInstalledOnes) {
  struct Case {
    const char* asked;
    bool fixed;
    std::vector<std::string> accepted;
  };
  // "MS Sans Serif" is asked for twice: with the fixed flag set, only monospaced faces are
  // accepted, so the flag must win over the name.
  const Case cases[] = {
      {"Arial", false, {"Arial", "Liberation Sans"}},
      {"MS Sans Serif", false, {"MS Sans Serif", "Liberation Sans"}},
      {"Courier", false, {"Courier", "Courier New", "Liberation Mono"}},
      {"MS Sans Serif", true, {"Courier New", "Liberation Mono", "Courier"}},
  };
  for (const Case& c : cases) {
    OwnedFont f = CreateFontFor(FontDesc{c.asked, -12, 0, 0, c.fixed});
    ASSERT_TRUE(f) << c.asked;
    // A valid font handle proves little, since GDI substitutes another face for a missing one; the
    // face really selected has to be looked up.
    std::string face = ActualFace(f.Get());
    EXPECT_NE(std::find(c.accepted.begin(), c.accepted.end(), face), c.accepted.end())
        << c.asked << (c.fixed ? " fixed" : "") << " gave " << face;
  }
}
