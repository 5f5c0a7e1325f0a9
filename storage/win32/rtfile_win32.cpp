#include "storage/win32/rtfile_win32.h"

#include <windows.h>

#include <string>

namespace {

TFileHandle FromWin(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

class Win32RTFileSystem : public IRTFileSystem {
 public:
  uint32_t CurrentDirectory(uint32_t bufferLen, char* buffer) override {
    return GetCurrentDirectoryA(bufferLen, buffer);
  }

  bool DiskGeometry(const char* root, uint32_t& sectorsPerCluster, uint32_t& bytesPerSector,
                    uint32_t& freeClusters, uint32_t& totalClusters) override {
    DWORD spc = 0, bps = 0, fc = 0, tc = 0;
    if (!GetDiskFreeSpaceA(root, &spc, &bps, &fc, &tc)) return false;
    sectorsPerCluster = spc;
    bytesPerSector = bps;
    freeClusters = fc;
    totalClusters = tc;
    return true;
  }

  TFileHandle OpenRead(const char* path) override {
    return FromWin(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  }

  TFileHandle CreateWrite(const char* path, bool unbuffered) override {
    DWORD flags = FILE_ATTRIBUTE_ARCHIVE | (unbuffered ? FILE_FLAG_NO_BUFFERING : 0);
    return FromWin(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr));
  }

  bool Read(TFileHandle h, void* buffer, uint32_t count, uint32_t& done) override {
    DWORD n = 0;
    BOOL ok = ReadFile(static_cast<HANDLE>(h), buffer, count, &n, nullptr);
    done = n;
    return ok != FALSE;
  }

  bool Write(TFileHandle h, const void* data, uint32_t count, uint32_t& done) override {
    DWORD n = 0;
    BOOL ok = WriteFile(static_cast<HANDLE>(h), data, count, &n, nullptr);
    done = n;
    return ok != FALSE;
  }

  bool Close(TFileHandle h) override { return CloseHandle(static_cast<HANDLE>(h)) != FALSE; }

  // A folder or a device (AUX, CON, COM1 in any folder) is Other: reading
  // one could block for ever, and writing over one is no save.
  TPathKind Examine(const char* path) override {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD e = GetLastError();
      return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? TPathKind::Missing : TPathKind::Other;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TPathKind::Other;
    // No access asked: this neither reads nor waits, and sharing does not stop it.
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return TPathKind::Other;
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return disk ? TPathKind::File : TPathKind::Other;
  }

  TFileHandle CreateBeside(const char* path, std::string& tempPath) override {
    std::string folder(path);
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash + 1);
    char name[MAX_PATH] = {};
    if (!GetTempFileNameA(folder.c_str(), "kxs", 0, name)) return nullptr;   // creates it
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DeleteFileA(name);
      return nullptr;
    }
    tempPath = name;
    return h;
  }

  bool Flush(TFileHandle h) override { return FlushFileBuffers(static_cast<HANDLE>(h)) != FALSE; }

  bool Replace(const char* from, const char* to) override {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }

  bool Remove(const char* path) override { return DeleteFileA(path) != FALSE; }

  // The tail goes through the cache: an unbuffered handle could only write
  // whole sectors.
  bool AppendTail(const char* path, const void* data, uint32_t count) override {
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER zero{};
    bool ok = SetFilePointerEx(h, zero, nullptr, FILE_END) != FALSE;
    DWORD n = 0;
    ok = ok && WriteFile(h, data, count, &n, nullptr) && n == count;
    return (CloseHandle(h) != FALSE) && ok;
  }
};

}  // namespace

IRTFileSystem& Win32FileSystem() {
  static Win32RTFileSystem fs;
  return fs;
}
