// A canvas for tests that keeps every drawing call with the pen state it was
// made with, so that tests can check what was drawn and how often.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ports.h"

inline bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
inline bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
// For readable test failures.
inline std::ostream& operator<<(std::ostream& o, const TPoint& p) { return o << "(" << p.X << "," << p.Y << ")"; }
inline std::ostream& operator<<(std::ostream& o, const TRect& r) {
  return o << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

struct DrawCall {
  enum Kind { Fill, Invert, Line, Poly, Text } kind;
  TColor color;               // pen colour (brush colour for Fill, font colour for Text)
  int32_t width;              // pen width
  int32_t rop;                // raster mode
  uint8_t style;              // pen style
  std::vector<TPoint> pts;    // Line: from, to; Poly: the points; Text: the origin
  TRect rect;                 // Fill, Invert
  std::string text;           // Text
};

class RecordingCanvas : public ICanvas {
 public:
  std::vector<DrawCall> calls;
  int lockDepth = 0;
  int maxLockDepth = 0;
  int unbalancedUnlocks = 0;
  bool record = true;         // false: a canvas that draws nothing and keeps nothing

  // Font state and a fixed-pitch text metric (charWidth per character).
  std::string fontName;
  int32_t fontSize = 0;
  uint8_t fontStyle = 0;
  bool fontFixed = false;
  TColor fontColor = 0;
  int32_t charWidth = 8;
  int32_t charHeight = 16;
  TRect clip{0, 0, 0, 0};

  void Lock() override { maxLockDepth = std::max(maxLockDepth, ++lockDepth); }
  void Unlock() override { if (--lockDepth < 0) { ++unbalancedUnlocks; lockDepth = 0; } }

  TColor PenColor() const override { return pen_; }
  void SetPenColor(TColor c) override { pen_ = c; }
  int32_t PenWidth() const override { return width_; }
  void SetPenWidth(int32_t w) override { width_ = w; }
  uint8_t PenStyle() const override { return style_; }
  void SetPenStyle(uint8_t s) override { style_ = s; }
  void SetBrushColor(TColor c) override { brush_ = c; }
  int32_t Rop2() const override { return rop_; }
  void SetRop2(int32_t r) override { rop_ = r; }

  void SetFont(const char* name, int32_t size, uint8_t style, bool fixed) override {
    fontName = name ? name : "";
    fontSize = size;
    fontStyle = style;
    fontFixed = fixed;
  }
  void SetFontColor(TColor c) override { fontColor = c; }

  // Without recording nothing is built, so that the canvas allocates nothing.
  void FillRect(const TRect& r) override { if (record) Add({DrawCall::Fill, brush_, width_, rop_, style_, {}, r, {}}); }
  void InvertRect(const TRect& r) override { if (record) Add({DrawCall::Invert, 0, 0, rop_, style_, {}, r, {}}); }
  void MoveTo(int32_t x, int32_t y) override { pos_ = {x, y}; }
  void LineTo(int32_t x, int32_t y) override {
    if (record) Add({DrawCall::Line, pen_, width_, rop_, style_, {pos_, {x, y}}, {}, {}});
    pos_ = {x, y};
  }
  TPoint PenPos() const override { return pos_; }
  void Polyline(const TPoint* pts, int32_t n) override {
    ++polylineCalls;
    if (n < 2) return;
    pointsDrawn += n;
    if (record) Add({DrawCall::Poly, pen_, width_, rop_, style_, std::vector<TPoint>(pts, pts + n), {}, {}});
  }
  TRect ClipRect() const override { return clip; }
  TSize TextExtent(const char* t) override {
    return TSize{static_cast<int32_t>(std::char_traits<char>::length(t)) * charWidth, charHeight};
  }
  void TextOut(int32_t x, int32_t y, const char* t) override {
    if (record) Add({DrawCall::Text, fontColor, width_, rop_, style_, {{x, y}}, {}, t});
  }

  // Calls of one kind, in order.
  std::vector<const DrawCall*> Of(DrawCall::Kind k) const {
    std::vector<const DrawCall*> out;
    for (const auto& c : calls) if (c.kind == k) out.push_back(&c);
    return out;
  }
  void Clear() { calls.clear(); polylineCalls = 0; pointsDrawn = 0; }

  long polylineCalls = 0;     // including those with fewer than 2 points
  long pointsDrawn = 0;

 private:
  void Add(DrawCall c) { calls.push_back(std::move(c)); }
  TColor pen_ = 0, brush_ = 0;
  int32_t width_ = 1, rop_ = kRopCopyPen;
  uint8_t style_ = kPenSolid;
  TPoint pos_{0, 0};
};
