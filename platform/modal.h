// The replaceable function behind the modal questions of the portable code
// (the file object's messages).
//
// Portable code asks through RunModal, so tests (and any code running
// without a person in front of it) swap the hook and get an answer at once.
// The Win32 layer's InstallPortableModalHook passes the questions on to its
// own modal handler, the one that the window's message boxes and dialogs
// use directly.
//
// Contents:
//   TModalKind, TModalRequest   what is asked
//   TModalHook                  the function type that answers
//   SetModalHook, RunModal      install a hook; ask the current one
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

enum class TModalKind : uint8_t {
  Message,     // message box: Caption (empty: the application's title), Text, Buttons
  OpenFile,    // file-open dialog: FileName in and out, Filter, DefaultExt, InitialDir
  SaveFile,    // file-save dialog: as OpenFile
};

// Button codes as the Win32 message box uses them.
enum : int32_t { kModalOk = 1, kModalCancel = 2 };

struct TModalRequest {
  TModalKind Kind = TModalKind::Message;
  std::string Caption;
  std::string Text;
  uint32_t Buttons = 0;        // MB_ style flags (0: one OK button)
  std::string Filter;          // "Description|*.ext"
  std::string DefaultExt;
  std::string InitialDir;
  std::string FileName;        // default name in, chosen path out
};

// Answers a request: the button pressed for a message, kModalOk when a file
// was chosen (FileName then holds it) and kModalCancel when none was.
using TModalHook = int32_t (*)(TModalRequest& request);

// Until the window installs its own: messages are acknowledged with OK and no
// file is ever chosen, so nothing blocks and nothing is written by mistake.
inline int32_t DefaultModalHook(TModalRequest& request) {
  return request.Kind == TModalKind::Message ? kModalOk : kModalCancel;
}

inline std::atomic<TModalHook>& CurrentModalHook() {
  static std::atomic<TModalHook> hook{&DefaultModalHook};
  return hook;
}

// Installs a hook (nullptr restores the default); returns the previous one.
inline TModalHook SetModalHook(TModalHook hook) {
  return CurrentModalHook().exchange(hook ? hook : &DefaultModalHook);
}

inline int32_t RunModal(TModalRequest& request) { return CurrentModalHook().load()(request); }

// A message box with one OK button and the application's title.
inline int32_t ModalMessage(const char* text) {
  TModalRequest r;
  r.Text = text;
  return RunModal(r);
}
