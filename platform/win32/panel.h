// A container with a bevel.
//
// Contents:
//   Bevel   the outer bevel's look
//   Panel   child container: colour, bevel, optional double buffering
#pragma once

#include "platform/win32/control.h"

namespace kxw {

enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
 public:
  bool Create(Control& parent, const Bounds& b);

  void SetBevel(Bevel b) { bevel_ = b; Invalidate(); }
  // Paints background and bevel off-screen and copies them in one go.
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void PaintFace(HDC dc, const RECT& rc);

  Bevel bevel_ = Bevel::Raised;
  bool doubleBuffered_ = false;
};

}  // namespace kxw
