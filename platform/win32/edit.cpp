#include "platform/win32/edit.h"

#include <cstring>

namespace kxw {
namespace {

DWORD EditStyle(const EditOptions& o) {
  return (o.readOnly ? ES_READONLY : 0) | (o.tabStop ? WS_TABSTOP : 0);
}

std::string WindowText(HWND w) {
  if (!w) return {};
  int n = GetWindowTextLengthA(w);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(w, &s[0], n + 1);
  s.resize(static_cast<size_t>(n > 0 ? n : 0));
  return s;
}

}  // namespace

// --- Edit --------------------------------------------------------------------

bool Edit::Create(Control& parent, const Bounds& b, const EditOptions& o) {
  return CreateHandle(&parent, {"EDIT", ES_AUTOHSCROLL | EditStyle(o), o.border ? WS_EX_CLIENTEDGE : 0u}, b);
}

std::string Edit::Text() const { return WindowText(Handle()); }

void Edit::SetText(const std::string& t) {
  if (Handle()) SetWindowTextA(Handle(), t.c_str());
}

void Edit::ClearSelection() {
  if (!Handle()) return;
  // From another thread (which may hold a lock the window's thread waits
  // for) the request is posted: -1 drops the selection and keeps the caret.
  if (!OnOwnThread()) {
    PostMessageA(Handle(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    return;
  }
  DWORD start = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  SendMessageA(Handle(), EM_SETSEL, start, start);
}

bool Edit::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT&) {
  if (msg == WM_LBUTTONDBLCLK) OnDblClick();  // the edit still selects the word
  return false;
}

bool Edit::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
    OnChange();
    r = 0;
    return true;
  }
  return Control::HandleNotify(msg, wp, lp, r);
}

// --- Memo --------------------------------------------------------------------

bool Memo::Create(Control& parent, const Bounds& b, const EditOptions& o) {
  DWORD style = ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | EditStyle(o);
  return CreateHandle(&parent, {"EDIT", style, o.border ? WS_EX_CLIENTEDGE : 0u}, b);
}

void Memo::Clear() { RequestSync(kSyncClear); }

void Memo::ApplySync(unsigned bits) {
  // An empty memo is left alone: setting any text, an empty one too, has
  // the edit control lay itself out again.
  if ((bits & kSyncClear) && Handle() && GetWindowTextLengthA(Handle()) > 0) SetWindowTextA(Handle(), "");
  Control::ApplySync(bits);
}

void Memo::CopyToClipboard(const std::string& text) { CopyTextToClipboard(Handle(), text); }

// --- Clipboard ---------------------------------------------------------------

bool CopyTextToClipboard(HWND owner, const std::string& text) {
  // Another program may hold the clipboard for a moment.
  bool open = false;
  for (int i = 0; i < 10 && !(open = OpenClipboard(owner) != FALSE); ++i) Sleep(10);
  if (!open) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool ok = false;
  if (mem) {
    if (void* p = GlobalLock(mem)) {
      memcpy(p, text.c_str(), text.size() + 1);
      GlobalUnlock(mem);
      ok = SetClipboardData(CF_TEXT, mem) != nullptr;
    }
    if (!ok) GlobalFree(mem);
  }
  CloseClipboard();
  return ok;
}

std::string ClipboardText(HWND owner) {
  std::string out;
  if (!OpenClipboard(owner)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      out = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

}  // namespace kxw
