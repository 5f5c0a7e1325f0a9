// Popup menu with glyphs and check items.
//
// Contents:
//   MenuItem    caption, glyph, enabled/visible/checked, click event
//   PopupMenu   the items in order; opens through the modal hook
#pragma once

#include "platform/win32/win.h"

#include <deque>
#include <functional>
#include <string>

#include "platform/win32/events.h"

namespace kxw {

class ImageList;

class MenuItem {
 public:
  std::string caption;   // "-" is a separator
  int imageIndex = -1;   // glyph of the menu's image list, -1 for none
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  bool autoCheck = false;  // a click flips `checked` before OnClick runs

  // void()
  Event<> OnClick;
};

// The menu is built anew at each Popup from the items' current state, so
// changing an item needs no further call.
//
// The chosen item's handler (and the dialog it may open) must not run while
// the calling thread holds a lock that other threads wait for. With a lock
// test set, a click chosen while the test answers true is delivered as the
// system's popup menus deliver theirs, by a WM_COMMAND posted to a window of
// the menu, and runs when that message is handled with no such lock held
// (else it is looked at again every few milliseconds).
class PopupMenu {
 public:
  PopupMenu() = default;
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  void SetImages(const ImageList* list) { images_ = list; }
  // Appends an item; the reference stays valid for the menu's life.
  MenuItem& Add(const std::string& caption, int imageIndex = -1);
  MenuItem& Item(size_t i) { return items_[i]; }
  size_t Count() const { return items_.size(); }

  // bool()  -- true while the calling thread holds such a lock.
  void SetLockHeldTest(std::function<bool()> held) { lockHeld_ = std::move(held); }

  // Opens the menu at a screen point (through RunModal, so tests choose the
  // item) and runs the chosen item's click after the menu has closed, at once
  // or later (see above). Returns the chosen item or null.
  MenuItem* Popup(HWND owner, int x, int y);

  // The command id Popup gives item i (for modal handlers in tests).
  static UINT CommandId(size_t i) { return static_cast<UINT>(i + 1); }

 private:
  static LRESULT CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM);
  bool MustWait() const;
  void Deliver(size_t i);
  void RunWaiting();
  void Click(size_t i);

  const ImageList* images_ = nullptr;
  std::deque<MenuItem> items_;
  std::function<bool()> lockHeld_;
  HWND host_ = nullptr;         // message-only window for the clicks put off
  std::deque<size_t> waiting_;  // items whose click is put off, in order
};

}  // namespace kxw
