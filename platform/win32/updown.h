// The system's up-down control (common controls).
//
// Contents:
//   UpDownButton   which arrow a click came from
//   UpDown         vertical or horizontal up-down with a cached position
#pragma once

#include <atomic>

#include "platform/ports.h"
#include "platform/win32/control.h"

namespace kxw {

// Next: the arrow that increases (up, right); Prev: the other one.
enum class UpDownButton { Next, Prev };

class UpDown : public Control, public IUpDown {
 public:
  bool Create(Control& parent, const Bounds& b, bool horizontal, int32_t min, int32_t max);

  // void(UpDownButton button)  an arrow was clicked; Position() already
  //                            holds the new value. Not raised by SetPosition.
  Event<UpDownButton> OnClick;

  // IUpDown (reads: any thread)
  int32_t Position() const override { return pos_.load(std::memory_order_acquire); }
  void SetPosition(int32_t p) override;  // clamped to the range
  int32_t Min() const override { return min_; }
  int32_t Max() const override { return max_; }

 protected:
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void ApplySync(unsigned bits) override;

 private:
  enum : unsigned { kSyncPos = kSyncFirstKind };
  std::atomic<int32_t> pos_{0};
  int32_t min_ = 0, max_ = 100;
  int lastDelta_ = 0;
};

}  // namespace kxw
