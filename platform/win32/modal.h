// The one way to anything modal: every message box, file dialog and popup
// menu of the layer goes through RunModal, whose handler tests replace so
// that nothing waits for a person.
//
// Contents:
//   ModalKind, ModalRequest   what is asked
//   ModalHandler              who answers; SetModalHandler swaps it
//   RunModal                  asks the current handler
//   SetModalAround            what runs around every modal question
//   SystemModal               the default: the system's own dialogs
//   ScopedModalHandler        installs a handler for a scope (tests)
//   MessageBoxModal           a message box through RunModal
//   ShowMessage               OK box with the application's title
//   LowerWhileModal           drops a stay-on-top window to normal for a scope
//   InstallPortableModalHook  routes the portable hook (platform/modal.h)
//                             through RunModal
#pragma once

#include "platform/win32/win.h"

#include <commdlg.h>

#include <functional>
#include <string>

namespace kxw {

enum class ModalKind { MessageBox, OpenFile, SaveFile, PopupMenu };

struct ModalRequest {
  ModalKind kind = ModalKind::MessageBox;
  HWND owner = nullptr;

  // MessageBox: text, caption and MB_* type.
  std::string text;
  std::string caption;
  UINT type = MB_OK;

  // OpenFile / SaveFile. `fileName` is the proposal on the way in and the
  // choice on the way out. `filter` is "Description|pattern|..." pairs.
  std::string fileName;
  std::string filter;
  std::string defaultExt;
  std::string initialDir;
  std::string title;
  DWORD options = 0;  // OFN_* flags

  // PopupMenu: the menu and the screen point to open it at.
  HMENU menu = nullptr;
  POINT at{0, 0};
};

// Answers a request. Result: the button (IDOK, IDYES, ...) for a message box;
// IDOK or IDCANCEL for a file dialog (fileName set on IDOK); the chosen
// command id, or 0, for a popup menu.
using ModalHandler = std::function<int(ModalRequest&)>;

// Replaces the handler (an empty one restores SystemModal); returns the old
// one. Any thread; the handler itself runs on the asking thread.
ModalHandler SetModalHandler(ModalHandler h);

int RunModal(ModalRequest& r);

// Runs around every modal question, whoever answers it: the layer above
// leaves its locks there, since a modal loop waits for a person. Empty by
// default; one for the process.
using ModalAround = void (*)(const std::function<void()>& modal);
void SetModalAround(ModalAround around);

// The system's dialogs: MessageBoxA, GetOpenFileNameA, GetSaveFileNameA,
// TrackPopupMenu.
int SystemModal(ModalRequest& r);

class ScopedModalHandler {
 public:
  explicit ScopedModalHandler(ModalHandler h) : old_(SetModalHandler(std::move(h))) {}
  ~ScopedModalHandler() { SetModalHandler(std::move(old_)); }
  ScopedModalHandler(const ScopedModalHandler&) = delete;
  ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

 private:
  ModalHandler old_;
};

int MessageBoxModal(HWND owner, const std::string& text, const std::string& caption,
                    UINT type = MB_OK);

// An OK message box captioned with the application's title.
int ShowMessage(HWND owner, const std::string& text);

// While a dialog is up, a stay-on-top window would cover it: this drops the
// window to a normal one for the scope and afterwards sets the remembered
// style again if the window's style then differs. A normal window is not
// touched.
class LowerWhileModal {
 public:
  explicit LowerWhileModal(HWND topLevel);
  ~LowerWhileModal();
  LowerWhileModal(const LowerWhileModal&) = delete;
  LowerWhileModal& operator=(const LowerWhileModal&) = delete;

 private:
  HWND wnd_;
  bool wasOnTop_;
};

// Makes the portable code's modal questions (platform/modal.h) go through
// RunModal, owned by the thread's active window; an empty caption becomes
// the application's title. Call once when the layer starts.
void InstallPortableModalHook();

bool IsStayOnTop(HWND wnd);
void SetStayOnTop(HWND wnd, bool on);

}  // namespace kxw
