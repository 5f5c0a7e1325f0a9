// T_RTFile: a file object that writes a file in whole disk sectors through a
// 64 KB buffer, optionally bypassing the system's cache, and reads a text file
// line by line in sector-sized blocks.
//
//   RTFilePrepare     reset, build the full path and the sector size
//   RTFileOpenRead    open an existing file for reading
//   RTFileOpenWrite   create or truncate a file for writing (set Buffered first)
//   RTFileWrite       append bytes; the handle only ever sees whole sectors
//   RTFileClose       close; a writer appends its last partial sector
//   RTFileReadBlock   read up to one block into IoBuf
//   RTFileReadLine    the next line (handed to LineSink as it is read, when set)
//
// A name with a drive ("C:...") or a network name ("\\server\share\...") is
// used as it is; any other name is taken below the current directory, which
// must then start with a drive.
//
// Every operation returns a failure flag (true = failed) and raises nothing.
// The object reaches the system only through FileSystem, which its owner sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage_ports.h"

constexpr int32_t kRTFileBufSize = 65536;

// Takes the bytes of one line, in the pieces in which they are read.
class IRTLineSink {
 public:
  virtual ~IRTLineSink() = default;
  virtual void Take(const uint8_t* data, size_t count) = 0;
};

struct T_RTFile {
  T_RTFile() = default;
  T_RTFile(const T_RTFile&) = delete;              // FullNameChars points into FullName
  T_RTFile& operator=(const T_RTFile&) = delete;

  bool Buffered = false;                 // writer: true through the cache, false unbuffered
  // Reader: when set, the bytes of the line being read go to it as they come
  // instead of into LineRest, and the line delivered is empty; memory then
  // stays the same however long a line is.
  IRTLineSink* LineSink = nullptr;
  TFileHandle FileHandle = nullptr;
  // Indexed 1..65536 by BufPos and BufLen. Aligned to the largest sector size
  // in use, so that unbuffered transfers, which always start a whole number
  // of sectors into the buffer, are sector-aligned in memory too.
  alignas(4096) uint8_t IoBuf[kRTFileBufSize] = {};
  std::string LineRest;                  // reader: the current line so far
  int32_t BufPos = 1;                    // writer: first byte not yet written; reader: next to scan
  int32_t BufLen = 0;                    // last valid byte (0 = empty)
  int32_t PendingBytes = 0;              // writer: BufLen - BufPos + 1
  std::string FullName;                  // the full path (c_str() ends it with one zero)
  const char* FullNameChars = nullptr;   // FullName's characters, for the system calls
  std::string DirText;                   // the directory prefix, then prefix + name
  bool Opened = false;
  int64_t BytesWritten = 0;              // bytes written through the handle in whole sectors
  char CurDir[256] = {};
  char RootDir[256] = {};                // drive letter, ":", "\"
  int32_t CurDirLen = 0;
  uint32_t SectorsPerCluster = 0;
  uint32_t FreeClusters = 0;
  uint32_t TotalClusters = 0;
  uint32_t BytesPerSector = 0;           // 1..65536 once prepared
  bool EofSeen = false;                  // reader: a read returned fewer bytes than asked
  bool EndOfData = false;                // reader: the last line has been delivered
  // Reader: the last line ended at the end of a block, so line-end bytes at
  // the start of the next block still belong to that run.
  bool InLineEnd = false;
  IRTFileSystem* FileSystem = nullptr;   // set by the owner; without it every open fails
};

bool RTFilePrepare(T_RTFile& F, const std::string& Name);        // true = failed
bool RTFileOpenRead(T_RTFile& F, const std::string& Name);       // true = failed
bool RTFileOpenWrite(T_RTFile& F, const std::string& Name);      // true = failed
bool RTFileWrite(T_RTFile& F, const void* Data, int32_t Count);  // true = failed
bool RTFileClose(T_RTFile& F);                                   // true = failed
bool RTFileReadBlock(T_RTFile& F, int32_t Count, int32_t& N);    // true = failed
bool RTFileReadLine(T_RTFile& F, std::string& S);                // true = failed
