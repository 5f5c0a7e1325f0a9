// The settings file on real files when other programs hold it open, and in
// folders whose paths come close to the system's limit.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "storage/win32/rtfile_win32.h"
#include "tests/storage_win32/real_files.h"
#include "tests/support/storage_fakes.h"

// Another program holds the settings file open for reading, as the C
// run-time library's fopen(path, "r") does (sharing read and write, not
// delete): the settings load from it, and a save writes it in place.
TEST(SettingsFileWin32, AFileHeldOpenByAnotherProgramLoadsAndSaves) {
  DeepFolder folder(TempDir().size() + 30);
  const std::string path = folder.Path() + "held.ini";
  const std::string before = "[Other]\r\nx=1\r\n[Oscilloscope]\r\nGridCellPixelsSize=77\r\n";
  WriteFileBytes(path, before);
  FILE* held = std::fopen(path.c_str(), "r");
  ASSERT_NE(held, nullptr);
  SettingsFixture f;
  f.W.FIniFileName = path;
  LoadScopeSettings(f.W, f.win, Win32FileSystem());
  EXPECT_EQ(f.R.GridCellPixelsSize, 77);
  f.R.GridCellPixelsSize = 88;
  EXPECT_NO_THROW(SaveScopeSettings(f.W, f.win, Win32FileSystem()));
  const std::string after = ReadFileBytes(path);
  EXPECT_EQ(after.rfind("[Other]\r\nx=1\r\n[Oscilloscope]\r\n", 0), 0u);
  EXPECT_NE(after.find("GridCellPixelsSize=88\r\n"), std::string::npos);
  EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"held.ini"});
  std::fclose(held);
}

// Whatever the folder's length, a path the system takes saves and loads
// again, and no save leaves a file beside the settings file; a path longer
// than the system takes loads as no file and its save fails.
TEST(SettingsFileWin32, FoldersUpToTheSystemsLimitSave) {
  const struct { size_t pathLength; bool taken; } cases[] = {
      {200, true}, {240, true}, {252, true}, {253, true}, {256, true}, {259, true}, {264, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathLength);
    const std::string name = "s.ini";
    DeepFolder folder(c.pathLength - name.size() - 1);
    const std::string path = folder.Path() + name;
    ASSERT_EQ(path.size(), c.pathLength);
    SettingsFixture saver;
    saver.W.FIniFileName = path;
    LoadScopeSettings(saver.W, saver.win, Win32FileSystem());
    saver.R.GridCellPixelsSize = 66;
    for (int save = 0; save < 2; ++save) {   // a new file, then one replaced
      if (c.taken) {
        EXPECT_NO_THROW(SaveScopeSettings(saver.W, saver.win, Win32FileSystem()));
      } else {
        EXPECT_THROW(SaveScopeSettings(saver.W, saver.win, Win32FileSystem()), EIniWriteError);
      }
      EXPECT_EQ(NamesIn(folder.Path()), c.taken ? std::vector<std::string>{name} : std::vector<std::string>{});
    }
    SettingsFixture loader;
    loader.W.FIniFileName = path;
    LoadScopeSettings(loader.W, loader.win, Win32FileSystem());
    EXPECT_EQ(loader.R.GridCellPixelsSize, c.taken ? 66 : 40);
  }
}

namespace {

// Takes the path's exclusion on a thread of its own; Wait tells whether it
// was had within `ms`.
class OtherUser {
 public:
  explicit OtherUser(const std::string& path)
      : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), thread_([this, path] {
          TPathLock lock = Win32FileSystem().AcquirePath(path.c_str());
          had_ = lock != nullptr;
          SetEvent(done_);
          if (lock) Win32FileSystem().ReleasePath(lock);
        }) {}
  ~OtherUser() {
    thread_.join();
    CloseHandle(done_);
  }
  bool Had(DWORD ms) { return WaitForSingleObject(done_, ms) == WAIT_OBJECT_0 && had_; }

 private:
  HANDLE done_;
  bool had_ = false;
  std::thread thread_;
};

}  // namespace

