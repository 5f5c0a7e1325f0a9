// Window rules that need no window system: the creation texts, the placement
// rule, the trace-area layout, and sizing. Built natively for tests and into
// the DLL.
#pragma once

#include <cstdint>
#include <string>

// The settings file name or section suffix handed to ScopeCreate: at most 129
// characters are taken; a text of 130 or more, a null text or (for the name)
// an empty one gives the fallback. Never reads past index 129.
std::string CopyCreateText(const char* text, const char* fallback);

constexpr const char* kDefaultIniName = "Vexa_Panel.ini";
constexpr int32_t kFormMinWidth = 360, kFormMinHeight = 160;
constexpr int32_t kFormMaxWidth = 4095, kFormMaxHeight = 3071;
constexpr int32_t kFormDefaultWidth = 765, kFormDefaultHeight = 580;

// The size a new window starts with on a screen of that size.
struct TFormSize { int32_t width, height; };
TFormSize InitialFormSize(int32_t screenWidth, int32_t screenHeight);

// The saved placement, clamped in place by the placement rule.
struct TPlacement { int32_t top, left, height, width; };
// What the rule applies: the size always, the position only when accepted.
struct TPlacementResult {
  int32_t height, width;
  bool applyTop, applyLeft;
  int32_t top, left;
};
TPlacementResult ApplyPlacementRule(TPlacement& saved, int32_t screenWidth, int32_t screenHeight);

// The trace-area layout inside Panel1.
struct TTraceLayout {
  int32_t rulerWidth;
  int32_t paintLeft, paintWidth, paintHeight;
};
TTraceLayout TraceAreaLayout(int32_t rulerLeft, int32_t rulerTextWidth, int32_t panel1Width,
                             int32_t panel1Height, int32_t panel2Height, bool panel2Visible);

// Paint-box height after the panel button hid or showed the control strip.
int32_t PaintHeightAfterPanelToggle(int32_t panel1Height, int32_t panel2Height, bool panelNowVisible);

// Samples per pixel above which a quick redraw is skipped.
constexpr double kQuickRedrawMaxDensity = 10.0;
inline bool QuickRedrawAllowed(double samplesPerCell, int32_t cellPixels) {
  return cellPixels > 0 && samplesPerCell / cellPixels <= kQuickRedrawMaxDensity;
}
