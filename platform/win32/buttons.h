// Buttons.
//
// Contents:
//   BitButton    push button with a glyph and a caption in its own colour
//   SpinButton   two halves (up, down) that repeat their click while held
//   CheckBox     check box whose state is cached for other threads
#pragma once

#include <atomic>

#include "platform/ports.h"
#include "platform/win32/control.h"

namespace kxw {

class ImageList;

class BitButton : public Control, public IButton {
 public:
  bool Create(Control& parent, const Bounds& b, const std::string& caption);

  // Glyph left of the caption, from an image list; index -1 for none. A
  // disabled button shows it greyed.
  void SetGlyph(const ImageList* list, int index);
  int GlyphIndex() const { return glyph_; }

  // void()  click by mouse, space key, or Click()
  Event<> OnClick;
  // Runs the click as the user's would.
  void Click() { OnClick(); }

  // IButton (any thread)
  bool Enabled() const override { return Control::Enabled(); }
  void SetEnabled(bool on) override { Control::SetEnabled(on); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Draw(const DRAWITEMSTRUCT& d);
  const ImageList* images_ = nullptr;
  int glyph_ = -1;
};

class SpinButton : public Control {
 public:
  bool Create(Control& parent, const Bounds& b);

  // void()  a press on the upper (lower) half, then repeatedly while held
  //         over it: first after RepeatDelay, then every RepeatInterval ms
  Event<> OnUpClick;
  Event<> OnDownClick;

  void SetRepeat(UINT delayMs, UINT intervalMs) { delay_ = delayMs; interval_ = intervalMs; }
  // Optional glyphs for the halves; the default is a drawn arrow.
  void SetGlyphs(const ImageList* list, int up, int down) { images_ = list; upGlyph_ = up; downGlyph_ = down; Invalidate(); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  enum class Half { None, Up, Down };
  Half HalfAt(int y) const;
  void Fire(Half h);
  void Paint(HDC dc);
  void PaintHalf(HDC dc, const RECT& r, Half h);

  Half pressed_ = Half::None;
  bool over_ = false;  // the pointer is over the pressed half
  UINT delay_ = 400, interval_ = 100;
  const ImageList* images_ = nullptr;
  int upGlyph_ = -1, downGlyph_ = -1;
};

// The checked state lives in the object (an atomic), updated on the window's
// thread whenever it changes, so a feeding thread reads it without a message.
class CheckBox : public Control, public ICheckBox {
 public:
  bool Create(Control& parent, const Bounds& b, const std::string& caption);

  // Changing the state runs OnClick, as a click does.
  void SetChecked(bool on);

  // void()  after the state changed (by the user or SetChecked)
  Event<> OnClick;

  // ICheckBox (any thread)
  bool Checked() const override { return checked_.load(std::memory_order_acquire); }
  bool Enabled() const override { return Control::Enabled(); }
  bool Visible() const override { return Control::Visible(); }
  void SetFocus() override { Control::SetFocus(); }

 protected:
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void ApplySync(unsigned bits) override;

 private:
  enum : unsigned { kSyncCheck = kSyncFirstKind };
  std::atomic<bool> checked_{false};
};

}  // namespace kxw
