// Narrow interfaces through which the storage code reaches the system and the
// scope window. The Win32 layer implements them; tests implement them with
// fakes.
//
// Contents:
//   TFileHandle, TPathKind       an open file; what a path names
//   TPathLock                    a path's exclusion
//   IRTFileSystem                the file, directory and disk-geometry calls of
//                                T_RTFile, and the whole-file calls of the
//                                settings file
//   NoFileSystem                 nothing exists, nothing can be written
//   TFontSpec, TWindowPlacement  the ruler font and the window's placement, as values
//   ISettingsWindow              what the settings read and write of the window itself
#pragma once

#include <cstdint>
#include <string>

#include "platform/ports.h"

// ---------------------------------------------------------------------------
// File system
// ---------------------------------------------------------------------------

// An open system file; nullptr means none (the Win32 side maps
// INVALID_HANDLE_VALUE to it).
using TFileHandle = void*;

// What a path names. A file is Linked when it has other names or its name is
// a link to it (replacing the name would part it from the file), ReadOnly
// when it is marked so; both read as files. Other: a folder, a device, or a
// path that cannot be examined; loading takes it as a missing file and
// saving as an unwritable one.
enum class TPathKind : uint8_t { Missing, File, Linked, ReadOnly, Other };

// A path's exclusion while held; nullptr means none.
using TPathLock = void*;

// The calls T_RTFile and the settings file make, with the Win32 meaning of each.
class IRTFileSystem {
 public:
  virtual ~IRTFileSystem() = default;

  // As GetCurrentDirectoryA: the length written (without the zero), the size
  // needed when the buffer is too small (nothing written then), 0 on failure.
  virtual uint32_t CurrentDirectory(uint32_t bufferLen, char* buffer) = 0;
  // As GetDiskFreeSpaceA on a root such as "C:\"; false on failure.
  virtual bool DiskGeometry(const char* root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                            uint32_t& freeClusters, uint32_t& totalClusters) = 0;
  // Opens an existing file for reading, through the cache, no sharing.
  virtual TFileHandle OpenRead(const char* path) = 0;
  // Creates or truncates a file for writing, no sharing, archive attribute;
  // unbuffered: bypass the cache (every transfer then a whole sector).
  virtual TFileHandle CreateWrite(const char* path, bool unbuffered) = 0;
  // As ReadFile / WriteFile: false on failure; the count done in `done`.
  virtual bool Read(TFileHandle h, void* buffer, uint32_t count, uint32_t& done) = 0;
  virtual bool Write(TFileHandle h, const void* data, uint32_t count, uint32_t& done) = 0;
  virtual bool Close(TFileHandle h) = 0;
  // Opens the existing closed file again through the cache and appends
  // `count` bytes at its end; false when any step fails.
  virtual bool AppendTail(const char* path, const void* data, uint32_t count) = 0;

  // --- The settings file: read whole and replaced whole, one user at a time ---
  // Keeps every other load and save of the file at `path`, by any thread of
  // any process of this library, from running until ReleasePath: one
  // exclusion for each file, whatever the path's spelling (case, form,
  // short names, drive letter, a link to it). Waits a few seconds at most;
  // nullptr when it could not be had in that time.
  virtual TPathLock AcquirePath(const char* path) = 0;
  virtual void ReleasePath(TPathLock lock) = 0;
  virtual TPathKind Examine(const char* path) = 0;
  // Opens an existing file for reading through the cache, sharing read,
  // write and delete, so that neither this reader nor another program's
  // handle keeps the other out.
  virtual TFileHandle OpenShared(const char* path) = 0;
  // Creates a new empty file for writing in the folder of `path`, whose
  // writes go through to the disk, named after `path` with a tail that is
  // given back; any path the system takes for `path` has room for it.
  virtual TFileHandle CreateBeside(const char* path, std::string& tail) = 0;
  // Puts what the system still holds of the file's data on the disk.
  virtual bool Flush(TFileHandle h) = 0;
  // Renames the file made beside `path` with `tail` over `path` in one step,
  // keeping the attributes `path` had; false when refused, for any reason.
  virtual bool ReplaceByBeside(const char* path, const std::string& tail) = 0;
  virtual bool RemoveBeside(const char* path, const std::string& tail) = 0;
  // Removes the files that CreateBeside made for `path` and that were never
  // renamed or removed: their saves died. Called under the path's
  // exclusion, when no live save can own one.
  virtual void RemoveLeftBeside(const char* path) = 0;
  // Opens the existing file at `path` for writing over its content in
  // place, sharing read and write with the handles that hold it open.
  virtual TFileHandle OpenInPlace(const char* path) = 0;
  // Moves to byte `at` of the file; ends the file where the last write or
  // move did.
  virtual bool MoveTo(TFileHandle h, uint32_t at) = 0;
  virtual bool EndHere(TFileHandle h) = 0;
};

// No file system: nothing exists, nothing can be written. The default until
// the platform installs its own, and a base for stand-ins that need only a
// few of the calls.
class NoFileSystem : public IRTFileSystem {
 public:
  uint32_t CurrentDirectory(uint32_t, char*) override { return 0; }
  bool DiskGeometry(const char*, uint32_t&, uint32_t&, uint32_t&, uint32_t&) override { return false; }
  TFileHandle OpenRead(const char*) override { return nullptr; }
  TFileHandle CreateWrite(const char*, bool) override { return nullptr; }
  bool Read(TFileHandle, void*, uint32_t, uint32_t& done) override { return (done = 0), false; }
  bool Write(TFileHandle, const void*, uint32_t, uint32_t& done) override { return (done = 0), false; }
  bool Close(TFileHandle) override { return false; }
  bool AppendTail(const char*, const void*, uint32_t) override { return false; }
  TPathLock AcquirePath(const char*) override { return nullptr; }
  void ReleasePath(TPathLock) override {}
  TPathKind Examine(const char*) override { return TPathKind::Missing; }
  TFileHandle OpenShared(const char*) override { return nullptr; }
  TFileHandle CreateBeside(const char*, std::string&) override { return nullptr; }
  bool Flush(TFileHandle) override { return false; }
  bool ReplaceByBeside(const char*, const std::string&) override { return false; }
  bool RemoveBeside(const char*, const std::string&) override { return false; }
  void RemoveLeftBeside(const char*) override {}
  TFileHandle OpenInPlace(const char*) override { return nullptr; }
  bool MoveTo(TFileHandle, uint32_t) override { return false; }
  bool EndHere(TFileHandle) override { return false; }
};

// ---------------------------------------------------------------------------
// The window as the settings see it
// ---------------------------------------------------------------------------

struct TFontSpec {
  std::string Name;
  int32_t Size = 0;     // points
  uint8_t Style = 0;    // kFontBold | kFontItalic
};

struct TWindowPlacement {
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Height = 0;
  int32_t Width = 0;
};

// The three controls, the ruler's drawing font and the window's current
// placement and style. Setting a position or a visibility here runs none of
// the control's handlers: loading draws nothing.
class ISettingsWindow {
 public:
  virtual ~ISettingsWindow() = default;
  virtual IUpDown& UpDownHScale() = 0;
  virtual IUpDown& UpDownVScale() = 0;
  virtual bool TestButtonVisible() const = 0;
  virtual void SetTestButtonVisible(bool on) = 0;
  // The font the ruler's canvas draws with now.
  virtual TFontSpec RulerFont() const = 0;
  // The window's current top, left, height and width in screen pixels.
  virtual TWindowPlacement Placement() const = 0;
  // The window's current style is stay-on-top.
  virtual bool StayOnTop() const = 0;
};
