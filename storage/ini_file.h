// The settings file's INI engine.
//
//   IIniStore, DefaultIniStore   where the file's bytes come from and go to
//   EIniWriteError               "Unable to write to <path>"
//   TIniFile                     reader and writer on one path
//
// The file form: lines "[Section]" and "Key=Value", CR LF line ends. Section
// and key names match without regard to case; values are read with the blanks
// around them and one pair of matching quotes removed, at most 2047
// characters; a missing file, section or key gives the default. A write
// replaces the value in place or adds the key at the end of its section,
// creating the section at the end of the file and the file itself as needed;
// every other line stays as it was. Lines starting with ";" or "#" are
// comments; of duplicate keys the first wins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

constexpr size_t kIniMaxValueLen = 2047;

// The whole file as bytes.
class IIniStore {
 public:
  virtual ~IIniStore() = default;
  // The file's content; false when it does not exist or cannot be read.
  virtual bool Load(const std::string& path, std::string& content) = 0;
  // Replaces the file's content, creating the file; false on failure.
  virtual bool Save(const std::string& path, const std::string& content) = 0;
};

// Plain C file streams on the path as given.
IIniStore& DefaultIniStore();

class EIniWriteError : public std::runtime_error {
 public:
  explicit EIniWriteError(const std::string& path)
      : std::runtime_error("Unable to write to " + path) {}
};

class TIniFile {
 public:
  enum class LineKind : uint8_t { Other, Section, Key };
  struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string name;      // section or key name, trimmed
    size_t valueAt = 0;    // Key: where the value starts (after "=")
  };

  // Touches no file: the content is read at the first read or write.
  explicit TIniFile(std::string path, IIniStore& store = DefaultIniStore());

  const std::string& FileName() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def);
  // The text parsed as an int (decimal, "$" or "0x" hexadecimal); `def` when
  // the key is missing or its text does not parse.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
  // As ReadInteger, non-zero is true.
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  // Writes the file at once; throws EIniWriteError when that fails, leaving
  // what earlier writes put in the file.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  // The line of the first key of that name in a section of that name, or npos.
  size_t FindKey(const std::string& section, const std::string& key) const;
  void Load();
  void Insert(size_t at, std::string line);

  std::string path_;
  IIniStore& store_;
  bool loaded_ = false;
  std::vector<std::string> lines_;   // without line ends
  std::vector<ParsedLine> parsed_;   // what each line is, kept in step with lines_
};
