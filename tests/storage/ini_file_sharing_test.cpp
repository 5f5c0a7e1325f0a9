#include <gtest/gtest.h>

#include <string>

#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "tests/support/storage_fakes.h"

namespace {

const char kPath[] = "C:\\work\\shared.ini";

}  // namespace

// Two writers of one file, each with its own section, whose writes were made
// before either update: each update merges into what the file holds then,
// so neither undoes the other.
TEST(IniFileSharing, UpdatesMergeIntoTheFileAsItIsThen) {
  FakeFileSystem fs;
  fs.files[kPath] = "[A]\r\nk=0\r\n[B]\r\nk=0\r\n";
  TIniFile a(kPath, fs), b(kPath, fs);
  EXPECT_EQ(a.ReadString("A", "k", ""), "0");
  EXPECT_EQ(b.ReadString("B", "k", ""), "0");
  a.WriteString("A", "k", "1");
  b.WriteString("B", "k", "2");
  a.UpdateFile();
  b.UpdateFile();
  EXPECT_EQ(fs.files[kPath], "[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
  b.WriteString("B", "k", "3");
  b.UpdateFile();
  a.WriteString("A", "j", "4");
  a.UpdateFile();
  EXPECT_EQ(fs.files[kPath], "[A]\r\nk=1\r\nj=4\r\n[B]\r\nk=3\r\n");
}

// Scope settings saved by three scopes with their own suffixes, one after
// the other but each loaded before any saved: every section keeps its save.
TEST(IniFileSharing, ThreeScopesSavingOneFileKeepTheirOwnSections) {
  FakeFileSystem fs;
  SettingsFixture scopes[3];
  const char* suffixes[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    scopes[i].W.FIniSectionSuffix = suffixes[i];
    LoadScopeSettings(scopes[i].W, scopes[i].win, fs);
    scopes[i].R.GridCellPixelsSize = 20 + i;
  }
  {
    // All three settle what they write before the first reaches the file.
    TIniFile files[] = {TIniFile(scopes[0].Path(), fs), TIniFile(scopes[1].Path(), fs),
                        TIniFile(scopes[2].Path(), fs)};
    for (int i = 0; i < 3; ++i) WriteScopeSettings(files[i], scopes[i].W, scopes[i].win);
    for (TIniFile& f : files) f.UpdateFile();
  }
  TIniFile check(scopes[0].Path(), fs);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(check.ReadString(std::string("Oscilloscope_") + suffixes[i], "GridCellPixelsSize", ""),
              std::to_string(20 + i));
}
