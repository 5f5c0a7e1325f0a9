#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/support/osc_scope.h"

namespace {

// 100 samples plotted at 1 px per sample: sample k (value k, beam 1 -k,
// beam 2 k / 4) in column k; the scope disconnected, so the mouse may zoom
// and select.
struct MouseScope : ScopeFixture {
  explicit MouseScope(int32_t capacity = 4096) : ScopeFixture(404, 200, 20, 0, capacity) {
    for (int k = 1; k <= 100; ++k) Feed(k, -k, k / 4.0);
    R.MouseEnabled = true;
    host.active = false;
    plot.Clear();
  }
  std::string Readout() const { return R.ReadoutText; }
};

std::string Decimal(double v) {
  char text[64];
  OscReadoutDecimal(text, sizeof text, v);
  return text;
}

}  // namespace

TEST(HexText, TwosComplementOfTheRoundedValue) {
  struct Case { double v; const char* text; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {255, "$000000FF"},         {-1, "$FFFFFFFF"},         {-2147483648.0, "$80000000"},
      {4294967295.0, "$FFFFFFFF"}, {-0.4, "$00000000"},      {-0.5, "$FFFFFFFF"},
      {4294967294.4, "$FFFFFFFE"}, {4294967294.5, "$FFFFFFFF"}, {4294967295.5, "Hex. overflow"},
      {-2147483648.5, "Hex. overflow"}, {-2147483648.4, "$80000000"}, {2.5, "$00000002"},
      {nan, "Hex. overflow"},     {1e300, "Hex. overflow"},
      {2147483647.5, "$7FFFFFFF"},   // the upper half rounds its own fraction: 0.5 to 0
  };
  for (const Case& c : cases) EXPECT_EQ(OscHexStr(c.v), c.text) << c.v;
}

TEST(Readout, DecimalText) {
  EXPECT_EQ(Decimal(2.5), " 2.50000000");
  EXPECT_EQ(Decimal(-2.5), "-2.50000000");
  EXPECT_EQ(Decimal(-1e-10), " 0.00000000");
  EXPECT_EQ(Decimal(1e300).substr(0, 12), " 1.00000000e");   // too long for the field: scientific
}

TEST(Readout, ValueUnderTheMouseOrNoData) {
  struct Case { int32_t x; const char* text; };
  const Case cases[] = {
      // At 1 px per sample a column shows the sample after its own.
      {54, " 51.00000000"}, {104, " 100.00000000"}, {105, "NO DATA"}, {500, "NO DATA"},
      {2, "NO DATA"},   // x = 4 lies a whole ring back
  };
  for (const Case& c : cases) {
    MouseScope f;
    OscMouse(f.R, c.x, 50, 0);
    EXPECT_EQ(f.Readout(), c.text) << c.x;
  }
  // Outside the trace area, with data on both sides: nothing is shown.
  for (int32_t x : {500, 2}) {
    MouseScope f;
    f.R.SweepX = 500;
    f.R.SweepCol = 400;
    f.R.ShownCount = 4096;
    std::strcpy(f.R.ReadoutText, "x");
    OscMouse(f.R, x, 50, 0);
    EXPECT_EQ(f.Readout(), "") << x;
  }
  MouseScope f;
  f.R.ShowOscHexVal = true;
  OscMouse(f.R, 54, 50, 0);
  EXPECT_EQ(f.Readout(), "$00000033");
}

TEST(Readout, LeftOfTheOldestSampleHeld) {
  MouseScope f(50);   // the ring held 50 samples at the last plot
  OscMouse(f.R, 20, 50, 0);
  EXPECT_EQ(f.Readout(), "NO DATA");
  // A selection press there starts at the oldest column held.
  OscMouse(f.R, 20, 50, ssLeft);
  EXPECT_EQ(f.R.SelRect.Left, 54);
}

