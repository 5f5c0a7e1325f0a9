#include "storage/rtfile.h"

#include <algorithm>
#include <cstring>

#include "platform/modal.h"

namespace {

// IoBuf is indexed from 1, as BufPos and BufLen count.
uint8_t* At(T_RTFile& F, int32_t index) { return F.IoBuf + (index - 1); }

bool Misaligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % 4 != 0; }

bool IsLineEnd(uint8_t c) { return c == 13 || c == 10; }

// Moves the pending bytes to the start of the buffer.
void Compact(T_RTFile& F) {
  int32_t len = F.BufLen - F.BufPos + 1;
  if (len > 0) std::memmove(F.IoBuf, At(F, F.BufPos), static_cast<size_t>(len));
  F.BufLen = std::max(len, 0);
  F.BufPos = 1;
}

// Skips the run of line-end bytes from BufPos; true when it reaches the end
// of the block, which is then marked empty.
bool SkipLineEnds(T_RTFile& F) {
  while (F.BufPos <= F.BufLen && IsLineEnd(*At(F, F.BufPos))) ++F.BufPos;
  if (F.BufPos <= F.BufLen) return false;
  F.BufLen = 0;
  F.BufPos = 1;
  return true;
}

void Reset(T_RTFile& F) {
  F.LineRest.clear();
  F.DirText.clear();
  F.FullName.clear();
  F.FullNameChars = F.FullName.c_str();
  F.EofSeen = F.EndOfData = F.Opened = F.InLineEnd = false;
  F.FileHandle = nullptr;
  F.BytesWritten = 0;
  std::memset(F.IoBuf, 0, sizeof F.IoBuf);
  F.BufPos = 1;
  F.BufLen = 0;
  F.PendingBytes = 0;
  F.CurDirLen = 0;
  std::memset(F.CurDir, 0, sizeof F.CurDir);
  std::memset(F.RootDir, 0, sizeof F.RootDir);
  F.SectorsPerCluster = F.FreeClusters = F.TotalClusters = F.BytesPerSector = 0;
}

void SetRoot(T_RTFile& F, char drive) {
  F.RootDir[0] = drive;
  F.RootDir[1] = ':';
  F.RootDir[2] = '\\';
}

// Prepares, then keeps the handle that `open` gives.
template <typename Open>
bool OpenWith(T_RTFile& F, const std::string& Name, Open open) {
  if (RTFilePrepare(F, Name)) return true;
  TFileHandle h = open();
  if (!h) return true;
  F.FileHandle = h;
  F.Opened = true;
  return false;
}

}  // namespace

bool RTFilePrepare(T_RTFile& F, const std::string& Name) {
  // Opening again without a close would leak the handle and drop a writer's
  // tail: close it properly first.
  if (F.Opened) RTFileClose(F);
  Reset(F);
  IRTFileSystem* fs = F.FileSystem;
  if (!fs) return true;

  if (Name.size() >= 2 && Name[1] == ':') {
    SetRoot(F, Name[0]);
  } else if (Name.compare(0, 2, "\\\\") == 0) {
    // A network path such as a file dialog returns for a share: absolute,
    // not a name below the current directory. Its root is "\\server\share\".
    size_t server = Name.find('\\', 2);
    size_t share = server == std::string::npos ? server : Name.find('\\', server + 1);
    std::string root = share == std::string::npos ? Name + '\\' : Name.substr(0, share + 1);
    if (root.size() >= sizeof F.RootDir) return true;
    std::memcpy(F.RootDir, root.c_str(), root.size() + 1);
  } else {
    // The buffer holds 255 characters with the zero; a longer directory gives
    // the size needed instead and leaves the buffer empty.
    uint32_t n = fs->CurrentDirectory(255, F.CurDir);
    F.CurDirLen = static_cast<int32_t>(std::min<uint32_t>(n, 255));
    if (n < 2 || n > 254 || F.CurDir[1] != ':') return true;
    SetRoot(F, F.CurDir[0]);
    F.DirText.assign(F.CurDir, n);
    if (F.DirText.back() != '\\' && Name.compare(0, 1, "\\") != 0) F.DirText += '\\';
  }

  F.BytesPerSector = 0;
  if (!fs->DiskGeometry(F.RootDir, F.SectorsPerCluster, F.BytesPerSector, F.FreeClusters,
                        F.TotalClusters))
    return true;
  if (F.BytesPerSector == 0 || F.BytesPerSector > kRTFileBufSize) return true;

  F.DirText += Name;
  F.FullName = F.DirText;
  F.FullNameChars = F.FullName.c_str();
  return false;
}

bool RTFileOpenRead(T_RTFile& F, const std::string& Name) {
  return OpenWith(F, Name, [&] { return F.FileSystem->OpenRead(F.FullNameChars); });
}

