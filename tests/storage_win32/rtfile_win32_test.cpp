/*
 * Runs T_RTFile, the scope settings and TIniFile against real files in the temporary folder. For
 * T_RTFile, a counting file system passes the calls on to Win32FileSystem and records the sizes
 * written, so a test can check how data was split as well as what reached the disk. The settings
 * and INI tests use Win32FileSystem directly. The RTFile functions return true on an error, hence
 * the ASSERT_FALSE around them, while a failed settings or INI save throws EIniWriteError.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/ini_file.h"
#include "storage/rtfile.h"
#include "storage/scope_settings.h"
#include "storage/win32/rtfile_win32.h"
#include "tests/storage_win32/real_files.h"
#include "tests/support/storage_fakes.h"

namespace {

// The real calls of T_RTFile, with each handle write and tail counted.
struct CountingFileSystem : NoFileSystem {
  IRTFileSystem& real = Win32FileSystem();
  // Byte counts in call order. They are recorded before the real call, so a write that fails is
  // counted too.
  std::vector<uint32_t> writes, tails;
  uint32_t CurrentDirectory(uint32_t len, char* buf) override { return real.CurrentDirectory(len, buf); }
  bool DiskGeometry(const char* root, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) override {
    return real.DiskGeometry(root, a, b, c, d);
  }
  TFileHandle OpenRead(const char* path) override { return real.OpenRead(path); }
  TFileHandle CreateWrite(const char* path, bool unbuffered) override {
    return real.CreateWrite(path, unbuffered);
  }
  bool Read(TFileHandle h, void* buf, uint32_t n, uint32_t& done) override {
    return real.Read(h, buf, n, done);
  }
  bool Write(TFileHandle h, const void* data, uint32_t n, uint32_t& done) override {
    writes.push_back(n);
    return real.Write(h, data, n, done);
  }
  bool Close(TFileHandle h) override { return real.Close(h); }
  // Takes a path and not a handle: an unbuffered handle accepts only whole sectors, so the rest of
  // a file has to go in by another way.
  bool AppendTail(const char* path, const void* data, uint32_t n) override {
    tails.push_back(n);
    return real.AppendTail(path, data, n);
  }
};

struct Win32Fixture {
  CountingFileSystem fs;
  std::unique_ptr<T_RTFile> file{new T_RTFile()};
  // Members are initialised in the order declared, so this reference must stay below `file`. `fs`
  // stands first and so outlives the T_RTFile that points to it.
  T_RTFile& F = *file;
  Win32Fixture() { F.FileSystem = &fs; }
};

}  // namespace

TEST(RTFileWin32, ThousandBytesInOneSectorAndATail) {
  for (bool buffered : {false, true}) {
    SCOPED_TRACE(buffered ? "buffered" : "unbuffered");
    Win32Fixture f;
    // Must be set before the open, where CreateWrite is told whether to go unbuffered.
    f.F.Buffered = buffered;
    const std::string path = TempDir() + "kalvitrex_rtfile.txt";
    ASSERT_FALSE(RTFileOpenWrite(f.F, path));
    // The sizes 512 and 488 expected below hold only for this sector size, so the test stops here
    // on another one.
    ASSERT_EQ(f.F.BytesPerSector, 512u) << "the drive's sector size";
    // Unbuffered transfers need sector-aligned memory.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f.F.IoBuf) % 4096, 0u);
    std::string data(1000, '\0');
    // The pattern repeats every 251 bytes, which does not divide 512, so a sector that is shifted
    // or written twice shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 % 251);
    // The sixth piece covers bytes 500 to 599 and crosses the sector's end: 12 bytes fill the
    // sector and 88 start the next.
    for (size_t at = 0; at < data.size(); at += 100) ASSERT_FALSE(RTFileWrite(f.F, data.data() + at, 100));
    // Before the close only the full sector has gone out. The other 1000 - 512 = 488 bytes wait in
    // memory, and RTFileClose appends them as the tail.
    EXPECT_EQ(f.fs.writes, std::vector<uint32_t>{512});
    ASSERT_FALSE(RTFileClose(f.F));
    EXPECT_EQ(f.fs.tails, std::vector<uint32_t>{488});
    EXPECT_EQ(ReadFileBytes(path), data);
    DeleteFileA(path.c_str());
  }
}

TEST(RTFileWin32, RelativeNamesUseTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is saved here and put back at the
  // end.
  char saved[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof saved, saved);
  std::string dir = TempDir();
  dir.pop_back();   // no trailing "\" as the system reports a folder
  ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
  Win32Fixture f;
  ASSERT_FALSE(RTFileOpenWrite(f.F, "kalvitrex_relative.txt"));
  EXPECT_EQ(f.F.FullName, dir + "\\kalvitrex_relative.txt");
  EXPECT_EQ(f.F.RootDir[1], ':');
  ASSERT_FALSE(RTFileWrite(f.F, "line one\r\nline two", 18));
  ASSERT_FALSE(RTFileClose(f.F));
  EXPECT_EQ(ReadFileBytes(dir + "\\kalvitrex_relative.txt"), "line one\r\nline two");
  DeleteFileA((dir + "\\kalvitrex_relative.txt").c_str());
  SetCurrentDirectoryA(saved);
}

TEST(RTFileWin32, ReadsLinesAcrossSectors) {
  const std::string path = TempDir() + "kalvitrex_lines.txt";
  std::string content, expected;
  // Lines of 13 to 15 bytes, 4390 in all, so they fall across the ends of 512-byte sectors at
  // varying places.
  for (int i = 0; i < 300; ++i) content += "1.25\t" + std::to_string(i) + "\t-3e2\r\n";
  WriteFileBytes(path, content);
  Win32Fixture f;
  ASSERT_FALSE(RTFileOpenRead(f.F, path));
  int lines = 0;
  std::string s;
  while (!f.F.EndOfData) {
    ASSERT_FALSE(RTFileReadLine(f.F, s));
    // An empty result, such as one after the last CR LF, is not counted. `lines` is also the
    // number expected next, so a lost or split line makes the following comparisons fail.
    if (s.empty()) continue;
    EXPECT_EQ(s, "1.25\t" + std::to_string(lines) + "\t-3e2");
    ++lines;
  }
  EXPECT_EQ(lines, 300);
  EXPECT_FALSE(RTFileClose(f.F));
  DeleteFileA(path.c_str());
  EXPECT_TRUE(RTFileOpenRead(f.F, path));   // gone now
}

// The settings file on real files: the start directory rule, save and load.
TEST(ScopeSettingsWin32, SaveAndLoadThroughTheStartDirectory) {
  std::string dir = TempDir();
  dir.pop_back();
  const std::string path = dir + "\\kalvitrex_settings.ini";
  // A file left by an earlier run would otherwise feed its values into the first load.
  DeleteFileA(path.c_str());
  SettingsFixture saver;
  saver.W.FStartDir = dir;
  saver.W.FIniFileName = "kalvitrex_settings.ini";
  LoadScopeSettings(saver.W, saver.win, Win32FileSystem());
  saver.R.GridCellPixelsSize = 57;
  saver.R.BeamVertScale[1] = 0.5;
  // The fourth value is the one that comes back below as FScopeFormWidth.
  saver.win.placement = {10, 20, 400, 800};
  SaveScopeSettings(saver.W, saver.win, Win32FileSystem());
  const std::string text = ReadFileBytes(path);
  EXPECT_EQ(text.rfind("[Oscilloscope]\r\nOscVrulFontName=", 0), 0u);
  EXPECT_NE(text.find("Beam1VertScale=0.5000000000\r\n"), std::string::npos);

  // A fresh fixture, so the values checked come from the file and not from the saver's memory.
  SettingsFixture loader;
  loader.W.FStartDir = dir;
  loader.W.FIniFileName = "kalvitrex_settings.ini";
  LoadScopeSettings(loader.W, loader.win, Win32FileSystem());
  EXPECT_EQ(loader.R.GridCellPixelsSize, 57);
  EXPECT_EQ(loader.R.VertScaleIdx[1], 5);   // 0.5 units per cell
  EXPECT_EQ(loader.W.FScopeFormWidth, 800);
  DeleteFileA(path.c_str());
}

// Targets that cannot be written (a read-only attribute does not stop a
// privileged Wine user): a missing folder, a folder, a device. Each raises,
// naming the path, and leaves nothing behind.
TEST(ScopeSettingsWin32, UnwritableTargetsRaise) {
  const std::string dir = TempDir();
  const std::string folder = dir + "kalvitrex_folder.ini";
  CreateDirectoryA(folder.c_str(), nullptr);
  // AUX and CON are device names in Windows whatever folder stands before them.
  for (const std::string& path : {folder, dir + "kalvitrex_no_such_folder\\s.ini", dir + "AUX", dir + "CON"}) {
    SCOPED_TRACE(path);
    SettingsFixture f;
    try {
      SaveScopeSettingsAs(f.W, f.win, path, Win32FileSystem());
      ADD_FAILURE() << "no error";
    } catch (const EIniWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
  }
  RemoveDirectoryA(folder.c_str());
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((dir + "*.~kx*").c_str(), &found);
  // `found` is filled only when the search succeeds, and the message is built only when this check
  // fails, which is the same case.
  EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a temporary file was left: " << found.cFileName;
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

// The INI engine on real files: a missing file, a round trip that replaces
// the file, an unwritable path.
TEST(IniFileWin32, RealFiles) {
  const std::string path = TempDir() + "kalvitrex_ini_test.ini";
  DeleteFileA(path.c_str());
  {
    TIniFile ini(path, Win32FileSystem());
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    ini.WriteString("S", "k", "v");
    ini.UpdateFile();
  }
  {
    TIniFile again(path, Win32FileSystem());
    // Section and key are found whatever their case. The final text shows that replacing a value
    // keeps its place and that a new section goes to the end.
    EXPECT_EQ(again.ReadString("s", "K", "d"), "v");
    again.WriteString("S", "k", "w");
    again.WriteString("T", "x", "1");
    again.UpdateFile();   // over the existing file
  }
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\nk=w\r\n[T]\r\nx=1\r\n");
  DeleteFileA(path.c_str());
  TIniFile nowhere(TempDir() + "no_such_dir\\x.ini", Win32FileSystem());
  nowhere.WriteString("S", "k", "v");
  // The error comes from UpdateFile: the constructor and WriteString above it must accept the
  // missing folder.
  EXPECT_THROW(nowhere.UpdateFile(), EIniWriteError);
}

// A file that another program holds open without sharing cannot be read:
// loading gives the defaults, and a save leaves it alone.
TEST(IniFileWin32, FileThatCannotBeReadIsNeverWrittenOver) {
  const std::string path = TempDir() + "kalvitrex_locked.ini";
  WriteFileBytes(path, "[Other]\r\nx=1\r\n[Oscilloscope]\r\nGridCellPixelsSize=77\r\n");
  // Share mode 0 makes every other open of the file fail until this handle is closed.
  HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  SettingsFixture f;
  f.W.FIniFileName = path;
  LoadScopeSettings(f.W, f.win, Win32FileSystem());
  // 40 is the default; the 77 in the file could not be read. A save built on that failed load
  // would drop the [Other] section, so it must throw.
  EXPECT_EQ(f.R.GridCellPixelsSize, 40);
  EXPECT_THROW(SaveScopeSettings(f.W, f.win, Win32FileSystem()), EIniWriteError);
  // Must come before the read below, which would otherwise return "<missing>".
  CloseHandle(lock);
  EXPECT_EQ(ReadFileBytes(path), "[Other]\r\nx=1\r\n[Oscilloscope]\r\nGridCellPixelsSize=77\r\n");
  DeleteFileA(path.c_str());
}
