#include "storage/win32/rtfile_win32.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// How long a load or save waits for another one of the same file.
constexpr DWORD kPathLockWaitMs = 5000;

TFileHandle FromWin(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

// The path in the system's wide form, in the code page that the ANSI file
// calls use at this moment: a client may have switched them to the OEM one,
// and every call of one load or save must reach the same file.
bool Widen(const char* path, std::wstring& wide) {
  const UINT codePage = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  const int n = MultiByteToWideChar(codePage, 0, path, -1, nullptr, 0);
  if (n <= 0) return false;
  wide.assign(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, path, -1, &wide[0], n);
  wide.resize(static_cast<size_t>(n - 1));
  return true;
}

// "\\?\C:\x" is "C:\x", "\\?\UNC\s\x" is "\\s\x".
std::wstring WithoutPrefix(const std::wstring& path) {
  if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\\\" + path.substr(8);
  if (path.compare(0, 4, L"\\\\?\\") == 0) return path.substr(4);
  return path;
}

// The path in the system's wide form, made full against the current folder
// as the ANSI calls would.
bool FullPath(const char* path, std::wstring& full) {
  std::wstring wide;
  if (!Widen(path, wide)) return false;
  wide = WithoutPrefix(wide);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  full.assign(size, L'\0');
  const DWORD len = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (len == 0 || len >= size) return false;
  full.resize(len);
  return true;
}

// A full path with the prefix that lifts the wide calls' length limit.
std::wstring Prefixed(const std::wstring& full) {
  if (full.compare(0, 4, L"\\\\.\\") == 0) return full;
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool LongPath(const char* path, std::wstring& prefixed) {
  std::wstring full;
  if (!FullPath(path, full)) return false;
  prefixed = Prefixed(full);
  return true;
}

std::wstring Upper(std::wstring s) {
  if (!s.empty()) CharUpperBuffW(&s[0], static_cast<DWORD>(s.size()));
  return s;
}

// What the system calls the open file or folder: links followed, long
// names, the drive as the system sees it (another drive letter for the same
// folder, or a network drive's share, gives the same), without the prefix.
bool FinalPathOf(HANDLE h, std::wstring& final) {
  std::wstring buf(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD n = GetFinalPathNameByHandleW(h, &buf[0], static_cast<DWORD>(buf.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return false;
    if (n < buf.size()) {
      buf.resize(n);
      final = WithoutPrefix(buf);
      return true;
    }
    buf.assign(n + 1, L'\0');
  }
  return false;
}

// A file or folder by its full path, opened with no access: to look at it,
// which neither reads nor waits, and which no sharing keeps out.
HANDLE OpenToLook(const std::wstring& full) {
  return CreateFileW(Prefixed(full).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The same for a file or folder by its full path; false when it cannot be
// opened (it does not exist).
bool FinalPathOf(const std::wstring& full, std::wstring& final) {
  HANDLE h = OpenToLook(full);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = FinalPathOf(h, final);
  CloseHandle(h);
  return ok;
}

bool HasWildcard(const std::wstring& name) { return name.find_first_of(L"*?") != std::wstring::npos; }

// The entry a full path names in its folder, when there is one.
bool FindEntry(const std::wstring& full, WIN32_FIND_DATAW& found) {
  if (HasWildcard(full)) return false;
  HANDLE f = FindFirstFileW(Prefixed(full).c_str(), &found);
  if (f == INVALID_HANDLE_VALUE) return false;
  FindClose(f);
  return true;
}

// The path by the file's own name in its folder's final path, whether the
// file exists or not: its long name when it does, else the name given.
std::wstring NamedPath(const std::wstring& full) {
  const size_t cut = full.find_last_of(L'\\');
  if (cut == std::wstring::npos) return full;
  std::wstring folder = full.substr(0, cut), name = full.substr(cut + 1);
  if (folder.size() == 2 && folder[1] == L':') folder += L'\\';   // a drive's root
  WIN32_FIND_DATAW found;
  if (FindEntry(full, found)) name = found.cFileName;
  std::wstring finalFolder;
  if (!FinalPathOf(folder, finalFolder)) finalFolder = folder;
  if (finalFolder.empty() || finalFolder.back() != L'\\') finalFolder += L'\\';
  return finalFolder + name;
}

// How many names the open file has; 0 when unknown.
DWORD LinkCount(HANDLE h) {
  FILE_STANDARD_INFO standard{};
  return GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) ? standard.NumberOfLinks : 0;
}

// One name for the file at `path` however it is spelled, stable across the
// file's creation: the final path of the file it names, which follows a
// link, or before it exists the path by its name in its folder's final path.
// A file with several names is known by its volume and file number.
bool SharedName(const char* path, std::wstring& name) {
  std::wstring full;
  if (!FullPath(path, full)) return false;
  HANDLE h = OpenToLook(full);
  if (h == INVALID_HANDLE_VALUE) {
    name = Upper(NamedPath(full));
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // The file number costs a volume query, so only a file with more than one
  // name asks for it.
  if (LinkCount(h) > 1 && GetFileInformationByHandle(h, &info)) {
    wchar_t id[48];
    swprintf(id, 48, L"*%08lX%08lX%08lX", info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    name = id;
  } else {
    name = Upper(FinalPathOf(h, name) ? name : full);
  }
  CloseHandle(h);
  return true;
}

// What the file open as `h` is to a save; `path` and `named` are the name it
// was opened by and that name's own attributes (a link's, for a link).
TPathKind KindOfOpen(HANDLE h, const char* path, DWORD named) {
  if (GetFileType(h) != FILE_TYPE_DISK) return TPathKind::Other;
  FILE_BASIC_INFO basic{};
  const DWORD own = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ? basic.FileAttributes : named;
  if (own & FILE_ATTRIBUTE_READONLY) return TPathKind::ReadOnly;
  if ((named & FILE_ATTRIBUTE_REPARSE_POINT) || LinkCount(h) > 1) return TPathKind::Linked;
  // Wine shows a symbolic link as the file it names, with no reparse
  // point: there the file's final path is not the one of its name. A path
  // that is its own final path names no link; only another spelling needs
  // the dearer look at the name in its folder.
  std::wstring final, full;
  if (!FinalPathOf(h, final) || !FullPath(path, full)) return TPathKind::File;
  final = Upper(final);
  if (final != Upper(full) && final != Upper(NamedPath(full))) return TPathKind::Linked;
  return TPathKind::File;
}

// A tail CreateBeside gives: ".~kx", the process number, ".", a serial, in
// hexadecimal.
bool IsBesideTail(const std::wstring& tail) {
  if (tail.compare(0, 4, L".~kx") != 0) return false;
  const size_t dot = tail.find(L'.', 4);
  if (dot == std::wstring::npos || dot == 4 || dot + 1 == tail.size()) return false;
  for (size_t i = 4; i < tail.size(); ++i)
    if (i != dot && !iswxdigit(tail[i])) return false;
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
    const TPathKind kind = KindOfOpen(h, path, attributes);
    CloseHandle(h);
    return kind;
  }

  TPathLock AcquirePath(const char* path) override {
    std::wstring key;
    if (!SharedName(path, key)) return nullptr;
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

  // The new file takes the attributes the user gave the old one before it
  // takes its place.
  bool ReplaceByBeside(const char* path, const std::string& tail) override {
    std::wstring target;
    if (!LongPath(path, target)) return false;
    const std::wstring from = Beside(target, tail);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
      SetFileAttributesW(from.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    return MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }

  bool RemoveBeside(const char* path, const std::string& tail) override {
    std::wstring target;
    return LongPath(path, target) && DeleteFileW(Beside(target, tail).c_str());
  }

  // A left file is named after any name of the target (as given, long or
  // short) with a tail of CreateBeside's; a name cut short to make room for
  // the tail fills the file system's 255 characters.
  void RemoveLeftBeside(const char* path) override {
    std::wstring target;
    if (!LongPath(path, target)) return;
    const size_t cut = target.find_last_of(L'\\') + 1;
    const std::wstring folder = target.substr(0, cut);
    std::vector<std::wstring> names{Upper(target.substr(cut))};
    bool allNames = false;   // the long and short names are looked up when first needed
    WIN32_FIND_DATAW found;
    HANDLE f = FindFirstFileW((folder + L"*.~kx*").c_str(), &found);
    if (f == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring leaf = found.cFileName;
      const size_t at = leaf.rfind(L".~kx");
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || at == std::wstring::npos ||
          !IsBesideTail(leaf.substr(at)))
        continue;
      if (!allNames) {
        allNames = true;
        WIN32_FIND_DATAW entry;
        if (FindEntry(WithoutPrefix(target), entry)) {
          names.push_back(Upper(entry.cFileName));
          if (entry.cAlternateFileName[0]) names.push_back(Upper(entry.cAlternateFileName));
        }
      }
      const std::wstring stem = Upper(leaf.substr(0, at));
      for (const std::wstring& name : names) {
        if (stem == name || (leaf.size() == 255 && name.compare(0, stem.size(), stem) == 0)) {
          DeleteFileW((folder + leaf).c_str());
          break;
        }
      }
    } while (FindNextFileW(f, &found));
    FindClose(f);
  }

  TFileHandle OpenInPlace(const char* path) override {
    return FromWin(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_WRITE_THROUGH, nullptr));
  }

  bool MoveTo(TFileHandle h, uint32_t at) override {
    LARGE_INTEGER to{};
    to.QuadPart = at;
    return SetFilePointerEx(static_cast<HANDLE>(h), to, nullptr, FILE_BEGIN) != FALSE;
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
