// A client's binding to Kalvitrex.dll: loads the library by name and looks up
// every export by GetProcAddress, with the __stdcall prototypes a client in
// C, Pascal, C# or Python would declare. Used by the demo and by the tests
// that drive the DLL from outside. Exports the DLL lacks stay null.
#pragma once

#include <windows.h>

#include <cstdint>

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

  IntFn AtOpenLib = nullptr;
  CreateFn ScopeCreate = nullptr;
  IntFn ScopeDestroy = nullptr, ScopeShow = nullptr, ScopeHide = nullptr;
  IntFn ScopeCleanBuffers = nullptr, QuickUpDate = nullptr;
  ValuesFn ShowNext = nullptr, ExternalNext = nullptr;
  IntFn ScopeGetFormLeft = nullptr, ScopeGetFormTop = nullptr;
  IntFn ScopeGetFormWidth = nullptr, ScopeGetFormHeight = nullptr;
  IntFn ScopeGetScreenWidth = nullptr, ScopeGetScreenHeight = nullptr;
  IntFn ScopeGetCellPixelSize = nullptr;
  DblGetFn ScopeGetCellSampleSize = nullptr;
  IntFn ScopeGetPanelState = nullptr;
  DblGetArgFn ScopeGetAmpScale = nullptr, ScopeGetAmpOffset = nullptr, ScopeGetTriggerLevel = nullptr;
  IntFn ScopeGetTriggerSourse = nullptr, ScopeGetActiveTriggerEdge = nullptr;
  IntFn ScopeGetTrigHoldOffSmplsNum = nullptr;
  Int2Fn ScopeSetPanelState = nullptr;
  Int3Fn ScopeSetFormPos = nullptr, ScopeSetFormSize = nullptr;
  Int2Fn ScopeSetCellPixelSize = nullptr;
  DblSetFn ScopeSetCellSampleSize = nullptr;
  TextFn ScopeSetCaption = nullptr;
  DblSetArgFn ScopeSetAmpScale = nullptr, ScopeSetAmpOffset = nullptr, ScopeSetTriggerLevel = nullptr;
  Int2Fn ScopeSetTriggerSourse = nullptr, ScopeSetActiveTriggerEdge = nullptr;
  Int2Fn ScopeSetTrigHoldOffSmplsNum = nullptr;

  bool Load(const char* path = "Kalvitrex.dll") {
    module = LoadLibraryA(path);
    if (!module) return false;
#define KX_BIND(name) name = reinterpret_cast<decltype(name)>(reinterpret_cast<void*>(GetProcAddress(module, #name)))
    KX_BIND(AtOpenLib); KX_BIND(ScopeCreate); KX_BIND(ScopeDestroy); KX_BIND(ScopeShow);
    KX_BIND(ScopeHide); KX_BIND(ScopeCleanBuffers); KX_BIND(QuickUpDate); KX_BIND(ShowNext);
    KX_BIND(ExternalNext); KX_BIND(ScopeGetFormLeft); KX_BIND(ScopeGetFormTop);
    KX_BIND(ScopeGetFormWidth); KX_BIND(ScopeGetFormHeight); KX_BIND(ScopeGetScreenWidth);
    KX_BIND(ScopeGetScreenHeight); KX_BIND(ScopeGetCellPixelSize); KX_BIND(ScopeGetCellSampleSize);
    KX_BIND(ScopeGetPanelState); KX_BIND(ScopeGetAmpScale); KX_BIND(ScopeGetAmpOffset);
    KX_BIND(ScopeGetTriggerLevel); KX_BIND(ScopeGetTriggerSourse); KX_BIND(ScopeGetActiveTriggerEdge);
    KX_BIND(ScopeGetTrigHoldOffSmplsNum); KX_BIND(ScopeSetPanelState); KX_BIND(ScopeSetFormPos);
    KX_BIND(ScopeSetFormSize); KX_BIND(ScopeSetCellPixelSize); KX_BIND(ScopeSetCellSampleSize);
    KX_BIND(ScopeSetCaption); KX_BIND(ScopeSetAmpScale); KX_BIND(ScopeSetAmpOffset);
    KX_BIND(ScopeSetTriggerLevel); KX_BIND(ScopeSetTriggerSourse); KX_BIND(ScopeSetActiveTriggerEdge);
    KX_BIND(ScopeSetTrigHoldOffSmplsNum);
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