TEST(Readout, HiddenBeamsAreSkipped) {
  struct Case { bool show1, show2; uint8_t beam; const char* text; };
  const Case cases[] = {{false, true, 2, " 12.75000000"}, {false, false, 0, " 51.00000000"},
                        {true, true, 1, "-51.00000000"}};
  for (const Case& c : cases) {
    MouseScope f;
    f.R.ShowSecondBeam = c.show1;
    f.R.ShowThirdBeam = c.show2;
    f.R.ReadoutBeam = 1;
    f.editVol.fontColor = 0x123456;
    OscMouse(f.R, 54, 50, 0);
    EXPECT_EQ(f.R.ReadoutBeam, c.beam);
    EXPECT_EQ(f.Readout(), c.text);
    EXPECT_EQ(f.editVol.fontColor, c.beam == 1 ? 0x123456u : f.R.BeamColor[c.beam]);
  }
}

TEST(Readout, NextBeamSkipsHiddenOnes) {
  struct Case { bool show1, show2; std::vector<uint8_t> order; };
  const Case cases[] = {{true, true, {1, 2, 0}}, {false, true, {2, 0, 2}}, {false, false, {0, 0}}};
  for (const Case& c : cases) {
    MouseScope f;
    f.R.ShowSecondBeam = c.show1;
    f.R.ShowThirdBeam = c.show2;
    f.chkHex.visible = false;
    for (uint8_t beam : c.order) {
      std::strcpy(f.R.ReadoutText, "x");
      const uint8_t was = f.R.ReadoutBeam;
      OscNextReadoutBeam(f.R);
      EXPECT_EQ(f.R.ReadoutBeam, beam);
      EXPECT_EQ(f.Readout(), beam == was ? "x" : "");
    }
    EXPECT_EQ(f.checkDig.focusCalls > 0, c.show1 || c.show2);
    EXPECT_EQ(f.chkHex.focusCalls, 0);
  }
}

TEST(Mouse, ZoomDragDrawsWithTheXorPenAndAppliesOnRelease) {
  MouseScope f;
  f.plot.SetPenColor(0x010203);
  OscMouse(f.R, 100, 40, ssRight);
  EXPECT_EQ(f.Readout(), " ZOOM");
  OscMouse(f.R, 300, 120, ssRight);
  EXPECT_EQ(f.paintBox.cursor, TCursor::SizeNWSE);
  OscMouse(f.R, 50, 10, ssRight);   // the last drag step, up and to the left
  EXPECT_EQ(f.paintBox.cursor, TCursor::SizeNWSE);
  OscMouse(f.R, 490, 150, ssRight);   // beyond the right edge: the zoom point stops at W - 1
  EXPECT_EQ(f.R.ZoomRect, (TRect{100, 40, 403, 150}));
  OscMouse(f.R, 50, 150, ssRight);
  EXPECT_EQ(f.paintBox.cursor, TCursor::SizeNESW);
  OscMouse(f.R, 250, 90, ssRight);
  const auto rects = f.plot.Of(DrawCall::Poly);
  ASSERT_EQ(rects.size(), 11u);   // drawn once, then erased and drawn per drag step
  for (const DrawCall* r : rects) {
    EXPECT_EQ(r->rop, kRopXorPen);
    EXPECT_EQ(r->style, kPenDot);
    EXPECT_EQ(r->color, 0xA0A0A0u);
    EXPECT_EQ(r->pts.size(), 5u);
  }
  OscMouse(f.R, 10, 10, 0);   // release: the last drag step's rectangle counts
  EXPECT_EQ(f.paintBox.cursor, TCursor::Cross);
  EXPECT_EQ(f.R.ZoomRect, (TRect{0, 0, 0, 0}));
  EXPECT_EQ(f.plot.Rop2(), kRopCopyPen);
  EXPECT_EQ(f.plot.PenStyle(), kPenSolid);
  EXPECT_EQ(OscHistCount(f.R.History), 1);
  EXPECT_EQ(f.R.HorIdxApplied, 1);            // 150 px of 404 zoom in one step
  EXPECT_FALSE(f.R.MouseRightDown);
}

TEST(Mouse, RightClickWithoutMovementChangesNothing) {
  MouseScope f;
  OscMouse(f.R, 100, 40, ssRight);
  OscMouse(f.R, 100, 40, 0);
  EXPECT_EQ(OscHistCount(f.R.History), 0);
  EXPECT_EQ(f.R.HorIdxApplied, 0);
}