// One exclusion for each file, whatever the spelling of its path: case,
// slashes, dots, a relative path, the long-path prefix, short names, another
// drive letter that reaches the same folder. While it is held, a user of the
// same file waits and a user of another file does not. A second name of the
// file (a hard link) is the same file too.
TEST(SettingsFileWin32, OneExclusionForEachFileWhateverThePathsSpelling) {
  DeepFolder folder(TempDir().size() + 40);
  const std::string dir = folder.Path();
  const std::string path = dir + "kx_exclusion_settings.ini";
  WriteFileBytes(path, "[A]\r\n");
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  SetCurrentDirectoryA(dir.c_str());
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  std::string slashes = path;
  for (char& c : slashes) c = c == '\\' ? '/' : c;
  char shortFile[MAX_PATH] = {}, shortFolder[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(path.c_str(), shortFile, MAX_PATH), 0u);
  ASSERT_GT(GetShortPathNameA(dir.c_str(), shortFolder, MAX_PATH), 0u);
  std::vector<std::string> spellings = {upper, slashes, dir + "kx_sub\\..\\kx_exclusion_settings.ini",
                                        "KX_Exclusion_Settings.INI", "\\\\?\\" + path, shortFile,
                                        std::string(shortFolder) + "kx_exclusion_settings.ini"};
  const std::string second = dir + "kx_exclusion_second.ini";
  ASSERT_TRUE(CreateHardLinkA(second.c_str(), path.c_str(), nullptr));
  spellings.push_back(second);
  const std::string otherDrive = OtherDriveForm(path);
  if (!otherDrive.empty()) spellings.push_back(otherDrive);
  for (const std::string& same : spellings) {
    SCOPED_TRACE(same);
    TPathLock held = Win32FileSystem().AcquirePath(path.c_str());
    ASSERT_NE(held, nullptr);
    OtherUser other(same);
    EXPECT_FALSE(other.Had(150));
    Win32FileSystem().ReleasePath(held);
    EXPECT_TRUE(other.Had(2000));
  }
  TPathLock held = Win32FileSystem().AcquirePath(path.c_str());
  OtherUser elsewhere(dir + "kx_exclusion_settings2.ini");
  EXPECT_TRUE(elsewhere.Had(2000));
  Win32FileSystem().ReleasePath(held);
  SetCurrentDirectoryA(current);
}

// Another process of this library holding the exclusion: this one waits for
// it. The other process is this program again, running the next test.
TEST(SettingsFileWin32, TheExclusionReachesOtherProcesses) {
  const std::string path = TempDir() + "kx_exclusion_shared.ini";
  const std::string ready = "kx_exclusion_ready_" + std::to_string(GetCurrentProcessId());
  HANDLE readyEvent = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" --gtest_filter=SettingsFileWin32.HeldByThisProcessForAnother";
  SetEnvironmentVariableA("KX_HOLD_PATH", path.c_str());
  SetEnvironmentVariableA("KX_HOLD_READY", ready.c_str());
  // Its report is of no interest here: it goes nowhere.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE nowhere = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = si.hStdError = nowhere;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  CloseHandle(nowhere);
  SetEnvironmentVariableA("KX_HOLD_PATH", nullptr);
  SetEnvironmentVariableA("KX_HOLD_READY", nullptr);
  ASSERT_EQ(WaitForSingleObject(readyEvent, 20000), WAIT_OBJECT_0);
  const DWORD from = GetTickCount();
  TPathLock lock = Win32FileSystem().AcquirePath(path.c_str());
  const DWORD waited = GetTickCount() - from;
  EXPECT_NE(lock, nullptr);
  if (lock) Win32FileSystem().ReleasePath(lock);
  EXPECT_GE(waited, 300u);
  WaitForSingleObject(pi.hProcess, 20000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(readyEvent);
}

// The other process's part of the test before: holds the exclusion for half
// a second once it is had. Skipped when run on its own.
TEST(SettingsFileWin32, HeldByThisProcessForAnother) {
  char path[MAX_PATH], ready[MAX_PATH];
  if (!GetEnvironmentVariableA("KX_HOLD_PATH", path, MAX_PATH) ||
      !GetEnvironmentVariableA("KX_HOLD_READY", ready, MAX_PATH))
    GTEST_SKIP() << "run by TheExclusionReachesOtherProcesses";
  TPathLock lock = Win32FileSystem().AcquirePath(path);
  ASSERT_NE(lock, nullptr);
  HANDLE readyEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
  ASSERT_NE(readyEvent, nullptr);
  SetEvent(readyEvent);
  CloseHandle(readyEvent);
  Sleep(500);
  Win32FileSystem().ReleasePath(lock);
}
