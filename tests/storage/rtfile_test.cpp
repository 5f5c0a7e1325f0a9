/*
 * Exercises T_RTFile against a FakeFileSystem: writing, closing, name resolution, sector limits
 * and line reading, with true as the result of a failed call. Writes go out in whole sectors while
 * the rest waits in the object until RTFileClose appends it, so the write tests look at the fake's
 * writes, tails and files in turn. Reads come in sector-sized blocks, and ReadAll gathers the
 * lines together with the EndOfData state that each call leaves. Messages the file object shows
 * are caught through the modal hook.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/modal.h"
#include "storage/rtfile.h"
#include "tests/support/storage_fakes.h"

namespace {

struct RTFileFixture {
  FakeFileSystem fs;
  // Declared before F because members are initialised in declaration order and F binds to *file;
  // fs comes first, so it also outlives the file object that points to it.
  std::unique_ptr<T_RTFile> file{new T_RTFile()};
  T_RTFile& F = *file;
  RTFileFixture() { F.FileSystem = &fs; }
};

// Collects the messages the file object shows.
std::vector<std::string> gMessages;
int32_t RecordMessage(TModalRequest& r) {
  gMessages.push_back(r.Text);
  return kModalOk;
}

// Swaps the hook in for one scope and empties gMessages, since that vector is global and would
// carry texts from one test to the next; the destructor puts the previous hook back even when an
// ASSERT returns early.
struct MessageHook {
  TModalHook previous;
  MessageHook() : previous(SetModalHook(&RecordMessage)) { gMessages.clear(); }
  ~MessageHook() { SetModalHook(previous); }
};

// 7 and 26 share no factor, so the letters run through the whole alphabet before repeating: a, h,
// o, v, c and so on. A 512-byte sector is 18 letters out of step with the next (512 % 26), which
// makes a swapped or doubled sector show in a comparison.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
  return s;
}

struct Line {
  std::string text;
  bool endOfData;
  bool operator==(const Line& o) const { return text == o.text && endOfData == o.endOfData; }
};

std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "[" << l.text << "]" << (l.endOfData ? " end" : "");
}

// Every line of a file, read until EndOfData or a failure.
std::vector<Line> ReadAll(const std::string& content, uint32_t sector) {
  RTFileFixture f;
  f.fs.sectorSize = sector;
  f.fs.files["C:\\work\\in.txt"] = content;
  EXPECT_FALSE(RTFileOpenRead(f.F, "in.txt"));
  std::vector<Line> lines;
  // EndOfData is tested before the read, so even an empty file gets one call and yields one empty
  // line; the guard stops a reader that never reaches the end.
  for (int guard = 0; guard < 100000 && !f.F.EndOfData; ++guard) {
    std::string s;
    if (RTFileReadLine(f.F, s)) break;
    lines.push_back({s, f.F.EndOfData});
  }
  for (uint32_t r : f.fs.reads) EXPECT_EQ(r, sector);
  EXPECT_FALSE(RTFileClose(f.F));
  return lines;
}

}  // namespace

TEST(RTFileWrite, WholeSectorsThenTheTailAtClose) {
  struct { uint32_t sector; size_t total, chunk; } cases[] = {
      {512, 1000, 1000}, {512, 1000, 100}, {512, 1000, 1}, {512, 200000, 7777},
      {4096, 65536 * 3 + 5, 65536}, {65536, 70000, 70000}, {512, 1024, 1024},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.sector << " " << c.total << " " << c.chunk);
    RTFileFixture f;
    f.fs.sectorSize = c.sector;
    ASSERT_FALSE(RTFileOpenWrite(f.F, "out.txt"));
    const std::string data = Pattern(c.total);
    for (size_t at = 0; at < c.total; at += c.chunk) {
      int32_t n = static_cast<int32_t>(std::min(c.chunk, c.total - at));
      ASSERT_FALSE(RTFileWrite(f.F, data.data() + at, n));
    }
    // For 200000 bytes in 512-byte sectors this is 390 writes (199680 bytes), with 320 left for
    // the tail, however the chunks of 7777 fall.
    std::vector<uint32_t> expected(c.total / c.sector, c.sector);
    EXPECT_EQ(f.fs.writes, expected);
    // Counts what has gone out as whole sectors; the waiting tail is not in it before the close.
    EXPECT_EQ(f.F.BytesWritten, static_cast<int64_t>(c.total / c.sector * c.sector));
    EXPECT_FALSE(RTFileClose(f.F));
    std::vector<uint32_t> tail;
    if (c.total % c.sector) tail.push_back(static_cast<uint32_t>(c.total % c.sector));
    EXPECT_EQ(f.fs.tails, tail);
    EXPECT_EQ(f.fs.files["C:\\work\\out.txt"], data);
    EXPECT_FALSE(f.F.Opened);
  }
}

TEST(RTFileWrite, BufferedChoosesTheCache) {
  for (bool buffered : {false, true}) {
    RTFileFixture f;
    f.F.Buffered = buffered;
    ASSERT_FALSE(RTFileOpenWrite(f.F, "out.txt"));
    EXPECT_EQ(f.fs.lastUnbuffered, !buffered);
  }
}

// A sector size that is no multiple of 4 puts sectors at unaligned addresses:
// the diagnostic is shown and the data still arrives whole.
TEST(RTFileWrite, UnalignedSectorsShowTheDiagnostic) {
  MessageHook hook;
  RTFileFixture f;
  f.fs.sectorSize = 3;
  ASSERT_FALSE(RTFileOpenWrite(f.F, "out.txt"));
  const std::string data = Pattern(20);
  ASSERT_FALSE(RTFileWrite(f.F, data.data(), 20));
  ASSERT_FALSE(RTFileClose(f.F));
  EXPECT_EQ(f.fs.files["C:\\work\\out.txt"], data);
  ASSERT_FALSE(gMessages.empty());
  for (const auto& m : gMessages) EXPECT_EQ(m, "Error Alignment");
  // Sector-sized buffers start aligned, so common sizes never show it.
  RTFileFixture g;
  // The first object's messages would fail the check below; g uses the fake's default of 512-byte
  // sectors.
  gMessages.clear();
  ASSERT_FALSE(RTFileOpenWrite(g.F, "out.txt"));
  ASSERT_FALSE(RTFileWrite(g.F, data.data(), 20));
  ASSERT_FALSE(RTFileWrite(g.F, Pattern(5000).data(), 5000));
  EXPECT_TRUE(gMessages.empty());
}

TEST(RTFileWrite, Failures) {
  RTFileFixture f;
  char byte = 'x';
  EXPECT_TRUE(RTFileWrite(f.F, &byte, 1));   // not open

  // A failed sector write stops the call; the pending bytes still go out at close.
  f.fs.failWriteAt = 1;
  ASSERT_FALSE(RTFileOpenWrite(f.F, "out.txt"));
  const std::string data = Pattern(1500);
  EXPECT_TRUE(RTFileWrite(f.F, data.data(), 1500));
  // The first sector went out, the second attempt is logged as 0 bytes, and the call ends there.
  EXPECT_EQ(f.fs.writes, (std::vector<uint32_t>{512, 0}));
  EXPECT_FALSE(RTFileClose(f.F));
  // The failed sector and the rest, 1500 - 512 = 988 bytes, are still pending, so the file ends up
  // whole although RTFileWrite reported a failure.
  EXPECT_EQ(f.fs.files["C:\\work\\out.txt"], data.substr(0, 512) + data.substr(512, 988));

  // A failed close leaves the tail unwritten and says so.
  RTFileFixture g;
  g.fs.failClose = true;
  ASSERT_FALSE(RTFileOpenWrite(g.F, "out.txt"));
  ASSERT_FALSE(RTFileWrite(g.F, data.data(), 100));
  EXPECT_TRUE(RTFileClose(g.F));
  EXPECT_TRUE(g.fs.tails.empty());

  // So does a failed append of the tail.
  RTFileFixture h;
  h.fs.failAppend = true;
  ASSERT_FALSE(RTFileOpenWrite(h.F, "out.txt"));
  ASSERT_FALSE(RTFileWrite(h.F, data.data(), 100));
  EXPECT_TRUE(RTFileClose(h.F));
}

TEST(RTFileClose, AnUnopenedObjectSucceedsAndDoesNothing) {
  RTFileFixture f;
  EXPECT_FALSE(RTFileClose(f.F));
  EXPECT_EQ(f.fs.closes, 0);
  ASSERT_FALSE(RTFileOpenWrite(f.F, "out.txt"));
  EXPECT_FALSE(RTFileClose(f.F));
  EXPECT_FALSE(RTFileClose(f.F));   // a second close: nothing more
  EXPECT_EQ(f.fs.closes, 1);
}

// Opening an open object closes it first, so neither its handle nor its tail
// is lost.
TEST(RTFileOpen, ReopeningClosesTheOpenFileFirst) {
  RTFileFixture f;
  ASSERT_FALSE(RTFileOpenWrite(f.F, "first.txt"));
  const std::string data = Pattern(100);
  ASSERT_FALSE(RTFileWrite(f.F, data.data(), 100));
  ASSERT_FALSE(RTFileOpenWrite(f.F, "second.txt"));
  EXPECT_EQ(f.fs.closes, 1);
  EXPECT_EQ(f.fs.files["C:\\work\\first.txt"], data);
  // Bytes left over from first.txt would otherwise end up at the head of second.txt.
  EXPECT_EQ(f.F.PendingBytes, 0);
}

TEST(RTFileOpen, NameRules) {
  // 3 + 251 = 254 characters, the longest current directory accepted; one more fails. The limit is
  // on the directory, since the accepted full name, with a backslash and x.txt added, has 260.
  const std::string long254 = "C:\\" + std::string(251, 'd');
  struct { std::string dir, name; bool fails; const char* full; const char* root; } cases[] = {
      {"C:\\work", "D:\\data\\x.txt", false, "D:\\data\\x.txt", "D:\\"},
      {"C:\\work", "x.txt", false, "C:\\work\\x.txt", "C:\\"},
      {"C:\\", "x.txt", false, "C:\\x.txt", "C:\\"},
      {"C:\\work", "\\x.txt", false, "C:\\work\\x.txt", "C:\\"},
      {"C:\\work\\", "sub\\x.txt", false, "C:\\work\\sub\\x.txt", "C:\\"},
      {"\\\\server\\share", "x.txt", true, "", ""},       // no drive letter
      {"\\\\server\\share", "E:x.txt", false, "E:x.txt", "E:\\"},
      {"", "x.txt", true, "", ""},
      {"C", "x.txt", true, "", ""},
      {long254, "x.txt", false, nullptr, "C:\\"},
      {long254 + "d", "x.txt", true, "", ""},             // longer than the buffer
      // A network name is absolute, with the share as its root.
      {"C:\\work", "\\\\srv\\share\\dir\\x.txt", false, "\\\\srv\\share\\dir\\x.txt",
       "\\\\srv\\share\\"},
      {"C:\\work", "\\\\srv\\share", false, "\\\\srv\\share", "\\\\srv\\share\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir + " + " + c.name);
    RTFileFixture f;
    f.fs.curDir = c.dir;
    EXPECT_EQ(RTFilePrepare(f.F, c.name), c.fails);
    if (c.fails) continue;
    EXPECT_EQ(f.F.FullName, c.full ? std::string(c.full) : c.dir + "\\" + c.name);
    EXPECT_STREQ(f.F.FullNameChars, f.F.FullName.c_str());
    EXPECT_STREQ(f.F.RootDir, c.root);
    // Exactly one root reaches the file system, the one worked out from the full name.
    EXPECT_EQ(f.fs.roots, std::vector<std::string>{c.root});
    EXPECT_EQ(f.F.BytesPerSector, 512u);
  }
}

TEST(RTFileOpen, SectorSizeLimits) {
  struct { uint32_t sector; bool geometryFails, fails; } cases[] = {
      {512, false, false}, {65536, false, false}, {1, false, false},
      {0, false, true},    {65537, false, true},  {512, true, true},
  };
  for (auto c : cases) {
    RTFileFixture f;
    f.fs.sectorSize = c.sector;
    f.fs.geometryFails = c.geometryFails;
    EXPECT_EQ(RTFileOpenWrite(f.F, "x.txt"), c.fails) << c.sector;
    EXPECT_EQ(f.F.Opened, !c.fails);
  }
  RTFileFixture f;
  EXPECT_TRUE(RTFileOpenRead(f.F, "missing.txt"));
  EXPECT_FALSE(f.F.Opened);
  f.F.FileSystem = nullptr;
  EXPECT_TRUE(RTFileOpenWrite(f.F, "x.txt"));
}

TEST(RTFileReadLine, Lines) {
  using L = std::vector<Line>;
  const std::string longLine(2000, 'x');
  // A run of CR and LF characters counts as one line end, so blank lines vanish except at the
  // start of the file, where an empty line comes first. EndOfData is learnt from a block that
  // comes back short: abc with CR LF is 5 bytes, fills a 5-byte block, and the end appears on the
  // next call with an empty line.
  struct { std::string content; uint32_t sector; L lines; } cases[] = {
      {"123\r\n456", 512, {{"123", false}, {"456", true}}},
      {"123\r\n456\r\n", 512, {{"123", false}, {"456", true}}},
      // CR at the end of one block, LF at the start of the next: one line end.
      {"abc\r\ndef\r\n", 4, {{"abc", false}, {"def", true}}},
      {"ab\r\n\r\n\r\n\r\ncd", 3, {{"ab", false}, {"cd", true}}},
      {"ab\rcd", 3, {{"ab", false}, {"cd", true}}},
      {"a\r\n\r\n\n\rb\n", 512, {{"a", false}, {"b", true}}},
      // A size that is an exact multiple of the block: one more call.
      {"abc\r\n", 5, {{"abc", false}, {"", true}}},
      {"abcd\r\nxy\r\n", 5, {{"abcd", false}, {"xy", false}, {"", true}}},
      {"abcd\r\n\r\n\r\n", 5, {{"abcd", false}, {"", true}}},
      {longLine + "\ntail", 512, {{longLine, false}, {"tail", true}}},
      {"", 512, {{"", true}}},
      {"\r\n\r\nabc", 512, {{"", false}, {"abc", true}}},
      // The run of line ends reaches into the last, short block.
      {std::string("a\0b\r\n", 5), 2, {{std::string("a\0b", 3), false}, {"", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sector " << c.sector << ": " << c.content.substr(0, 20));
    EXPECT_EQ(ReadAll(c.content, c.sector), c.lines);
  }
}

TEST(RTFileReadLine, Failures) {
  RTFileFixture f;
  std::string s = "old";
  EXPECT_TRUE(RTFileReadLine(f.F, s));   // not open
  // The caller's string is emptied even when the call fails, so no old text passes for a line.
  EXPECT_EQ(s, "");
  f.fs.files["C:\\work\\in.txt"] = "abc\r\n";
  ASSERT_FALSE(RTFileOpenRead(f.F, "in.txt"));
  f.fs.failRead = true;
  EXPECT_TRUE(RTFileReadLine(f.F, s));
  // A read error leaves EndOfData false, so a loop that watches that flag alone would not stop
  // while reads keep failing; ReadAll also breaks on the result.
  EXPECT_FALSE(f.F.EndOfData);
}
