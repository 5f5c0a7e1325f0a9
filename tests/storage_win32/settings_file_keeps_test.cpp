// A settings save keeps what the user stored, however the file is named,
// held, linked or left behind by a save that died, and writes the file that
// was loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "storage/win32/rtfile_win32.h"
#include "tests/storage_win32/real_files.h"
#include "tests/support/storage_fakes.h"

namespace {

const std::string kSaved = "GridCellPixelsSize=88\r\n";

// A scope whose settings live at `path`, loaded from it; it saves a new
// grid size.
struct Saver : SettingsFixture {
  explicit Saver(const std::string& path) {
    W.FIniFileName = path;
    LoadScopeSettings(W, win, Win32FileSystem());
  }
  void SaveNow() {
    R.GridCellPixelsSize = 88;
    SaveScopeSettings(W, win, Win32FileSystem());
  }
};

bool Saved(const std::string& path) { return ReadFileBytes(path).find(kSaved) != std::string::npos; }

}  // namespace

// Saves that died left their new files beside the settings file: the next
// save removes them, and nothing that belongs to another file.
TEST(SettingsFileKeeps, ASaveRemovesWhatDeadSavesLeftBeside) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "left.ini";
  WriteFileBytes(path, "[Oscilloscope]\r\n");
  const std::vector<std::string> dead = {"left.ini.~kx1f4.0", "LEFT.INI.~kx2a.1b"};
  const std::vector<std::string> kept = {"left.ini", "left.ini.bak", "left.ini.~kx", "left.ini2.~kx5.0",
                                         "other.ini.~kx1f4.0"};
  for (const std::string& n : dead) WriteFileBytes(folder.Path() + n, "[Oscilloscope]\r\nx=1\r\n");
  for (const std::string& n : kept)
    if (n != "left.ini") WriteFileBytes(folder.Path() + n, "x");
  Saver(path).SaveNow();
  std::vector<std::string> names = NamesIn(folder.Path());
  std::sort(names.begin(), names.end());
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);
  EXPECT_TRUE(Saved(path));
}

// Whatever else holds the file or its folder, a file that can be written is
// saved: through a handle with no data access (as file browsers and virus
// scanners hold one), or in a folder that takes no new file.
TEST(SettingsFileKeeps, AWritableFileSavesWhateverHoldsItOrItsFolder) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "holders.ini";
  WriteFileBytes(path, "[Other]\r\nx=1\r\n");
  {
    const std::wstring wide(path.begin(), path.end());
    HANDLE attributesOnly = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(attributesOnly, INVALID_HANDLE_VALUE);
    Saver saver(path);
    EXPECT_NO_THROW(saver.SaveNow());
    CloseHandle(attributesOnly);
    EXPECT_TRUE(Saved(path));
    EXPECT_EQ(ReadFileBytes(path).rfind("[Other]\r\nx=1\r\n", 0), 0u);
  }

  // An immutable folder: the file in it may be written, no file be made.
  WriteFileBytes(path, "[Other]\r\nx=1\r\n");
  const std::string unixFolder = UnixPath(folder.Path());
  const std::string probe = folder.Path() + "probe";
  auto takesNewFiles = [&] {
    HANDLE h = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileA(probe.c_str());
    return true;
  };
  // Wine does not wait for a Unix program: each change is awaited by its effect.
  struct Mutable {
    std::string folder;
    std::function<bool()> takesNewFiles;
    ~Mutable() {
      if (!folder.empty() && RunUnix("/usr/bin/chattr -i " + folder)) Eventually(takesNewFiles);
    }
  } undo{"", takesNewFiles};
  if (!unixFolder.empty() && RunUnix("/usr/bin/chattr +i " + unixFolder)) {
    undo.folder = unixFolder;
    Eventually([&] { return !takesNewFiles(); });
  }
  if (takesNewFiles()) GTEST_SKIP() << "no folder here takes no new file";
  Saver saver(path);
  EXPECT_NO_THROW(saver.SaveNow());
  EXPECT_TRUE(Saved(path));
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"holders.ini"});
}

// A holder that lets others read the file but not write it: the settings
// load, and the save says it could not write, leaving the file as it was.
TEST(SettingsFileKeeps, AFileHeldAgainstWritersIsLeftAlone) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "readers.ini";
  const std::string before = "[Other]\r\nx=1\r\n[Oscilloscope]\r\nGridCellPixelsSize=77\r\n";
  WriteFileBytes(path, before);
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  Saver saver(path);
  EXPECT_EQ(saver.R.GridCellPixelsSize, 77);
  EXPECT_THROW(saver.SaveNow(), EIniWriteError);
  CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"readers.ini"});
}

