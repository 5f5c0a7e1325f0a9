#include "platform/win32/modal.h"

#include <commdlg.h>

#include <atomic>
#include <vector>

#include "platform/modal.h"
#include "platform/win32/app.h"
#include "platform/win32/lock.h"

namespace kxw {
namespace {

CriticalSection& HandlerLock() {
  static CriticalSection cs;
  return cs;
}

ModalHandler& Handler() {
  static ModalHandler h;
  return h;
}

// "Text (*.txt)|*.txt" to the NUL-separated, double-NUL-ended system form.
std::vector<char> SystemFilter(const std::string& f) {
  std::vector<char> out(f.begin(), f.end());
  for (char& c : out)
    if (c == '|') c = '\0';
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

int FileDialog(ModalRequest& r) {
  char name[MAX_PATH] = {};
  lstrcpynA(name, r.fileName.c_str(), MAX_PATH);
  std::vector<char> filter = SystemFilter(r.filter);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = r.owner;
  ofn.lpstrFilter = r.filter.empty() ? nullptr : filter.data();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = r.initialDir.empty() ? nullptr : r.initialDir.c_str();
  ofn.lpstrTitle = r.title.empty() ? nullptr : r.title.c_str();
  ofn.lpstrDefExt = r.defaultExt.empty() ? nullptr : r.defaultExt.c_str();
  ofn.Flags = r.options | OFN_EXPLORER;
  BOOL ok = r.kind == ModalKind::OpenFile ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  if (!ok) return IDCANCEL;
  r.fileName = name;
  return IDOK;
}

int32_t PortableBridge(TModalRequest& p) {
  ModalRequest r;
  switch (p.Kind) {
    case TModalKind::Message: r.kind = ModalKind::MessageBox; break;
    case TModalKind::OpenFile: r.kind = ModalKind::OpenFile; break;
    case TModalKind::SaveFile: r.kind = ModalKind::SaveFile; break;
  }
  r.owner = GetActiveWindow();
  r.caption = p.Caption.empty() ? ApplicationTitle() : p.Caption;
  r.text = p.Text;
  r.type = p.Buttons ? p.Buttons : MB_OK;
  r.filter = p.Filter;
  r.defaultExt = p.DefaultExt;
  r.initialDir = p.InitialDir;
  r.fileName = p.FileName;
  r.options = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (r.kind == ModalKind::OpenFile ? OFN_FILEMUSTEXIST : 0);
  int answer = RunModal(r);
  if (r.kind != ModalKind::MessageBox && answer == IDOK) p.FileName = r.fileName;
  return answer;
}

}  // namespace

void InstallPortableModalHook() { SetModalHook(&PortableBridge); }

ModalHandler SetModalHandler(ModalHandler h) {
  Guard g(HandlerLock());
  ModalHandler old = std::move(Handler());
  Handler() = std::move(h);
  return old;
}

std::atomic<ModalAround>& Around() {
  static std::atomic<ModalAround> a{nullptr};
  return a;
}

void SetModalAround(ModalAround around) { Around().store(around); }

int RunModal(ModalRequest& r) {
  ModalHandler h;
  {
    Guard g(HandlerLock());
    h = Handler();
  }
  int answer = 0;
  const auto modal = [&] { answer = h ? h(r) : SystemModal(r); };
  if (ModalAround around = Around().load()) around(modal);
  else modal();
  return answer;
}

int SystemModal(ModalRequest& r) {
  switch (r.kind) {
    case ModalKind::MessageBox:
      return MessageBoxA(r.owner, r.text.c_str(), r.caption.c_str(), r.type);
    case ModalKind::OpenFile:
    case ModalKind::SaveFile:
      return FileDialog(r);
    case ModalKind::PopupMenu:
      // The owner must be the foreground window for the menu to close on a
      // click elsewhere.
      if (r.owner) SetForegroundWindow(r.owner);
      return static_cast<int>(TrackPopupMenu(r.menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                             r.at.x, r.at.y, 0, r.owner, nullptr));
  }
  return 0;
}

int MessageBoxModal(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  ModalRequest r;
  r.kind = ModalKind::MessageBox;
  r.owner = owner;
  r.text = text;
  r.caption = caption;
  r.type = type;
  return RunModal(r);
}

int ShowMessage(HWND owner, const std::string& text) {
  return MessageBoxModal(owner, text, ApplicationTitle(), MB_OK);
}

bool IsStayOnTop(HWND wnd) {
  return wnd && (GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void SetStayOnTop(HWND wnd, bool on) {
  if (!wnd) return;
  SetWindowPos(wnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LowerWhileModal::LowerWhileModal(HWND topLevel) : wnd_(topLevel), wasOnTop_(IsStayOnTop(topLevel)) {
  if (wasOnTop_) SetStayOnTop(wnd_, false);
}

LowerWhileModal::~LowerWhileModal() {
  if (IsWindow(wnd_) && IsStayOnTop(wnd_) != wasOnTop_) SetStayOnTop(wnd_, wasOnTop_);
}

}  // namespace kxw
