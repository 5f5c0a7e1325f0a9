// The settings file's INI engine.
//
//   SettingsFileSystem, SetSettingsFileSystem   the file port used by default
//   EIniWriteError                              "Unable to write to <path>"
//   TIniFile                                    reader and writer on one path
//
// The file form: lines "[Section]" and "Key=Value", CR LF line ends. Section
// and key names match without regard to case; values are read with the blanks
// around them and one pair of matching quotes removed, at most 2047
// characters; a missing file, section or key gives the default. A write
// replaces the value in place or adds the key at the end of its section,
// creating the section at the end of the file and the file itself as needed;
// every other line stays as it was (line ends become CR LF). Lines starting
// with ";" or "#" are comments; of duplicate keys the first wins, and a
// section named twice reads as one.
//
// Only a regular file is read, into one buffer, with an index of its
// distinct sections and keys by hashed name, so a file of any shape costs
// little more than its size. It is opened sharing read, write and delete,
// and read under the path's exclusion (IRTFileSystem::AcquirePath), which
// every reader and writer of the file in any process of this library takes:
// the first read of the keys reads it once. Writes are kept in memory;
// UpdateFile, under the exclusion as one step, removes what saves that died
// left beside the file, reads the file again, merges the writes into what it
// holds then (another writer's sections stay) and replaces it: a new file
// beside it, written, flushed, then renamed over it, with the old one's
// attributes. A failure at any step leaves the previous file whole. A file
// that cannot be replaced so (its folder takes no new file, another program
// holds it, it has other names or is reached through a link) is written
// over in place, in one write, and should that fail the previous content
// goes back; a read-only file is never written.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage_ports.h"

constexpr size_t kIniMaxValueLen = 2047;

// The port settings files go through unless given another. The platform
// layer installs its own once; until then there is none: every file reads
// as missing and no write succeeds.
IRTFileSystem& SettingsFileSystem();
void SetSettingsFileSystem(IRTFileSystem* fs);

class EIniWriteError : public std::runtime_error {
 public:
  explicit EIniWriteError(const std::string& path)
      : std::runtime_error("Unable to write to " + path) {}
};

class TIniFile {
 public:
  enum class LineKind : uint8_t { Other, Section, Key };

  // Touches no file: the content is read at the first read or write.
  explicit TIniFile(std::string path, IRTFileSystem& fs = SettingsFileSystem());
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // The text parsed as an int (decimal, "$" or "0x" hexadecimal); `def` when
  // the key is missing or its text does not parse.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
  // As ReadInteger, non-zero is true.
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  // Kept in memory until UpdateFile, reading no file; reads see it at once.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Puts the writes not yet in the file into it, in one update. Should that
  // fail, the keys go in one update each, in the order written, until one
  // fails: then EIniWriteError, with the keys before it in the file and no
  // later one, as if each write had gone to the file at once. A file that
  // exists but could not be read, a read-only file, and a path that names
  // no regular file, are never written: EIniWriteError at once, as when the
  // path's exclusion could not be had.
  void UpdateFile();

 private:
  struct Content;
  struct Write {
    std::string section, key, line;
  };
  // The file's content at the first read.
  void Load();
  // The file's content as it is now, into content_ and source_.
  void ReadContent();
  class Writer;
  // Puts the file's content with the first `count` writes in its place: by
  // a new file renamed over it, or written over it in place.
  bool Commit(size_t count);
  bool CommitByReplace(size_t count);
  bool CommitInPlace(size_t count);
  // The content with the first `count` writes merged in.
  void WriteMerged(Writer& out, size_t count);

  std::string path_;
  IRTFileSystem& fs_;
  enum class Source : uint8_t { NotYet, Missing, Read, Unreadable } source_ = Source::NotYet;
  std::unique_ptr<Content> content_;
  std::vector<Write> writes_;
  size_t committed_ = 0;   // writes already in the file
  bool replacedSinceRead_ = false;   // the file no longer holds content_ as read
  size_t onDisk_ = 0;                 // the file's length as last read or written
};
