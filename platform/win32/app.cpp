#include "platform/win32/app.h"

#include <commctrl.h>

#include <vector>

#include "platform/win32/lock.h"

namespace kxw {
namespace {

CriticalSection& RegistryLock() {
  static CriticalSection cs;
  return cs;
}

// Names are string literals of the callers, so pointers suffice.
std::vector<const char*>& Registered() {
  static std::vector<const char*> names;
  return names;
}

}  // namespace

HINSTANCE ModuleHandle() {
  // The address of this function lies in our own module, DLL or program.
  HMODULE m = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ModuleHandle), &m);
  return m;
}

std::string ApplicationTitle() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);  // the program, also from a DLL
  std::string name = path;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int32_t ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

void InitCommonControlsOnce() {
  static LONG done = 0;
  if (InterlockedCompareExchange(&done, 1, 0) != 0) return;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&icc)) InitCommonControls();
}

const char* RegisterLayerClass(const char* name, WNDPROC proc, UINT style, HBRUSH background,
                               HCURSOR cursor) {
  Guard g(RegistryLock());
  for (const char* n : Registered())
    if (lstrcmpA(n, name) == 0) return n;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = ModuleHandle();
  wc.hCursor = cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);  // an existing class of the same name is fine
  Registered().push_back(name);
  return name;
}

}  // namespace kxw
