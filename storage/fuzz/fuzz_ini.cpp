// The INI engine on any bytes: reading never fails, a write reads back, and
// no other key changes with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "storage/ini_file.h"

namespace {

struct MemoryStore : IIniStore {
  std::map<std::string, std::string> files;
  bool Load(const std::string& p, std::string& c) override {
    auto it = files.find(p);
    if (it == files.end()) return false;
    c = it->second;
    return true;
  }
  bool Save(const std::string& p, const std::string& c) override {
    files[p] = c;
    return true;
  }
};

const char* const kSections[] = {"Oscilloscope", "Miscellaneous", "A", ""};
const char* const kKeys[] = {"GridCellPixelsSize", "k", "K", "x", "ReadDelayPerSample"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the key written; the rest is the file.
  const uint8_t pick = data[0];
  MemoryStore store;
  store.files["f"] = std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  TIniFile ini("f", store);
  std::string before[4][5];
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) {
      before[s][k] = ini.ReadString(kSections[s], kKeys[k], "<none>");
      if (before[s][k].size() > kIniMaxValueLen) std::abort();
      ini.ReadInteger(kSections[s], kKeys[k], 0);
    }

  const int ws = pick % 4, wk = (pick / 4) % 5;
  const std::string value = "v" + std::to_string(pick);
  ini.WriteString(kSections[ws], kKeys[wk], value);
  TIniFile again("f", store);
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) {
      std::string now = again.ReadString(kSections[s], kKeys[k], "<none>");
      // Keys "k" and "K" are one key; the empty section name may be shadowed
      // by a "[]" the file already had.
      bool same = s == ws && (k == wk || (wk == 1 && k == 2) || (wk == 2 && k == 1));
      if (same && kSections[s][0] != '\0' && now != value) std::abort();
      if (!same && s != ws && now != before[s][k]) std::abort();
    }
  return 0;
}
