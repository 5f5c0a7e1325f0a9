// Scopes on window threads of their own sharing one settings file: saves at
// the same moment, and loads racing them.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/scope_fixture.h"
#include "tests/window/watchdog.h"

namespace {

// The value of `key` in section `section` of an INI text; "" when missing.
std::string ValueIn(const std::string& text, const std::string& section, const std::string& key) {
  const size_t at = text.find("[" + section + "]\r\n");
  if (at == std::string::npos) return "";
  const size_t end = text.find("\r\n[", at + 1);
  const size_t k = text.find("\r\n" + key + "=", at);
  if (k == std::string::npos || k > end) return "";
  const size_t from = k + 3 + key.size();
  return text.substr(from, text.find("\r\n", from) - from);
}

// Counts to a shared number, round by round; the waiting window threads
// keep handling their messages.
class Rounds {
 public:
  explicit Rounds(int parties) : parties_(parties) {}
  // Waits until every party has arrived `n` times.
  void Arrive(int n) {
    ++arrived_;
    while (arrived_.load() < n * parties_) kxw::PumpFor(1);
  }

 private:
  const int parties_;
  std::atomic<int> arrived_{0};
};

}  // namespace

class SharedSettings : public ::testing::Test {
 protected:
  std::string path;
  std::mutex modalsLock;
  std::vector<std::string> modals;
  kxw::ScopedModalHandler answer{[this](kxw::ModalRequest& r) {
    std::lock_guard<std::mutex> hold(modalsLock);
    modals.push_back(r.text);
    return r.kind == kxw::ModalKind::MessageBox ? IDOK : IDCANCEL;
  }};

  void SetUp() override {
    OpenLibraryOnce();
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    path = std::string(dir) + "kx_shared_settings_" + std::to_string(GetCurrentProcessId()) + ".ini";
    std::ofstream(path, std::ios::binary) << "[Other]\r\nkept=1\r\n"
                                             "[Oscilloscope_A]\r\nScopeInputDumpSize=0\r\n"
                                             "[Oscilloscope_B]\r\nScopeInputDumpSize=0\r\n"
                                             "[Oscilloscope_C]\r\nScopeInputDumpSize=0\r\n"
                                             "[Oscilloscope_D]\r\nScopeInputDumpSize=0\r\nGridCellPixelsSize=77\r\n";
  }
  void TearDown() override { DeleteFileA(path.c_str()); }
};

// Three scopes, each on its own window thread, press Ctrl+Alt+S at the same
// moment, round after round, each with a new grid size; a fourth window
// thread creates and destroys a scope of the same file all the while. Every
// section holds what its own scope saved last, no save reports an error, and
// every load sees the file.
TEST_F(SharedSettings, SavesAtTheSameMomentAndLoadsBetweenThemKeepEverySection) {
  Watchdog dog(120000, "the shared settings file's saves");
  constexpr int kSavers = 3, kRounds = 25;
  const char* suffixes[kSavers] = {"A", "B", "C"};
  auto cellSize = [](int scope, int round) { return 10 + (round * 37 + scope * 11) % 141; };
  Rounds rounds(kSavers + 1);
  int saved[kSavers][kRounds] = {};   // what each scope holds when it saves
  std::atomic<bool> saversDone{false};
  std::atomic<int> loads{0}, loadsAsDefault{0};

  std::vector<std::thread> threads;
  for (int i = 0; i < kSavers; ++i) {
    threads.emplace_back([&, i] {
      const int32_t k = ScopeCreate(0, path.c_str(), suffixes[i]);
      if (k > 0) ScopeShow(k);
      rounds.Arrive(1);
      for (int r = 0; r < kRounds; ++r) {
        if (k > 0) ScopeSetCellPixelSize(k, cellSize(i, r));
        if (k > 0) saved[i][r] = ScopeGetCellPixelSize(k);
        rounds.Arrive(2 + 2 * r);   // all set: save together
        if (k > 0) SendKey(Slots.SlotForms[k].load()->ChkHex.Handle(), 'S', kxw::kCtrl | kxw::kAlt);
        rounds.Arrive(3 + 2 * r);   // all saved: the file is checked
      }
      if (k > 0) ScopeDestroy(k);
      kxw::PumpFor(30);
    });
  }
  std::thread loader([&] {
    while (!saversDone) {
      const int32_t k = ScopeCreate(0, path.c_str(), "D");
      if (k > 0) {
        ++loads;
        if (ScopeGetCellPixelSize(k) != 77) ++loadsAsDefault;
        ScopeDestroy(k);
      }
      kxw::PumpFor(1);
    }
  });

  rounds.Arrive(1);
  std::vector<std::string> lost;
  for (int r = 0; r < kRounds; ++r) {
    rounds.Arrive(2 + 2 * r);
    rounds.Arrive(3 + 2 * r);
    const std::string text = ReadFile(path);
    for (int i = 0; i < kSavers; ++i) {
      const std::string section = std::string("Oscilloscope_") + suffixes[i];
      const std::string want = std::to_string(saved[i][r]);
      const std::string got = ValueIn(text, section, "GridCellPixelsSize");
      if (got != want) lost.push_back("round " + std::to_string(r) + ", " + section + ": " + got + " for " + want);
    }
    EXPECT_EQ(ValueIn(text, "Other", "kept"), "1");
  }
  saversDone = true;
  for (std::thread& t : threads) t.join();
  loader.join();

  EXPECT_TRUE(lost.empty()) << lost.size() << " sections lost their save, the first: " << lost.front();
  EXPECT_TRUE(modals.empty()) << modals.size() << " messages, the first: " << modals.front();
  EXPECT_GT(loads.load(), 0);
  EXPECT_EQ(loadsAsDefault.load(), 0) << "of " << loads.load() << " loads";
}
