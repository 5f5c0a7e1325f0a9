// A client's binding to Kalvitrex.dll: loads the library by name and looks up
// every export by GetProcAddress, typed by the declarations of the client
// header Kalvitrex.h. Used by the tests that drive the DLL from outside.
// Exports the DLL lacks stay null.
#pragma once

#include <windows.h>

#include <cstdint>

#include "library/Kalvitrex.h"

struct KalvitrexApi {
  using IntFn = int32_t(__stdcall*)(int32_t);
  using Int2Fn = int32_t(__stdcall*)(int32_t, int32_t);
  using Int3Fn = int32_t(__stdcall*)(int32_t, int32_t, int32_t);
  using CreateFn = int32_t(__stdcall*)(int32_t, const char*, const char*);
  using ValuesFn = int32_t(__stdcall*)(int32_t, const double*);
  using DblGetFn = double(__stdcall*)(int32_t);
  using DblGetArgFn = double(__stdcall*)(int32_t, int32_t);
  using DblSetFn = int32_t(__stdcall*)(int32_t, double);
  using DblSetArgFn = int32_t(__stdcall*)(int32_t, int32_t, double);
  using TextFn = int32_t(__stdcall*)(int32_t, const char*);

  HMODULE module = nullptr;

// The client functions: the 36 exports that are not COM entry points.
#define KX_CLIENT_EXPORTS(X)                                                             \
  X(AtOpenLib) X(ScopeCreate) X(ScopeDestroy) X(ScopeShow) X(ScopeHide)                  \
  X(ScopeCleanBuffers) X(QuickUpDate) X(ShowNext) X(ExternalNext) X(ScopeGetFormLeft)    \
  X(ScopeGetFormTop) X(ScopeGetFormWidth) X(ScopeGetFormHeight) X(ScopeGetScreenWidth)   \
  X(ScopeGetScreenHeight) X(ScopeGetCellPixelSize) X(ScopeGetCellSampleSize)             \
  X(ScopeGetPanelState) X(ScopeGetAmpScale) X(ScopeGetAmpOffset) X(ScopeGetTriggerLevel) \
  X(ScopeGetTriggerSourse) X(ScopeGetActiveTriggerEdge) X(ScopeGetTrigHoldOffSmplsNum)   \
  X(ScopeSetPanelState) X(ScopeSetFormPos) X(ScopeSetFormSize) X(ScopeSetCellPixelSize)  \
  X(ScopeSetCellSampleSize) X(ScopeSetCaption) X(ScopeSetAmpScale) X(ScopeSetAmpOffset)  \
  X(ScopeSetTriggerLevel) X(ScopeSetTriggerSourse) X(ScopeSetActiveTriggerEdge)          \
  X(ScopeSetTrigHoldOffSmplsNum)

#define KX_FN(name) decltype(&::name) name = nullptr;
  KX_CLIENT_EXPORTS(KX_FN)
#undef KX_FN

  bool Load(const char* path = "Kalvitrex.dll") {
    module = LoadLibraryA(path);
    if (!module) return false;
#define KX_BIND(name) name = reinterpret_cast<decltype(name)>(reinterpret_cast<void*>(GetProcAddress(module, #name)));
    KX_CLIENT_EXPORTS(KX_BIND)
#undef KX_BIND
    return AtOpenLib && ScopeCreate;
  }

  void Unload() {
    if (module) FreeLibrary(module);
    module = nullptr;
  }
};

// Handles every pending message of the calling thread.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
