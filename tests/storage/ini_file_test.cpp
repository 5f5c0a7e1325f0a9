/*
 * Checks TIniFile's parsing and rewriting of INI text against an in-memory file system. Reads are
 * answered from content that is loaded once, and WriteString changes only that content until
 * UpdateFile carries it to the file. The tests therefore compare two views: what ReadString
 * returns, and the exact bytes in fs.files after an update. The fake's counters of opens,
 * temporary files and writes show how often the file was touched.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "storage/ini_file.h"
#include "tests/support/storage_fakes.h"

namespace {

// An INI file over the in-memory file system, holding `content` (no file
// when null).
struct IniFixture {
  FakeFileSystem fs;
  // Must stay declared after fs: members are constructed in declaration order, and ini is given fs
  // here.
  TIniFile ini{"C:\\s.ini", fs};
  explicit IniFixture(const char* content = nullptr) {
    // Stored after ini is constructed, so the tests rely on ini not reading the file before its
    // first use. The text is a C string and ends at its first zero byte.
    if (content) fs.files["C:\\s.ini"] = content;
  }
  // The file after the writes so far.
  const std::string& Text() {
    // Without this update the map would still hold the old bytes, since writes wait in memory.
    ini.UpdateFile();
    return fs.files["C:\\s.ini"];
  }
};

}  // namespace

TEST(IniFile, ReadsValues) {
  IniFixture f(
      "; leading comment\r\n"
      "orphan=outside any section\r\n"
      "[Alpha]\r\n"
      "  Plain =  hello world  \r\n"
      "Quoted=\"  padded  \"\r\n"
      "Single=' x '\r\n"
      "Unmatched=\"abc'\r\n"
      "Empty=\r\n"
      "; Commented=no\r\n"
      "#Hashed=no\r\n"
      "Dup=first\r\n"
      "dup=second\r\n"
      "NoEquals line\r\n"
      "Eq=a=b\r\n"
      "\r\n"
      "[beta]\n"
      "lf=only\n"
      "[Gamma]\r"
      "cr=only\r");
  // Names match without regard to case and the first duplicate wins. Blanks around a value go, but
  // those inside a matching pair of quotes stay; a mismatched pair is kept as text. Only the first
  // equals sign splits, so "Eq=a=b" gives "a=b".
  struct { const char* sec; const char* key; const char* value; } cases[] = {
      {"Alpha", "Plain", "hello world"},  {"ALPHA", "plain", "hello world"},
      {"Alpha", "Quoted", "  padded  "},  {"Alpha", "Single", " x "},
      {"Alpha", "Unmatched", "\"abc'"},   {"Alpha", "Empty", ""},
      {"Alpha", "Commented", "<def>"},    {"Alpha", "#Hashed", "<def>"},
      {"Alpha", "Dup", "first"},          {"Alpha", "NoEquals line", "<def>"},
      {"Alpha", "Eq", "a=b"},             {"Beta", "LF", "only"},
      {"gamma", "cr", "only"},            {"Alpha", "orphan", "<def>"},
      {"Alpha", "lf", "<def>"},           {"Missing", "Plain", "<def>"},
  };
  for (auto c : cases) EXPECT_EQ(f.ini.ReadString(c.sec, c.key, "<def>"), c.value) << c.key;
  EXPECT_EQ(f.fs.OpensOf("C:\\s.ini"), 1u);   // read once, then kept
}

TEST(IniFile, MissingFileGivesDefaults) {
  IniFixture f;
  EXPECT_EQ(f.ini.ReadString("A", "k", "d"), "d");
  EXPECT_EQ(f.ini.ReadInteger("A", "k", 8), 8);
  EXPECT_TRUE(f.ini.ReadBool("A", "k", true));
  EXPECT_TRUE(f.fs.files.empty());   // reading never creates the file
}

TEST(IniFile, IntegerAndBoolReadsFallBackToTheDefault) {
  IniFixture f("[A]\r\nhex=0x0C\r\nbad=yes\r\nbig=4000000000\r\non=2\r\noff=0\r\n");
  EXPECT_EQ(f.ini.ReadInteger("A", "hex", 8), 12);
  EXPECT_EQ(f.ini.ReadInteger("A", "bad", 8), 8);
  // 4000000000 is above 2147483647, the largest 32-bit int, so the default comes back rather than
  // a wrapped number.
  EXPECT_EQ(f.ini.ReadInteger("A", "big", 8), 8);
  EXPECT_TRUE(f.ini.ReadBool("A", "on", false));
  EXPECT_FALSE(f.ini.ReadBool("A", "off", true));
  EXPECT_TRUE(f.ini.ReadBool("A", "bad", true));
}

TEST(IniFile, ValuesAreCutAt2047Characters) {
  std::string line = "[A]\r\nlong=" + std::string(5000, 'x') + "\r\n";
  IniFixture f(line.c_str());
  EXPECT_EQ(f.ini.ReadString("A", "long", ""), std::string(2047, 'x'));
}

TEST(IniFile, WriteReplacesInPlaceAndKeepsEverythingElse) {
  IniFixture f(
      "; top comment\r\n"
      "[First]\r\n"
      "a=1\r\n"
      "B = 2\r\n"
      "b=shadowed\r\n"
      "\r\n"
      "[Second]\n"
      "c=3\n");
  // The first match, "B = 2", is replaced whole: it takes the caller's spelling and loses its
  // blanks, while the shadowed duplicate stays. The rewrite also turns the bare LF line ends into
  // CRLF.
  f.ini.WriteString("first", "b", "two");
  EXPECT_EQ(f.Text(),
            "; top comment\r\n[First]\r\na=1\r\nb=two\r\nb=shadowed\r\n\r\n[Second]\r\nc=3\r\n");
  EXPECT_EQ(f.ini.ReadString("First", "B", ""), "two");
}

TEST(IniFile, WriteAddsKeysAtTheEndOfTheirSection) {
  IniFixture f("[First]\r\na=1\r\n; note\r\n\r\n[Second]\r\nc=3\r\n");
  // The new key goes after the comment but before the blank line that separates the sections.
  f.ini.WriteString("First", "new", "x");
  f.ini.WriteString("Second", "d", "4");
  f.ini.WriteString("Third", "e", "5");
  EXPECT_EQ(f.Text(),
            "[First]\r\na=1\r\n; note\r\nnew=x\r\n\r\n[Second]\r\nc=3\r\nd=4\r\n[Third]\r\ne=5\r\n");
}

// A section named twice reads as one; new keys go to its first part.
TEST(IniFile, RepeatedSectionsActAsOne) {
  IniFixture f("[A]\r\nx=1\r\n[B]\r\nx=b\r\n[a]\r\nx=shadowed\r\ny=2\r\n");
  EXPECT_EQ(f.ini.ReadString("A", "x", ""), "1");
  EXPECT_EQ(f.ini.ReadString("A", "y", ""), "2");
  f.ini.WriteString("A", "z", "3");
  // Unlike z, y already exists in the second part, so it is replaced there instead of being added
  // to the first.
  f.ini.WriteString("A", "y", "4");
  EXPECT_EQ(f.Text(), "[A]\r\nx=1\r\nz=3\r\n[B]\r\nx=b\r\n[a]\r\nx=shadowed\r\ny=4\r\n");
}

TEST(IniFile, WriteCreatesTheFile) {
  IniFixture f;
  f.ini.WriteString("S", "k", "v");
  f.ini.WriteString("S", "k2", "");
  EXPECT_EQ(f.Text(), "[S]\r\nk=v\r\nk2=\r\n");
}

// A value can never forge lines of its own.
TEST(IniFile, WrittenValuesStayOnOneLine) {
  IniFixture f;
  // CR and LF each become one blank, hence the two blanks on either side of "[Evil]" in the
  // result.
  f.ini.WriteString("S", "k", "one\r\n[Evil]\r\nx=1");
  // The explicit length 5 keeps the zero byte in the string; the written value then ends before
  // it, as "ab".
  std::string withZero("ab\0cd", 5);
  f.ini.WriteString("S", "z", withZero);
  EXPECT_EQ(f.Text(), "[S]\r\nk=one  [Evil]  x=1\r\nz=ab\r\n");
}

TEST(IniFile, FailedWriteRaisesWithThePath) {
  IniFixture f("[S]\r\nk=old\r\n");
  f.fs.readOnly.insert("C:\\s.ini");
  f.ini.WriteString("S", "k", "new");
  EXPECT_EQ(f.ini.ReadString("S", "k", ""), "new");   // kept in memory meanwhile
  try {
    f.ini.UpdateFile();
    FAIL() << "no error";
  } catch (const EIniWriteError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\s.ini");
  }
  EXPECT_EQ(f.fs.files["C:\\s.ini"], "[S]\r\nk=old\r\n");
}

// However many keys a save writes, the file is written once.
TEST(IniFile, WritesReachTheFileOnceForAllKeys) {
  IniFixture f("[S]\r\nk=old\r\n");
  // Even numbers go to T and odd ones to S, so k52 is looked up in T below.
  for (int i = 0; i < 54; ++i) f.ini.WriteString(i % 2 ? "S" : "T", "k" + std::to_string(i), "v");
  f.ini.WriteString("S", "k", "new");
  EXPECT_EQ(f.fs.temps, 0);   // nothing written yet
  f.ini.UpdateFile();
  EXPECT_EQ(f.fs.temps, 1);
  EXPECT_EQ(f.fs.writes.size(), 1u);
  f.ini.UpdateFile();   // nothing new: nothing written
  EXPECT_EQ(f.fs.temps, 1);
  // A second object has to load the file itself, which proves the values arrived there and not
  // just in the first one's memory.
  TIniFile again("C:\\s.ini", f.fs);
  EXPECT_EQ(again.ReadString("S", "k", ""), "new");
  EXPECT_EQ(again.ReadString("T", "k52", ""), "v");
}

TEST(IniFile, GarbageLoadsAsDefaults) {
  static const char kJunk[] = "\0\0[\x01=\xff\r\n==\r\n[]\r\n=x\r\n[A\r\nk=v";
  // The length is passed because the text begins with zero bytes; subtracting 1 drops the
  // literal's terminator.
  std::string junk(kJunk, sizeof kJunk - 1);
  FakeFileSystem fs;
  fs.files["p"] = junk;
  TIniFile ini("p", fs);
  EXPECT_EQ(ini.ReadString("A", "k", "d"), "v");   // "[A" without "]" still opens section A
  EXPECT_EQ(ini.ReadString("", "x", "d"), "d");
  EXPECT_EQ(ini.ReadString("Other", "k", "d"), "d");
}