TEST(Mouse, ConnectedScopeOnlyUpdatesTheReadout) {
  for (bool connected : {true, false}) {
    MouseScope f;
    f.host.active = connected;
    f.R.MouseEnabled = !connected ? false : true;
    OscMouse(f.R, 54, 40, ssLeft);
    OscMouse(f.R, 80, 40, ssLeft);
    EXPECT_EQ(f.Readout(), " 77.00000000");
    EXPECT_FALSE(f.R.MouseLeftDown);
    EXPECT_TRUE(f.plot.calls.empty());
  }
}

TEST(Mouse, SelectionMarksAreTheSameDraggedEitherWay) {
  for (bool toTheLeft : {false, true}) {
    MouseScope f;
    const int32_t from = toTheLeft ? 84 : 34, to = toTheLeft ? 34 : 84;
    OscMouse(f.R, from, 50, ssLeft);
    for (int32_t x = from; x != to; x += toTheLeft ? -10 : 10) OscMouse(f.R, x, 50, ssLeft);
    OscMouse(f.R, to, 50, ssLeft);
    OscMouse(f.R, to, 50, 0);
    // At 1 px per sample a column shows the sample after its own.
    EXPECT_EQ(f.R.SelStart, 31);
    EXPECT_EQ(f.R.SelEnd, 81);
    EXPECT_EQ(f.R.SelRect.Left, 34);
    EXPECT_EQ(f.R.SelRect.Right, 84);
    const auto inv = f.plot.Of(DrawCall::Invert);
    ASSERT_FALSE(inv.empty());
    EXPECT_EQ(inv.back()->rect, f.R.SelRect);   // the final highlight
  }
}

TEST(Mouse, ClickWithoutMovementLeavesNoSelection) {
  MouseScope f;
  OscMouse(f.R, 54, 50, ssLeft);
  OscMouse(f.R, 54, 50, 0);
  EXPECT_EQ(f.R.SelStart, f.R.SelEnd);
  EXPECT_EQ(f.R.SelRect.Left, 4);
  EXPECT_EQ(f.R.SelRect.Right, 4);
}

TEST(Mouse, SelectionWidensOverTheColumnsOfItsEndSamples) {
  MouseScope f;
  // Two px per sample: each sample holds the column before it too.
  for (int c = 30; c <= 60; ++c) f.R.ColSerial[c] = 1000 + c / 2;
  OscMouse(f.R, 36, 50, ssLeft);   // column 32: serial 1016, also in 33
  OscMouse(f.R, 56, 50, ssLeft);
  OscMouse(f.R, 56, 50, 0);        // column 52: serial 1026, also in 53
  EXPECT_EQ(f.R.SelRect.Left, 36);
  EXPECT_EQ(f.R.SelRect.Right, 57);
}

TEST(FindSignal, EmptyRingOnlyTellsSo) {
  ScopeFixture f;
  f.host.active = true;
  OscFindSignal(f.R);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0], "Signal not exist.\rBuffer is empty.");
  EXPECT_TRUE(f.host.active);
}

TEST(FindSignal, MovesTheZeroLineSoTheLastValueIsMidScreen) {
  struct Case { uint8_t active; bool show1, show2; double last0, last1; double zero[3]; bool redraw; };
  const Case cases[] = {
      {0, true, true, 45, 0, {140, 100, 100}, true},     // 45 units: 2 cells of 20 px
      {0, true, true, 5, 0, {100, 100, 100}, false},     // already within half a cell
      {1, true, true, 0, -70, {100, 20, 100}, true},     // -3.5 cells: to even, -4
      {3, false, false, 45, -70, {140, 140, 140}, true}, // all beams, only beam 0 shown
      {0, true, true, 1e30, 0, {100, 100, 100}, false},  // beyond any row: unchanged
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.R.ActiveLn = c.active;
    f.R.ShowSecondBeam = c.show1;
    f.R.ShowThirdBeam = c.show2;
    f.Feed(c.last0, c.last1, 0);
    f.plot.Clear();
    OscFindSignal(f.R);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(f.R.ZeroY[b], c.zero[b]) << c.last0 << " beam " << b;
    EXPECT_EQ(f.plot.Of(DrawCall::Fill).empty(), !c.redraw);
  }
}

TEST(FindSignal, AllBeamsTakeTheShownBeamsInTurn) {
  ScopeFixture f;
  f.R.ShowSecondBeam = false;
  f.Feed(1, 2, 3);
  std::vector<int> beams;
  for (int i = 0; i < 4; ++i) {
    OscFindSignal(f.R);
    beams.push_back(f.R.FindSignalBeam);
  }
  EXPECT_EQ(beams, (std::vector<int>{0, 2, 0, 2}));
}

