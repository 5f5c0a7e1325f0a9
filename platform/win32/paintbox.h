// Drawing areas.
//
// Contents:
//   MouseEvents   the mouse events shared by the drawing areas
//   PaintBox      a window drawn on directly through its canvas (trace area)
//   Image         a window showing an off-screen bitmap that its canvas draws
//                 on (value ruler)
#pragma once

#include <memory>
#include <vector>

#include "platform/ports.h"
#include "platform/win32/canvas.h"
#include "platform/win32/control.h"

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

class PaintBox : public Control, public IPaintBox, public MouseEvents {
 public:
  PaintBox() : canvas_(source_) {}
  bool Create(Control& parent, const Bounds& b);

  // The canvas draws through a DC of its own (GetDC), from any thread.
  GdiCanvas& Canvas() { return canvas_; }

  // void()  the area needs painting (window thread, between BeginPaint and
  //         EndPaint; draw through Canvas()). Without a handler the area is
  //         filled with Color().
  Event<> OnPaint;

  // IPaintBox
  int32_t Width() const override { return Control::Width(); }
  int32_t Height() const override { return Control::Height(); }
  void SetCursor(TCursor c) override { SetCursorHandle(CursorFor(c)); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  WindowDcSource source_;
  GdiCanvas canvas_;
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
