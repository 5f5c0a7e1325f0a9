#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

// Every read of the file and every replacement happens inside the path's
// exclusion, which is left again; a save that cannot have it writes
// nothing and says so, while a load reads the file all the same.
TEST(IniFileSharing, ReadsAndReplacementsHappenInsideThePathsExclusion) {
  FakeFileSystem fs;
  fs.files[kPath] = "[A]\r\nk=0\r\n";
  {
    TIniFile ini(kPath, fs);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "0");
    ini.WriteString("A", "k", "1");
    ini.UpdateFile();
    fs.heldOpen.insert(kPath);   // the in-place write too
    ini.WriteString("A", "k", "2");
    ini.UpdateFile();
  }
  EXPECT_EQ(fs.files[kPath], "[A]\r\nk=2\r\n");
  EXPECT_EQ(fs.unexcluded, 0);
  EXPECT_EQ(fs.exclusions, 0);

  fs.failAcquire = true;
  TIniFile ini(kPath, fs);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "2");
  ini.WriteString("A", "k", "3");
  EXPECT_THROW(ini.UpdateFile(), EIniWriteError);
  EXPECT_EQ(fs.files[kPath], "[A]\r\nk=2\r\n");
}

// Another program holds the file open, so it cannot be replaced: the new
// content is written over it in place. When that fails, the content it had
// is put back byte for byte and the save says so; nothing is left beside it.
TEST(IniFileSharing, AFileHeldOpenIsWrittenInPlaceOrPutBack) {
  // LF line ends and no final one: a rewrite would change them.
  const std::string before = "[B]\nk=1\n[A]\nk=0";
  struct { const char* name; std::function<void(FakeFileSystem&)> fault; bool saved; } cases[] = {
      {"no fault", [](FakeFileSystem&) {}, true},
      {"a write fails once", [](FakeFileSystem& fs) { fs.failWriteAt = 1; }, true},
      {"its holder locked it past the old content", [&](FakeFileSystem& fs) { fs.heldLockedFrom = before.size(); },
       false},
      {"it cannot be opened for writing", [](FakeFileSystem& fs) { fs.readOnly.insert(kPath); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem fs;
    fs.files[kPath] = before;
    fs.heldOpen.insert(kPath);
    c.fault(fs);
    TIniFile ini(kPath, fs);
    ini.WriteString("A", "k", "22");
    ini.WriteString("A", "j", "33");
    if (c.saved) {
      EXPECT_NO_THROW(ini.UpdateFile());
      EXPECT_EQ(fs.files[kPath], "[B]\r\nk=1\r\n[A]\r\nk=22\r\nj=33\r\n");
    } else {
      EXPECT_THROW(ini.UpdateFile(), EIniWriteError);
      EXPECT_TRUE(fs.files[kPath] == before) << fs.files[kPath];
    }
    EXPECT_EQ(fs.files.size(), 1u);
  }
}

// Keys that reached the held file one update at a time before a later one
// failed stay, and only the failing one is undone.
TEST(IniFileSharing, AFailedInPlaceKeyUndoesOnlyItself) {
  FakeFileSystem fs;
  fs.files[kPath] = "[A]\r\nk=0\r\n";
  fs.heldOpen.insert(kPath);
  fs.heldLockedFrom = 12;   // "[A]\r\nk=1\r\n" fits, with "j=2\r\n" it does not
  TIniFile ini(kPath, fs);
  ini.WriteString("A", "k", "1");
  ini.WriteString("A", "j", "2");
  EXPECT_THROW(ini.UpdateFile(), EIniWriteError);
  EXPECT_EQ(fs.files[kPath], "[A]\r\nk=1\r\n");
  EXPECT_EQ(fs.files.size(), 1u);
}

// A file written in place takes its whole new content in one write, then
// its end: a save killed on the way leaves the old content or the new one,
// never a mix. Content that shrinks is written padded with blanks over the
// old length first, so that what the end cuts off is blank.
TEST(IniFileSharing, AnInPlaceSaveIsOneWriteOfTheWholeContent) {
  const std::string big(70000, 'v');
  const struct {
    const char* name;
    std::string before, value, after;
  } cases[] = {
      {"grows past a write chunk", "[A]\r\nk=" + big + "\r\n", big + big, "[A]\r\nk=" + big + big + "\r\n"},
      {"shrinks", "[A]\r\nk=" + big + "\r\n", "1", "[A]\r\nk=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem fs;
    fs.files[kPath] = c.before;
    fs.heldOpen.insert(kPath);
    TIniFile ini(kPath, fs);
    ini.WriteString("A", "k", c.value);
    ini.UpdateFile();
    EXPECT_TRUE(fs.files[kPath] == c.after);
    std::vector<uint32_t> inPlace;
    for (size_t i = 0; i < fs.writes.size(); ++i)
      if (fs.written[i] == kPath) inPlace.push_back(fs.writes[i]);
    EXPECT_EQ(inPlace, std::vector<uint32_t>{static_cast<uint32_t>(std::max(c.before.size(), c.after.size()))});
  }
}

// Whenever the file cannot be replaced by a new one, because its folder
// takes no new file or the rename is refused, it is written in place; only
// a file that cannot be written at all fails the save. A file with other
// names is written in place from the start.
TEST(IniFileSharing, AFileThatCannotBeReplacedIsWrittenInPlace) {
  const struct {
    const char* name;
    void (*fault)(FakeFileSystem&);
    bool exists, saved;
  } cases[] = {
      {"its folder takes no new file", [](FakeFileSystem& fs) { fs.failCreateBeside = true; }, true, true},
      {"the rename is refused", [](FakeFileSystem& fs) { fs.failReplace = true; }, true, true},
      {"a new file in such a folder", [](FakeFileSystem& fs) { fs.failCreateBeside = true; }, false, false},
      {"it has other names", [](FakeFileSystem& fs) { fs.linked.insert(kPath); }, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileSystem fs;
    if (c.exists) fs.files[kPath] = "[B]\r\nk=1\r\n";
    c.fault(fs);
    TIniFile ini(kPath, fs);
    ini.WriteString("A", "k", "2");
    if (c.saved) {
      EXPECT_NO_THROW(ini.UpdateFile());
      EXPECT_EQ(fs.files[kPath], "[B]\r\nk=1\r\n[A]\r\nk=2\r\n");
    } else {
      EXPECT_THROW(ini.UpdateFile(), EIniWriteError);
      EXPECT_EQ(fs.files.count(kPath), 0u);
    }
    EXPECT_EQ(fs.files.size(), c.exists ? 1u : 0u);
    if (fs.linked.count(kPath)) {
      EXPECT_EQ(fs.temps, 0);
    }
  }
}