TEST(Clipboard, SelectedSamplesAsLines) {
  struct Case { bool show1, show2, hex; const char* line; };
  const Case cases[] = {
      {true, false, false, "1.5000000000\t-0.2500000000"},
      {false, false, false, "1.5000000000"},
      {false, true, false, "1.5000000000\t-0.2500000000\t3.0000000000"},
      {true, false, true, "$00000002\t$00000000"},
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.Store(1.5, -0.25, 3);
    f.Store(2, 0, 0);
    f.R.SelStart = 1;
    f.R.SelEnd = 2;
    f.R.ShowSecondBeam = c.show1;
    f.R.ShowThirdBeam = c.show2;
    f.R.ShowOscHexVal = c.hex;
    OscCopyToClipboard(f.R);
    ASSERT_EQ(f.memo.clipboard.size(), 1u);
    const std::string& text = f.memo.clipboard[0];
    EXPECT_EQ(text.substr(0, text.find("\r\n")), c.line);
  }
}

// The clipboard and the selection file share their lines; the file drops the
// "$" of the hexadecimal form, and both write a huge value in full.
TEST(Clipboard, SelectionLinesOfBothForms) {
  struct Case { double v0, v1; bool hex; const char* clipboard; const char* file; };
  const Case cases[] = {
      {255, -2.5, true, "$000000FF\t$FFFFFFFE", "000000FF\tFFFFFFFE"},
      {2.5, -2.5, false, "2.5000000000\t-2.5000000000", "2.5000000000\t-2.5000000000"},
      {5e9, 0, true, "Hex. overflow\t$00000000", "Hex. overflow\t00000000"},
  };
  for (const Case& c : cases) {
    ScopeFixture f;
    f.Store(c.v0, c.v1, 0);
    f.R.ShowSecondBeam = true;
    f.R.ShowThirdBeam = false;
    f.R.ShowOscHexVal = c.hex;
    EXPECT_EQ(OscSelectionLine(f.R, 1, TSelectionForm::Clipboard), c.clipboard);
    EXPECT_EQ(OscSelectionLine(f.R, 1, TSelectionForm::File), c.file);
  }
  ScopeFixture f;
  f.Store(1e300, 0, 0);
  f.R.ShowSecondBeam = f.R.ShowThirdBeam = false;
  const std::string line = OscSelectionLine(f.R, 1, TSelectionForm::Clipboard);
  EXPECT_EQ(line.size(), 301u + 11u) << line;   // 301 digits, the point, 10 decimals
  EXPECT_EQ(line.find('e'), std::string::npos) << line;
}

TEST(Clipboard, AtMost2048Samples) {
  for (int32_t count : {2048, 2049}) {
    ScopeFixture f;
    f.R.ShowSecondBeam = f.R.ShowThirdBeam = false;
    for (int i = 0; i < count; ++i) f.Store(i);
    f.R.SelStart = 1;
    f.R.SelEnd = count;
    OscCopyToClipboard(f.R);
    EXPECT_EQ(f.memo.clipboard.size(), count == 2048 ? 1u : 0u);
    EXPECT_EQ(f.host.messages.size(), count == 2048 ? 0u : 1u);
    if (count == 2048) {
      EXPECT_EQ(f.memo.clipboard[0].substr(0, 28), "0.0000000000\r\n1.0000000000\r\n");
    } else {
      EXPECT_EQ(f.host.messages[0],
                "Amount of samples is to big (more than 2048).\rCopying to clipboard is cancelled.");
    }
  }
  // Marks that left the ring, or equal marks: nothing, silently.
  ScopeFixture f(404, 200, 20, 0, 10);
  for (int i = 0; i < 30; ++i) f.Store(i);
  for (auto marks : {std::pair<int32_t, int32_t>{3, 25}, {25, 25}}) {
    f.R.SelStart = marks.first;
    f.R.SelEnd = marks.second;
    OscCopyToClipboard(f.R);
  }
  EXPECT_TRUE(f.memo.clipboard.empty());
  EXPECT_TRUE(f.host.messages.empty());
}
