#include "platform/win32/menu.h"

#include <vector>

#include "platform/win32/app.h"
#include "platform/win32/gdi.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/modal.h"

namespace kxw {

MenuItem& PopupMenu::Add(const std::string& caption, int imageIndex) {
  items_.emplace_back();
  items_.back().caption = caption;
  items_.back().imageIndex = imageIndex;
  return items_.back();
}

namespace {
constexpr UINT_PTR kRetryTimer = 1;
constexpr UINT kRetryMs = 10;
}  // namespace

PopupMenu::~PopupMenu() {
  if (host_) {
    SetWindowLongPtrA(host_, GWLP_USERDATA, 0);
    DestroyWindow(host_);
  }
}

bool PopupMenu::MustWait() const { return lockHeld_ && (!waiting_.empty() || lockHeld_()); }

// The click of item i, now or, while a lock is held, as the system's menus
// deliver theirs: by a WM_COMMAND to the host after the menu has closed.
void PopupMenu::Deliver(size_t i) {
  if (!MustWait()) {
    Click(i);
    return;
  }
  if (!host_) {
    const char* cls = RegisterLayerClass("KxMenuHost", &PopupMenu::HostProc, 0);
    host_ = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleHandle(), this);
    if (!host_) return;
  }
  waiting_.push_back(i);
  PostMessageA(host_, WM_COMMAND, CommandId(i), 0);
}

// A posted command or the retry timer. Still inside a lock (a pump that
// holds one dispatched it), the clicks wait for the timer; a timer message
// comes only when the queue is empty, so such a pump is not kept busy.
void PopupMenu::RunWaiting() {
  if (lockHeld_ && lockHeld_()) {
    SetTimer(host_, kRetryTimer, kRetryMs, nullptr);
    return;
  }
  KillTimer(host_, kRetryTimer);
  while (!waiting_.empty()) {
    const size_t i = waiting_.front();
    waiting_.pop_front();
    Click(i);
  }
}

void PopupMenu::Click(size_t i) {
  MenuItem& item = items_[i];
  if (item.autoCheck) item.checked = !item.checked;
  item.OnClick();
}

LRESULT CALLBACK PopupMenu::HostProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<PopupMenu*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (self && (msg == WM_COMMAND || (msg == WM_TIMER && wp == kRetryTimer))) {
    self->RunWaiting();
    return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

MenuItem* PopupMenu::Popup(HWND owner, int x, int y) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  std::vector<OwnedBitmap> bitmaps;  // live until the menu is gone
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& it = items_[i];
    if (!it.visible) continue;
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof(mi);
    if (it.caption == "-") {
      mi.fMask = MIIM_FTYPE;
      mi.fType = MFT_SEPARATOR;
    } else {
      mi.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
      mi.wID = CommandId(i);
      mi.dwTypeData = const_cast<char*>(it.caption.c_str());
      mi.fState = (it.enabled ? MFS_ENABLED : MFS_DISABLED) | (it.checked ? MFS_CHECKED : 0);
      if (images_ && it.imageIndex >= 0 && it.imageIndex < images_->Count()) {
        bitmaps.emplace_back(images_->CreateBitmap(it.imageIndex, GetSysColor(COLOR_MENU)));
        mi.fMask |= MIIM_BITMAP;
        mi.hbmpItem = bitmaps.back().Get();
      }
    }
    InsertMenuItemA(menu, GetMenuItemCount(menu), TRUE, &mi);
  }
  ModalRequest r;
  r.kind = ModalKind::PopupMenu;
  r.owner = owner;
  r.menu = menu;
  r.at = POINT{x, y};
  int cmd = RunModal(r);
  DestroyMenu(menu);
  if (cmd <= 0 || static_cast<size_t>(cmd) > items_.size()) return nullptr;
  MenuItem& chosen = items_[static_cast<size_t>(cmd) - 1];
  if (!chosen.enabled || !chosen.visible) return nullptr;
  Deliver(static_cast<size_t>(cmd) - 1);
  return &chosen;
}

}  // namespace kxw
