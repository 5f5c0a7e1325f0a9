/*
 * Computes a window's texts, sizes and positions from plain arguments, with no state kept between
 * calls. Results come back by value; only ApplyPlacementRule also changes its argument, so that a
 * caller can store the corrected placement.
 */
#include "window/form_rules.h"

std::string CopyCreateText(const char* text, const char* fallback) {
  if (!text) return fallback;
  constexpr int kMaxChars = 129;
  int n = 0;
  while (n < kMaxChars && text[n] != 0) ++n;
  if (n == kMaxChars && text[n] != 0) return fallback;   // 130 characters or more
  std::string s(text, n);
  return s.empty() ? std::string(fallback) : s;
}

TFormSize InitialFormSize(int32_t screenWidth, int32_t screenHeight) {
  TFormSize s;
  s.width = screenWidth <= kFormDefaultWidth ? screenWidth - 2 : kFormDefaultWidth;
  s.height = screenHeight <= kFormDefaultHeight ? screenHeight - 2 : kFormDefaultHeight;
  return s;
}

TPlacementResult ApplyPlacementRule(TPlacement& saved, int32_t screenWidth, int32_t screenHeight) {
  // Too small a size becomes the default before the screen limit applies, so a width of 300 on a
  // 640-pixel screen turns into 765 and then 638.
  if (saved.height < kFormMinHeight) saved.height = kFormDefaultHeight;
  if (saved.width < kFormMinWidth) saved.width = kFormDefaultWidth;
  if (saved.height >= screenHeight) saved.height = screenHeight - 2;
  if (saved.width >= screenWidth) saved.width = screenWidth - 2;
  TPlacementResult r{};
  r.height = saved.height;
  r.width = saved.width;
  // The division comes first and drops the remainder: on a screen 768 pixels high the last
  // accepted top is 76 * 8 = 608, and the first is -3.
  r.applyTop = saved.top > -4 && saved.top <= (screenHeight / 10) * 8;
  r.applyLeft = saved.left > -15 && saved.left <= (screenWidth / 10) * 8;
  r.top = saved.top;
  r.left = saved.left;
  return r;
}

TTraceLayout TraceAreaLayout(int32_t rulerLeft, int32_t rulerTextWidth, int32_t panel1Width,
                             int32_t panel1Height, int32_t panel2Height, bool panel2Visible) {
  TTraceLayout l;
  l.rulerWidth = rulerTextWidth + 6;
  l.paintLeft = rulerLeft + l.rulerWidth;
  l.paintWidth = panel1Width - l.rulerWidth - 6;
  l.paintHeight = panel2Visible ? panel1Height - panel2Height - 8 : panel1Height - 5;
  return l;
}

int32_t PaintHeightAfterPanelToggle(int32_t panel1Height, int32_t panel2Height, bool panelNowVisible) {
  return panelNowVisible ? panel1Height - panel2Height - 8 : panel1Height - 6;
}
