// Real files for the Win32 storage tests: the temporary folder, and whole
// files read and written around the code under test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

inline std::string TempDir() {
  char buf[MAX_PATH + 1] = {};
  DWORD n = GetTempPathA(sizeof buf, buf);
  return std::string(buf, n);   // ends with "\"
}

inline std::string ReadFileBytes(const std::string& path) {
  std::string content;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) content.append(buf, n);
  CloseHandle(h);
  return content;
}

inline void WriteFileBytes(const std::string& path, const std::string& content) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &n, nullptr);
  CloseHandle(h);
}

// An absolute ASCII path in the wide calls' long form, which lifts the ANSI
// calls' length limit.
inline std::wstring LongForm(const std::string& path) {
  return L"\\\\?\\" + std::wstring(path.begin(), path.end());
}

// The names in a folder (ending with "\\"), but "." and ".."; also in a
// folder longer than the system's ANSI calls take.
inline std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = LongForm(folder) + L"*";
  HANDLE h = FindFirstFileW(pattern.c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring n = found.cFileName;
    if (n != L"." && n != L"..") names.emplace_back(n.begin(), n.end());
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return names;
}

// A new empty folder whose path (without the closing "\") has `length`
// characters, made below the temporary folder one level at a time; the
// system's ANSI calls could not make the longer ones. Removed again with
// what is left in it.
class DeepFolder {
 public:
  explicit DeepFolder(size_t length) {
    std::string at = TempDir() + "kx_deep_" + std::to_string(GetCurrentProcessId());
    if (length == at.size() + 1) at += "x";   // no room for "\" and a name
    levels_.push_back(at);
    while (at.size() < length) {
      const size_t room = length - at.size();
      at += "\\" + std::string(room - 1 <= 100 ? room - 1 : 50, 'd');
      levels_.push_back(at);
    }
    for (const std::string& l : levels_) CreateDirectoryW(LongForm(l).c_str(), nullptr);
    path_ = at + "\\";
  }
  ~DeepFolder() {
    for (const std::string& n : NamesIn(path_)) DeleteFileW(LongForm(path_ + n).c_str());
    for (auto l = levels_.rbegin(); l != levels_.rend(); ++l) RemoveDirectoryW(LongForm(*l).c_str());
  }
  const std::string& Path() const { return path_; }   // ends with "\"

 private:
  std::vector<std::string> levels_;
  std::string path_;
};

// Under Wine: the path's Unix form, or "" elsewhere or when it has none.
inline std::string UnixPath(const std::string& path) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  const std::wstring wide(path.begin(), path.end());
  char* unix = toUnix(wide.c_str());
  if (!unix) return "";
  std::string r = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return r;
}

// Under Wine: the same file reached through the drive Z:, which maps the
// Unix root, or "" elsewhere.
inline std::string OtherDriveForm(const std::string& path) {
  std::string unix = UnixPath(path);
  if (unix.empty()) return "";
  // Wine names the C: folder through its link "dosdevices/c:".
  const std::string link = "/dosdevices/c:/";
  const size_t at = unix.find(link);
  if (at != std::string::npos) unix.replace(at, link.size(), "/drive_c/");
  for (char& c : unix) c = c == '/' ? '\\' : c;
  return "Z:" + unix;
}

// Under Wine: runs a Unix program (Wine starts one as a process of its own)
// and waits a little for it; false when it could not be started. Callers
// check its effect.
inline bool RunUnix(const std::string& commandLine) {
  if (UnixPath("C:\\").empty()) return false;
  std::string command = commandLine;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// Whether `done` comes true within a few seconds, asked every 20 ms.
template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}
