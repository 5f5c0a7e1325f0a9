#include "platform/win32/panel.h"

namespace kxw {

bool Panel::Create(Control& parent, const Bounds& b) {
  return CreateHandle(&parent, {nullptr, WS_CLIPCHILDREN, 0}, b);
}

void Panel::PaintFace(HDC dc, const RECT& rc) {
  FillRect(dc, &rc, BackgroundBrush());
  RECT edge = rc;
  if (bevel_ == Bevel::Lowered) DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
  if (bevel_ == Bevel::Raised) DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
}

bool Panel::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT& r) {
  switch (msg) {
    case WM_ERASEBKGND:
      r = 1;  // all painting happens in WM_PAINT
      return true;
    case WM_PAINT: {
      PaintScope ps(Handle());
      RECT rc;
      GetClientRect(Handle(), &rc);
      if (doubleBuffered_) {
        MemoryDC mem(ps.dc(), rc.right, rc.bottom);
        if (mem) {
          PaintFace(mem.dc(), rc);
          BitBlt(ps.dc(), 0, 0, rc.right, rc.bottom, mem.dc(), 0, 0, SRCCOPY);
          r = 0;
          return true;
        }
      }
      PaintFace(ps.dc(), rc);
      r = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kxw
