// Narrow interfaces through which the storage code reaches the system and the
// scope window. The Win32 layer implements them; tests implement them with
// fakes.
//
// Contents:
//   TFileHandle, TPathKind       an open file; what a path names
//   IRTFileSystem                the file, directory and disk-geometry calls of
//                                T_RTFile, and the whole-file calls of the
//                                settings file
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

// What a path names. Other: a folder, a device, or a path that cannot be
// examined; loading takes it as a missing file and saving as an unwritable one.
enum class TPathKind : uint8_t { Missing, File, Other };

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

  // --- A whole file replaced in one step (the settings file) ---
  virtual TPathKind Examine(const char* path) = 0;
  // Creates a new empty file for writing in the folder of `path`, whose
  // writes go through to the disk, and gives its name; nullptr on failure.
  virtual TFileHandle CreateBeside(const char* path, std::string& tempPath) = 0;
  // Puts what the system still holds of the file's data on the disk.
  virtual bool Flush(TFileHandle h) = 0;
  // Renames `from` to `to` in one step, replacing an existing file `to`.
  virtual bool Replace(const char* from, const char* to) = 0;
  virtual bool Remove(const char* path) = 0;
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
