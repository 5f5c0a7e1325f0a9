#include "storage/win32/rtfile_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// How long a load or save waits for another one of the same file.
constexpr DWORD kPathLockWaitMs = 5000;

TFileHandle FromWin(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

// The path in the system's wide form, made full against the current folder
// as the ANSI calls would.
bool FullPath(const char* path, std::wstring& full) {
  const int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, &wide[0], n);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  full.assign(size, L'\0');
  const DWORD len = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (len == 0 || len >= size) return false;
  full.resize(len);
  return true;
}

// The full path with the prefix that lifts the wide calls' length limit.
bool LongPath(const char* path, std::wstring& prefixed) {
  std::wstring full;
  if (!FullPath(path, full)) return false;
  if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
    prefixed = full;
  } else if (full.compare(0, 2, L"\\\\") == 0) {
    prefixed = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    prefixed = L"\\\\?\\" + full;
  }
  return true;
}

// The name beside `target` that ends with `tail`: the target's own name,
// cut short where a name would grow past the file system's 255 characters.
std::wstring Beside(const std::wstring& target, const std::string& tail) {
  const size_t name = target.find_last_of(L'\\') + 1;
  std::wstring beside = target.substr(0, name + std::min<size_t>(target.size() - name, 255 - tail.size()));
  beside.append(tail.begin(), tail.end());
  return beside;
}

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

  TPathLock AcquirePath(const char* path) override {
    std::wstring key;
    if (!FullPath(path, key)) return nullptr;
    CharUpperBuffW(&key[0], static_cast<DWORD>(key.size()));
    // A mutex name holds no "\" and is short: the name is the path's hash.
    uint64_t h = 14695981039346656037ull;
    for (wchar_t c : key) h = (h ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    char name[64];
    std::snprintf(name, sizeof name, "Local\\Kalvitrex.Settings.%08lX%08lX", static_cast<unsigned long>(h >> 32),
                  static_cast<unsigned long>(h & 0xFFFFFFFFu));
    HANDLE m = CreateMutexA(nullptr, FALSE, name);
    if (!m) return nullptr;
    // An abandoned mutex is ours too: the file it guards is replaced whole.
    const DWORD w = WaitForSingleObject(m, kPathLockWaitMs);
    if (w == WAIT_OBJECT_0 || w == WAIT_ABANDONED) return m;
    CloseHandle(m);
    return nullptr;
  }

  void ReleasePath(TPathLock lock) override {
    ReleaseMutex(static_cast<HANDLE>(lock));
    CloseHandle(static_cast<HANDLE>(lock));
  }

  TFileHandle OpenShared(const char* path) override {
    return FromWin(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr));
  }

  // The new file's name is the target's with a tail, on the system's wide
  // calls with the long-path prefix: a target just short of the ANSI calls'
  // limit leaves no room for a tail within it.
  TFileHandle CreateBeside(const char* path, std::string& tail) override {
    std::wstring target;
    if (!LongPath(path, target)) return nullptr;
    static std::atomic<uint32_t> serial{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
      char t[32];
      std::snprintf(t, sizeof t, ".~kx%lx.%x", GetCurrentProcessId(), serial++);
      HANDLE h = CreateFileW(Beside(target, t).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        tail = t;
        return h;
      }
      if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
    }
    return nullptr;
  }

  bool Flush(TFileHandle h) override { return FlushFileBuffers(static_cast<HANDLE>(h)) != FALSE; }

  TReplaced ReplaceByBeside(const char* path, const std::string& tail) override {
    std::wstring target;
    if (!LongPath(path, target)) return TReplaced::Failed;
    if (MoveFileExW(Beside(target, tail).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return TReplaced::Done;
    const DWORD e = GetLastError();
    if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION) return TReplaced::Failed;
    // An open handle keeps the file from being replaced, whatever it shares;
    // an open that shares nothing meets it.
    HANDLE probe = CreateFileW(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
      CloseHandle(probe);
      return TReplaced::Failed;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION ? TReplaced::Held : TReplaced::Failed;
  }

  bool RemoveBeside(const char* path, const std::string& tail) override {
    std::wstring target;
    return LongPath(path, target) && DeleteFileW(Beside(target, tail).c_str());
  }

  TFileHandle OpenInPlace(const char* path) override {
    return FromWin(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_WRITE_THROUGH, nullptr));
  }

  bool Rewind(TFileHandle h) override {
    LARGE_INTEGER zero{};
    return SetFilePointerEx(static_cast<HANDLE>(h), zero, nullptr, FILE_BEGIN) != FALSE;
  }

  bool EndHere(TFileHandle h) override { return SetEndOfFile(static_cast<HANDLE>(h)) != FALSE; }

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
