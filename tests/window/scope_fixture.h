// Creates scopes through the library core from settings written for the test,
// answers every modal question, and pumps the window thread's messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/exports.h"
#include "window/slot_table.h"
#include "platform/win32/modal.h"
#include "platform/win32/pump.h"
#include "window/main_form.h"

// Holds the modifier keys in the thread's keyboard state for a scope, as
// GetKeyState reports them to the key preview.
class HeldKeys {
 public:
  explicit HeldKeys(kxw::ShiftState s) {
    BYTE k[256];
    GetKeyboardState(k);
    std::memcpy(saved_, k, sizeof k);
    const struct { kxw::ShiftState bit; int vk; } kKeys[] = {
        {kxw::kShift, VK_SHIFT}, {kxw::kCtrl, VK_CONTROL}, {kxw::kAlt, VK_MENU}};
    for (const auto& m : kKeys) k[m.vk] = (s & m.bit) ? 0x80 : 0;
    SetKeyboardState(k);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// A key pressed with these modifiers, sent to a window of this thread: a
// control of the panel (the form previews its keys) or the form itself.
inline void SendKey(HWND to, int vk, kxw::ShiftState shift) {
  HeldKeys held(shift);
  const UINT msg = (shift & kxw::kAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  SendMessageA(to, msg, vk, (shift & kxw::kAlt) ? (1 << 29) : 0);
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void OpenLibraryOnce() {
  static bool opened = (AtOpenLib(0) == 4);
  ASSERT_TRUE(opened);
}

// Lets the window thread (the test's) handle what is pending, for `ms`.
inline void Pump(DWORD ms = 20) { kxw::PumpFor(ms); }

class ScopeTest : public ::testing::Test {
 protected:
  std::vector<kxw::ModalRequest> modals;
  kxw::ScopedModalHandler answer{[this](kxw::ModalRequest& r) {
    modals.push_back(r);
    return r.kind == kxw::ModalKind::MessageBox ? IDOK : IDCANCEL;
  }};

  void SetUp() override { OpenLibraryOnce(); }
  void TearDown() override {
    for (int k = 1; k <= kSlotCount; ++k) ScopeDestroy(k);
    Pump(30);
  }

  // A settings file holding `lines` in its "Oscilloscope" section; its full path.
  std::string Settings(const std::string& lines) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    static int n = 0;
    std::string path = std::string(dir) + "kx_window_test_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(++n) + ".ini";
    std::string text = "[Oscilloscope]\r\n" + lines;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  ~ScopeTest() override {
    for (const auto& p : files_) DeleteFileA(p.c_str());
  }

  // Creates a scope from settings lines; direct intake unless the lines say otherwise.
  int32_t Create(const std::string& lines = "ScopeInputDumpSize=0\r\n") {
    return ScopeCreate(0, Settings(lines).c_str(), nullptr);
  }
  static TMain_Form& Form(int32_t k) { return *Slots.SlotForms[k].load(); }

 private:
  std::vector<std::string> files_;
};

inline DWORD WINAPI ReadCellPixelSize(LPVOID k) {
  ScopeGetCellPixelSize(static_cast<int32_t>(reinterpret_cast<intptr_t>(k)));
  return 0;
}

// True when another thread can take scope k's data lock now: an export that
// takes it returns within two seconds. (If not, it returns once the lock is
// left.)
inline bool DataLockFreeForOthers(int32_t k) {
  HANDLE t = CreateThread(nullptr, 0, ReadCellPixelSize, reinterpret_cast<LPVOID>(static_cast<intptr_t>(k)), 0, nullptr);
  if (!t) return false;
  const bool returned = WaitForSingleObject(t, 2000) == WAIT_OBJECT_0;
  CloseHandle(t);
  return returned;
}
