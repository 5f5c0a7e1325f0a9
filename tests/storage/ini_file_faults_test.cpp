#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "tests/support/storage_fakes.h"

namespace {

const char kPath[] = "C:\\work\\Vexa_Panel.ini";

// A settings file shared with another scope and larger than one write, so
// that a later write can fail too.
std::string SharedFile() {
  std::string s = "[Oscilloscope_B]\r\nGridCellPixelsSize=90\r\n";
  for (int i = 0; i < 3000; ++i) s += "; comment line " + std::to_string(i) + " of the other scope\r\n";
  return s + "[Oscilloscope]\r\nGridCellPixelsSize=20\r\n[Miscellaneous]\r\nReadDelayPerSample=3\r\n";
}

}  // namespace

// Whatever step of the update fails, the save says so with the path, the
// previous file stays byte for byte, and no temporary file is left. A file
// that could not be replaced by a new one is written in place instead.
TEST(IniFileFaults, AFailedUpdateLeavesThePreviousFileWhole) {
  struct { const char* name; std::function<void(FakeFileSystem&)> fault; bool inPlace; } cases[] = {
      {"the temporary file cannot be created", [](FakeFileSystem& fs) { fs.failCreateBeside = true; }, true},
      {"the first write fails", [](FakeFileSystem& fs) { fs.failWritesFrom = 0; }, false},
      {"the second write fails", [](FakeFileSystem& fs) { fs.failWritesFrom = 1; }, false},
      {"the flush fails", [](FakeFileSystem& fs) { fs.failFlush = true; }, false},
      {"the close fails", [](FakeFileSystem& fs) { fs.failClose = true; }, true},
      {"the rename fails", [](FakeFileSystem& fs) { fs.failReplace = true; }, true},
      {"the rename fails and so does the write in place",
       [](FakeFileSystem& fs) {
         fs.failReplace = true;
         fs.heldOpen.insert(kPath);
         fs.heldLockedFrom = 0;
       },
       false},
      {"the file is read-only", [](FakeFileSystem& fs) { fs.readOnly.insert(kPath); }, false},
      {"the file could not be read", [](FakeFileSystem& fs) { fs.unreadable.insert(kPath); }, false},
      {"a read error", [](FakeFileSystem& fs) { fs.failRead = true; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFixture f;
    const std::string before = SharedFile();
    f.fs.files[kPath] = before;
    c.fault(f.fs);
    f.Load();
    f.R.GridCellPixelsSize = 33;
    if (c.inPlace) {
      EXPECT_NO_THROW(f.Save());
      const std::string& after = f.fs.files[kPath];
      EXPECT_EQ(after.rfind(before.substr(0, before.find("[Oscilloscope]\r\n")), 0), 0u);
      EXPECT_NE(after.find("[Oscilloscope]\r\nGridCellPixelsSize=33\r\n"), std::string::npos);
    } else {
      try {
        f.Save();
        ADD_FAILURE() << "no error";
      } catch (const EIniWriteError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Unable to write to ") + kPath);
      }
      EXPECT_TRUE(f.fs.files[kPath] == before);
    }
    EXPECT_EQ(f.fs.files.size(), 1u);
  }
}

// A file that was never read is never written: not even a temporary file.
TEST(IniFileFaults, AFileThatCouldNotBeReadIsLeftAlone) {
  for (bool readError : {false, true}) {
    SettingsFixture f;
    f.fs.files[kPath] = SharedFile();
    if (readError) f.fs.failRead = true; else f.fs.unreadable.insert(kPath);
    f.Load();
    EXPECT_EQ(f.R.GridCellPixelsSize, 40) << "defaults";
    EXPECT_THROW(f.Save(), EIniWriteError);
    EXPECT_EQ(f.fs.temps, 0);
  }
}

// A folder, a device, a missing folder: loading gives the defaults without
// reading anything, and saving raises.
TEST(IniFileFaults, NoRegularFile) {
  struct { const char* name; std::function<void(FakeFileSystem&)> shape; } cases[] = {
      {"a folder", [](FakeFileSystem& fs) { fs.folders.insert(kPath); }},
      {"a device", [](FakeFileSystem& fs) { fs.devices.insert(kPath); }},
      {"a missing folder", [](FakeFileSystem& fs) { fs.missingFolders.insert("C:\\work\\"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFixture f;
    c.shape(f.fs);
    f.Load();
    EXPECT_EQ(f.R.GridCellPixelsSize, 40);
    EXPECT_TRUE(f.fs.reads.empty());
    EXPECT_THROW(f.Save(), EIniWriteError);
    EXPECT_TRUE(f.fs.files.empty());
  }
}

// When the whole update fails but single keys still fit, the file ends with
// exactly the keys before the failing one, and every other section stays.
TEST(IniFileFaults, AFullDiskKeepsTheKeysBeforeTheFailingOne) {
  SettingsFixture f;
  const std::string before = SharedFile();
  f.fs.files[kPath] = before;
  f.Load();
  // Room for what was there and three new keys: the font size, bold and
  // italic replace nothing, so each one makes the file longer.
  f.fs.diskQuota = before.size() + std::string("OscVrulFontName=Arial\r\nOscVrulFontSize=8\r\n"
                                               "OscVrulFontStyleBold=0\r\n").size();
  EXPECT_THROW(f.Save(), EIniWriteError);
  const std::string& after = f.fs.files[kPath];
  EXPECT_EQ(after, before.substr(0, before.find("[Miscellaneous]")) +
                       "OscVrulFontName=Arial\r\nOscVrulFontSize=8\r\nOscVrulFontStyleBold=0\r\n"
                       "[Miscellaneous]\r\nReadDelayPerSample=3\r\n");
  EXPECT_EQ(f.fs.files.size(), 1u);
}
