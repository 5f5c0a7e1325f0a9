/*
 * Keeps the position in an atomic cache beside the native control. SetPosition writes the cache
 * first, and ApplySync later sends it to the window; arrow clicks travel the other way, through
 * HandleNotify into the cache and then OnClick.
 */
#include "platform/win32/updown.h"

#include <commctrl.h>

#include <algorithm>

namespace kxw {

bool UpDown::Create(Control& parent, const Bounds& b, bool horizontal, int32_t min, int32_t max) {
  // Bounds may come in either order; std::clamp needs min_ <= max_. A range of 5 to 10 starts at
  // 5.
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  pos_ = std::clamp<int32_t>(0, min_, max_);
  DWORD style = UDS_ARROWKEYS | (horizontal ? UDS_HORZ : 0);
  if (!CreateHandle(&parent, {UPDOWN_CLASSA, style, 0}, b)) return false;
  // The class may narrow a vertical control at creation (Wine makes it 16
  // pixels wide); the bounds asked for hold.
  SetBounds(b);
  // Range before position, since the control limits a position to its current range.
  SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
  SendMessageA(Handle(), UDM_SETPOS32, 0, pos_.load());
  return true;
}

void UpDown::SetPosition(int32_t p) {
  pos_.store(std::clamp(p, min_, max_), std::memory_order_release);
  RequestSync(kSyncPos);
}

void UpDown::ApplySync(unsigned bits) {
  if ((bits & kSyncPos) && Handle()) SendMessageA(Handle(), UDM_SETPOS32, 0, Position());
  Control::ApplySync(bits);
}

bool UpDown::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == UDN_DELTAPOS) {
    // This notification precedes the change and alone carries the direction, so the delta is kept
    // for the scroll message that follows.
    lastDelta_ = reinterpret_cast<NMUPDOWN*>(lp)->iDelta;
    r = 0;  // allow the change
    return true;
  }
  if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && LOWORD(wp) == SB_THUMBPOSITION) {
    BOOL failed = FALSE;
    // Asks the control because the scroll message holds only 16 bits of position.
    int32_t p = static_cast<int32_t>(SendMessageA(Handle(), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    pos_.store(std::clamp(p, min_, max_), std::memory_order_release);
    OnClick(lastDelta_ < 0 ? UpDownButton::Prev : UpDownButton::Next);
    r = 0;
    return true;
  }
  return Control::HandleNotify(msg, wp, lp, r);
}

}  // namespace kxw
