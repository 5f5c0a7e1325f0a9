// T_RTFile reading a whole in-memory file line by line through a line sink,
// for the tests of the sink and of the replay's line decoder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "storage/rtfile.h"
#include "tests/support/storage_fakes.h"

// Reads `content`, as the file C:\\work\\in.txt on a drive of `sector`-byte
// sectors, line by line, each line through a fresh Sink; `each` gets the
// file object, the line delivered and the sink after every line read.
template <typename Sink, typename Each>
void ReadEachLine(const std::string& content, uint32_t sector, Each each) {
  FakeFileSystem fs;
  fs.sectorSize = sector;
  fs.files["C:\\work\\in.txt"] = content;
  std::unique_ptr<T_RTFile> f(new T_RTFile());
  f->FileSystem = &fs;
  EXPECT_FALSE(RTFileOpenRead(*f, "in.txt"));
  for (int guard = 0; guard < 1000 && !f->EndOfData; ++guard) {
    Sink sink;
    f->LineSink = &sink;
    std::string s;
    const bool failed = RTFileReadLine(*f, s);
    f->LineSink = nullptr;
    EXPECT_FALSE(failed);
    if (failed) break;
    each(*f, s, sink);
  }
  RTFileClose(*f);
}

