/*
 * Checks the window's text, placement, layout and redraw rules as plain function calls, with no
 * window created. Most tests walk a table of inputs chosen around a limit; the last checks the
 * constant control table itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "window/form_description.h"
#include "window/form_rules.h"

TEST(CreateText, LimitOf129Characters) {
  // 129 characters is the longest text kept; one more and the fallback replaces the whole text
  // instead of cutting it. Null and empty take the fallback as well.
  const std::string n129(129, 'a'), n130(130, 'b');
  struct { const char* text; const char* fallback; std::string want; } cases[] = {
      {nullptr, kDefaultIniName, kDefaultIniName},
      {"", kDefaultIniName, kDefaultIniName},
      {"scope.ini", kDefaultIniName, "scope.ini"},
      {n129.c_str(), kDefaultIniName, n129},
      {n130.c_str(), kDefaultIniName, kDefaultIniName},
      {nullptr, "", ""},
      {"A", "", "A"},
      {n130.c_str(), "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyCreateText(c.text, c.fallback), c.want);
}

TEST(CreateText, NeverReadsPastTheLimit) {
  // 130 readable bytes and no terminator: the rule needs none of what follows.
  char buf[130];
  // With no zero byte in the array, a strlen would run off its end, so the length must be judged
  // from these 130 bytes alone.
  for (char& ch : buf) ch = 'x';
  EXPECT_EQ(CopyCreateText(buf, "fallback"), "fallback");
}

TEST(Placement, InitialSizeOnSmallScreens) {
  // The default of 765 x 580 gives way only on a screen no larger than itself: 765 wide gives 763,
  // while 766 keeps the full 765.
  struct { int32_t sw, sh, w, h; } cases[] = {
      {1280, 1024, 765, 580}, {765, 580, 763, 578}, {766, 581, 765, 580}, {640, 480, 638, 478}};
  for (auto c : cases) {
    TFormSize s = InitialFormSize(c.sw, c.sh);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
  }
}

TEST(Placement, RuleClampsSizeAndAcceptsPositionsInRange) {
  // The saved placement reads top, left, height, width, but the screen is given width first. The
  // left limit follows the same sum as the top: (1024 div 10) * 8 = 816.
  struct Case { TPlacement saved; int32_t sw, sh; int32_t h, w; bool top, left; };
  const Case cases[] = {
      {{0, 0, 100, 0}, 1024, 768, 580, 765, true, true},          // too small: defaults
      {{0, 0, 768, 1024}, 1024, 768, 766, 1022, true, true},      // screen size: less 2
      {{-3, -14, 300, 400}, 1024, 768, 300, 400, true, true},
      {{-4, -15, 300, 400}, 1024, 768, 300, 400, false, false},
      {{608, 816, 300, 400}, 1024, 768, 300, 400, true, true},    // (768 div 10) * 8 = 608
      {{609, 817, 300, 400}, 1024, 768, 300, 400, false, false},
      {{-100000000, -100000000, 580, 765}, 1024, 768, 580, 765, false, false},
  };
  for (const auto& c : cases) {
    // A copy, because the rule writes the clamped size back into its argument.
    TPlacement p = c.saved;
    TPlacementResult r = ApplyPlacementRule(p, c.sw, c.sh);
    EXPECT_EQ(r.height, c.h);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(p.height, c.h);   // clamped in place
    EXPECT_EQ(r.applyTop, c.top) << c.saved.top;
    EXPECT_EQ(r.applyLeft, c.left) << c.saved.left;
  }
}

TEST(Layout, TraceAreaWithPanelShownAndHidden) {
  // Design sizes: Panel1 802 x 307, Panel2 52 high; ruler text 96 wide.
  TTraceLayout shown = TraceAreaLayout(3, 96, 802, 307, 52, true);
  EXPECT_EQ(shown.rulerWidth, 102);
  EXPECT_EQ(shown.paintLeft, 105);
  EXPECT_EQ(shown.paintWidth, 802 - 102 - 6);
  EXPECT_EQ(shown.paintHeight, 307 - 52 - 8);
  TTraceLayout hidden = TraceAreaLayout(3, 96, 802, 307, 52, false);
  EXPECT_EQ(hidden.paintHeight, 302);
  // "Hide panel" gives Panel1 height - 6, one pixel less than a hidden start (- 5).
  EXPECT_EQ(PaintHeightAfterPanelToggle(307, 52, false), hidden.paintHeight - 1);
  EXPECT_EQ(PaintHeightAfterPanelToggle(307, 52, true), shown.paintHeight);
}

TEST(Layout, QuickRedrawDensity) {
  // The limit is on samples per pixel: 20 / 10 = 2 redraws, 20000 / 150 is about 133 and does not.
  // A cell of 0 pixels has to give false.
  struct { double perCell; int32_t cell; bool redraw; } cases[] = {
      {200, 20, true}, {500, 40, false}, {20, 10, true}, {20000, 150, false}, {1, 0, false}};
  for (auto c : cases) EXPECT_EQ(QuickRedrawAllowed(c.perCell, c.cell), c.redraw) << c.perCell;
}

TEST(FormDescription, ControlsInWrapperOrder) {
  // Row i must hold id i + 1; a row put in the wrong place fails here under its name.
  for (int i = 0; i < kControlCount; ++i) EXPECT_EQ(kControls[i].id, i + 1) << kControls[i].name;
  EXPECT_STREQ(ControlSpecOf(kBtnConnect).caption, "Disconnect");
  EXPECT_STREQ(ControlSpecOf(kMemoClipBrd).name, "MemoClipBrd");
}
