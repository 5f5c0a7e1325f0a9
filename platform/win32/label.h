// Static text.
//
// Contents:
//   Label   one line of text in a font and colour, optionally transparent
#pragma once

#include "platform/ports.h"
#include "platform/win32/control.h"

namespace kxw {

class Image;

// The caption is kept in the object and painted by us, so SetCaption,
// SetFont of the port and Invalidate are safe from any thread.
class Label : public Control, public ILabel {
 public:
  bool Create(Control& parent, const Bounds& b, const std::string& caption);

  // A transparent label shows what lies under it: the image it was given as
  // backdrop (it is repainted with it), otherwise the parent's colour.
  void SetTransparent(bool on) { transparent_ = on; Invalidate(); }
  void SetBackdrop(Image* img);

  // void()
  Event<> OnDblClick;

  // From now on the label keeps the size that `widest` (or a wider caption)
  // takes in its font, refitted whenever the font or caption changes; its
  // top left corner stays. Window thread.
  void FitTo(const std::string& widest);

  // The font the caption is painted with: the label's own, or, where a
  // substitute face makes the caption wider than the label, the same face
  // condensed to the label's width, so no character is cut (a fitted label
  // never needs it). Window thread.
  HFONT TextFont();

  // ILabel
  void SetFont(const char* name, int32_t sizePt, uint8_t style) override;
  void SetColor(TColor c) override { Control::SetColor(c); }
  void SetCaption(const char* text) override { Control::SetCaption(text ? text : ""); }
  void Invalidate() override { Control::Invalidate(); }

  using Control::SetCaption;
  using Control::SetFont;

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void ApplySync(unsigned bits) override;
  void FontChanged() override;

 private:
  enum : unsigned { kSyncFont = kSyncFirstKind };
  void Paint(HDC dc);
  void Fit();

  bool transparent_ = false;
  bool fits_ = false;
  std::string widest_;               // the text the label is sized for
  OwnedFont fitted_;                 // the condensed face, when one is needed
  HFONT fittedFrom_ = nullptr;       // the font, caption and width it was made for
  std::string fittedText_;
  int fittedWidth_ = 0;
  Image* backdrop_ = nullptr;
  CriticalSection fontLock_;
  FontDesc pendingFont_;
};

}  // namespace kxw