// The attributes the user gave the file stay through a save that replaces
// it; a read-only file is not written at all.
TEST(SettingsFileKeeps, ASaveKeepsTheFilesAttributes) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "marked.ini";
  const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, FILE_ATTRIBUTE_ARCHIVE};
  int kept = 0;
  for (DWORD attributes : cases) {
    SCOPED_TRACE(attributes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFileBytes(path, "[Oscilloscope]\r\n");
    SetFileAttributesA(path.c_str(), attributes);
    if (GetFileAttributesA(path.c_str()) != attributes) continue;   // not kept by this file system
    Saver(path).SaveNow();
    EXPECT_TRUE(Saved(path));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes);
    ++kept;
  }
  EXPECT_GT(kept, 0) << "no attributes kept by this file system";
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  const std::string before = "[Oscilloscope]\r\nGridCellPixelsSize=77\r\n";
  WriteFileBytes(path, before);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  const DWORD readOnly = GetFileAttributesA(path.c_str());
  ASSERT_TRUE(readOnly & FILE_ATTRIBUTE_READONLY);
  Saver saver(path);
  EXPECT_THROW(saver.SaveNow(), EIniWriteError);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), readOnly);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file with a second name, or whose name is a link to a file in another
// folder, is written through the name it was saved by: every name sees the
// save, and each stays what it was.
TEST(SettingsFileKeeps, AFileWithOtherNamesIsWrittenThroughTheLink) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "named.ini";
  const std::string second = folder.Path() + "second.ini";
  WriteFileBytes(path, "[Oscilloscope]\r\n");
  ASSERT_TRUE(CreateHardLinkA(second.c_str(), path.c_str(), nullptr));
  Saver(path).SaveNow();
  EXPECT_TRUE(Saved(path));
  EXPECT_TRUE(Saved(second));
  WriteFileBytes(second, "still one file");
  EXPECT_EQ(ReadFileBytes(path), "still one file");
  DeleteFileA(second.c_str());

  const std::string elsewhere = folder.Path() + "elsewhere";
  const std::string target = elsewhere + "\\target.ini";
  const std::string link = folder.Path() + "link.ini";
  CreateDirectoryA(elsewhere.c_str(), nullptr);
  WriteFileBytes(target, "[Oscilloscope]\r\n");
  const std::string unixTarget = UnixPath(target), unixLink = UnixPath(link);
  if (unixTarget.empty() || !RunUnix("/bin/ln -s " + unixTarget + " " + unixLink) ||
      !Eventually([&] { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
    DeleteFileA(target.c_str());
    RemoveDirectoryA(elsewhere.c_str());
    GTEST_SKIP() << "no symbolic link could be made here";
  }
  Saver(link).SaveNow();
  EXPECT_TRUE(Saved(target));
  WriteFileBytes(target, "still a link");
  EXPECT_EQ(ReadFileBytes(link), "still a link");
  EXPECT_EQ(NamesIn(elsewhere + "\\"), std::vector<std::string>{"target.ini"});
  // Wine deletes the file a link names, not the link.
  RunUnix("/bin/rm " + unixLink);
  Eventually([&] {
    const std::vector<std::string> names = NamesIn(folder.Path());
    return std::find(names.begin(), names.end(), "link.ini") == names.end();
  });
  DeleteFileA(target.c_str());
  RemoveDirectoryA(elsewhere.c_str());
}

// A client that switched the file calls to the OEM code page, as console
// programs do: the save reaches the file that the load read, named in that
// code page, and no file of the ANSI code page's name.
TEST(SettingsFileKeeps, TheFileThatLoadsIsTheFileThatSaves) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "t4m_\xE9.ini";
  auto named = [&](UINT codePage) {
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(codePage, 0, path.c_str(), -1, wide, MAX_PATH);
    return std::wstring(wide);
  };
  const std::wstring oem = named(CP_OEMCP), ansi = named(CP_ACP);
  ASSERT_NE(oem, ansi) << "the two code pages name one file";
  SetFileApisToOEM();
  WriteFileBytes(path, "[Oscilloscope]\r\nGridCellPixelsSize=77\r\n");
  Saver saver(path);
  EXPECT_EQ(saver.R.GridCellPixelsSize, 77);
  EXPECT_NO_THROW(saver.SaveNow());
  Saver again(path);
  SetFileApisToANSI();
  EXPECT_EQ(again.R.GridCellPixelsSize, 88);
  EXPECT_EQ(GetFileAttributesW(ansi.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(oem.c_str());
  DeleteFileW(ansi.c_str());
}
