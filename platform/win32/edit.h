// Text fields.
//
// Contents:
//   Edit   one-line edit with colours, change and double-click events
//   Memo   hidden multi-line edit that owns the clipboard copy
#pragma once

#include "platform/ports.h"
#include "platform/win32/control.h"

namespace kxw {

struct EditOptions {
  bool readOnly = false;
  bool tabStop = true;
  bool border = true;
};

class Edit : public Control, public IEdit {
 public:
  bool Create(Control& parent, const Bounds& b, const EditOptions& o = {});

  // The text (window thread). Setting it raises OnChange, as typing does.
  std::string Text() const;
  void SetText(const std::string& t);
  // Cursor kept where the selection started, nothing selected (posted from
  // another thread).
  void ClearSelection();

  // void()  every change of the text
  Event<> OnChange;
  // void()
  Event<> OnDblClick;

  // IEdit
  void SetFontColor(TColor c) override { Control::SetFontColor(c); }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

// The clipboard copy's text goes to the clipboard whole, with the memo as
// its owner; the memo's own text is not touched on the way.
class Memo : public Control, public IMemo {
 public:
  bool Create(Control& parent, const Bounds& b, const EditOptions& o = {});

  // IMemo (any thread; from another one the emptying is posted)
  void Clear() override;
  void CopyToClipboard(const std::string& text) override;

 protected:
  void ApplySync(unsigned bits) override;

 private:
  enum : unsigned { kSyncClear = kSyncFirstKind };
};

// Puts plain text on the clipboard; false when the clipboard was busy.
bool CopyTextToClipboard(HWND owner, const std::string& text);
// Plain text from the clipboard (tests).
std::string ClipboardText(HWND owner);

}  // namespace kxw