bool RTFileOpenWrite(T_RTFile& F, const std::string& Name) {
  return OpenWith(F, Name, [&] { return F.FileSystem->CreateWrite(F.FullNameChars, !F.Buffered); });
}

bool RTFileWrite(T_RTFile& F, const void* Data, int32_t Count) {
  if (!F.Opened) return true;
  if (Count > 0 && !Data) return true;
  const int32_t sector = static_cast<int32_t>(F.BytesPerSector);
  if (sector <= 0 || sector > kRTFileBufSize) return true;
  const uint8_t* src = static_cast<const uint8_t*>(Data);

  int32_t done = 0;
  while (done < Count) {
    // Compact only when the next data would not fit behind the pending bytes.
    if (kRTFileBufSize - F.BufLen < Count - done && F.BufPos > 1) Compact(F);
    int32_t n = std::min(Count - done, kRTFileBufSize - F.BufLen);
    std::memcpy(At(F, F.BufLen + 1), src + done, static_cast<size_t>(n));
    F.BufLen += n;
    done += n;
    F.PendingBytes += n;
    while (F.PendingBytes >= sector) {
      if (Misaligned(At(F, F.BufPos))) ModalMessage("Error Alignment");
      uint32_t written = 0;
      // A short write is a failure too: the sector is not on the disk.
      if (!F.FileSystem->Write(F.FileHandle, At(F, F.BufPos), F.BytesPerSector, written) ||
          written != F.BytesPerSector)
        return true;
      F.BytesWritten += sector;
      F.PendingBytes -= sector;
      F.BufPos += sector;
    }
  }
  if (F.PendingBytes == 0) {
    F.BufPos = 1;
    F.BufLen = 0;
  } else if (Misaligned(At(F, F.BufPos))) {
    Compact(F);
  }
  return false;
}

bool RTFileClose(T_RTFile& F) {
  if (!F.Opened) return false;
  F.Opened = false;
  TFileHandle h = F.FileHandle;
  F.FileHandle = nullptr;
  if (!F.FileSystem->Close(h)) return true;
  if (F.PendingBytes == 0) return false;
  bool ok = F.FileSystem->AppendTail(F.FullNameChars, At(F, F.BufPos),
                                     static_cast<uint32_t>(F.PendingBytes));
  F.PendingBytes = 0;
  F.BufPos = 1;
  F.BufLen = 0;
  return !ok;
}

bool RTFileReadBlock(T_RTFile& F, int32_t Count, int32_t& N) {
  if (!F.Opened) return true;
  uint32_t want = static_cast<uint32_t>(std::clamp(Count, 0, kRTFileBufSize));
  uint32_t got = 0;
  bool ok = F.FileSystem->Read(F.FileHandle, F.IoBuf, want, got);
  N = static_cast<int32_t>(std::min(got, want));
  if (!ok) return true;
  if (static_cast<uint32_t>(N) < want) F.EofSeen = true;
  return false;
}

bool RTFileReadLine(T_RTFile& F, std::string& S) {
  S.clear();
  bool failed = false;
  for (;;) {
    if (F.BufLen == 0) {
      int32_t n = 0;
      failed = RTFileReadBlock(F, static_cast<int32_t>(F.BytesPerSector), n);
      F.BufLen = n;
      if (F.BufLen == 0) {
        if (!F.EofSeen) return true;
        // The last line without a line break, or nothing more at all.
        S.swap(F.LineRest);
        F.LineRest.clear();
        F.EndOfData = true;
        return false;
      }
      F.BufPos = 1;
      // A run of line ends split across blocks is still one run: the rest of
      // it is skipped here rather than read as an empty line.
      if (F.InLineEnd) {
        if (SkipLineEnds(F)) {
          if (F.EofSeen) {
            F.EndOfData = true;
            return failed;
          }
          continue;
        }
        F.InLineEnd = false;
      }
    }

    const uint8_t* start = At(F, F.BufPos);
    const uint8_t* end = At(F, F.BufLen + 1);
    const uint8_t* stop = std::find_if(start, end, IsLineEnd);
    const size_t take = static_cast<size_t>(stop - start);
    if (F.LineSink) {
      if (take > 0) F.LineSink->Take(start, take);
    } else {
      F.LineRest.append(reinterpret_cast<const char*>(start), take);
    }
    F.BufPos += static_cast<int32_t>(stop - start);
    if (stop == end) {
      F.BufLen = 0;   // the line goes on in the next block
      continue;
    }

    S.swap(F.LineRest);
    F.LineRest.clear();
    if (SkipLineEnds(F)) {
      F.InLineEnd = true;
      if (F.EofSeen) F.EndOfData = true;
    }
    return failed;
  }
}
