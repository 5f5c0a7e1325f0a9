// Drawing areas.
//
// Contents:
//   MouseEvents   the mouse events shared by the drawing areas
//   PaintBox      a window showing a bitmap that its canvas draws on, shown as
//                 it is drawn (trace area)
//   Image         a window showing an off-screen bitmap that its canvas draws
//                 on (value ruler)
#pragma once

#include <memory>
#include <vector>

#include "platform/ports.h"
#include "platform/win32/canvas.h"
#include "platform/win32/control.h"
#include "platform/win32/dib.h"
#include "platform/win32/timer.h"

namespace kxw {

class Label;

// Mouse events in client coordinates. The mouse is captured from a button
// press to the release of the last button, so drags that leave the area keep
// reporting.
struct MouseEvents {
  // void(MouseButton button, ShiftState shift, int x, int y)
  Event<MouseButton, ShiftState, int, int> OnMouseDown;
  Event<MouseButton, ShiftState, int, int> OnMouseUp;
  // void(ShiftState shift, int x, int y)
  Event<ShiftState, int, int> OnMouseMove;
  // void()  after the second press of a left-button double click (which also
  //         reports a mouse down with kDoubleClick in the shift state, as a
  //         right or middle double click does without this event)
  Event<> OnDblClick;

  // Decodes a mouse message; true when it was one.
  bool HandleMouse(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
};

HCURSOR CursorFor(TCursor c);

// The canvas draws on a bitmap of the box's size, from any thread, and never
// waits for the window's thread. What a drawing changed reaches the window
// as one copy of the changed rectangle when the canvas is unlocked, unless
// the last copy was less than kShowGapMs ago; then a one-shot timer on the
// window's thread copies it, so a drawn pixel is shown within that gap (plus
// the timer's delay while the window's thread is busy).
class PaintBox : public Control, public IPaintBox, public MouseEvents {
 public:
  static constexpr uint32_t kShowGapMs = 20;

  PaintBox();
  ~PaintBox() override;
  bool Create(Control& parent, const Bounds& b);

  DibCanvas& Canvas() { return canvas_; }

  // void()  the area needs painting (window thread, between BeginPaint and
  //         EndPaint; draw through Canvas()). The bitmap is shown after it;
  //         without a handler it is shown as it is.
  Event<> OnPaint;

  // Drawn but not yet shown (any thread).
  bool ShowPending();

  // IPaintBox
  int32_t Width() const override { return Control::Width(); }
  int32_t Height() const override { return Control::Height(); }
  void SetCursor(TCursor c) override { SetCursorHandle(CursorFor(c)); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void Resized() override;

 private:
  class Surface;
  void Drawn();  // canvas lock held: a drawing step changed the bitmap
  void Show();   // canvas lock held: copies the change to the window

  std::unique_ptr<Surface> surface_;
  DibCanvas canvas_;
  OneShotTimer showTimer_;
  DWORD lastShow_ = 0;   // tick count of the last copy (canvas lock)
};

class Image : public Control, public IImage, public MouseEvents {
 public:
  Image();
  ~Image() override;
  bool Create(Control& parent, const Bounds& b);

  // Draws on the bitmap; the window shows the result after the canvas is
  // unlocked. Any thread.
  GdiCanvas& Canvas() { return *canvas_; }
  // The bitmap's DC, for reading pixels back (hold the canvas lock).
  HDC BitmapDC() const;

  // Labels lying over the image that show it through (transparent labels;
  // Label::SetBackdrop registers itself). Adding one twice keeps one entry.
  void AddOverlay(Label* l);
  // Copies the part of the bitmap under `r` (image client coordinates).
  void CopyTo(HDC dst, int dx, int dy, const RECT& r);

  // IImage
  int32_t Width() const override { return Control::Width(); }
  int32_t Height() const override { return Control::Height(); }
  void SetHeight(int32_t h) override { Control::SetHeight(h); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void Resized() override;

 private:
  class Source;
  void ShowChange();  // any thread: the bitmap changed
  std::unique_ptr<Source> source_;
  std::unique_ptr<GdiCanvas> canvas_;
  std::vector<Label*> overlays_;
};

}  // namespace kxw
