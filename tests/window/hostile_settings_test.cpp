// Settings files that loading must survive: ScopeCreate neither fails nor
// hangs, whatever the file holds or the name opens.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "storage/scope_settings.h"
#include "tests/window/scope_fixture.h"

namespace {

// Fails the whole program when the test has not finished within `seconds`:
// a hang inside ScopeCreate cannot be interrupted otherwise.
class Watchdog {
 public:
  explicit Watchdog(int seconds)
      : thread_([this, seconds] {
          const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!done_ && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (!done_) {
            std::fprintf(stderr, "watchdog: no end after %d s\n", seconds);
            std::fflush(stderr);
            ExitProcess(3);
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

constexpr size_t k50MB = 50u << 20;

}  // namespace

class HostileSettings : public ScopeTest {};

TEST_F(HostileSettings, FiftyMegabyteShapesLoad) {
  std::string shortKeys;
  shortKeys.reserve(k50MB + 64);
  for (int i = 0; shortKeys.size() < k50MB; ++i) shortKeys += "k" + std::to_string(i) + "=1\r\n";
  struct { const char* name; std::string lines; } cases[] = {
      {"line feeds", std::string(k50MB, '\n')},
      {"short keys", std::move(shortKeys)},
      {"one long value", "OscOscCaption=" + std::string(k50MB, 'y') + "\r\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Watchdog dog(60);
    const std::string path = Settings(c.lines + "GridCellPixelsSize=33\r\n");
    std::string().swap(c.lines);
    const auto start = std::chrono::steady_clock::now();
    const int32_t k = ScopeCreate(0, path.c_str(), nullptr);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_GT(k, 0);
    std::printf("%s: ScopeCreate took %lld ms\n", c.name, static_cast<long long>(ms));
    EXPECT_EQ(Form(k).FOsc.GridCellPixelsSize, 33);   // read to the end
    if (std::string(c.name) == "one long value") EXPECT_EQ(Form(k).FCaptionText, std::string(2047, 'y'));
    ScopeDestroy(k);
    Pump(30);
  }
}

// A device or a folder is no settings file: the scope loads the defaults,
// and a save says it cannot write.
TEST_F(HostileSettings, DevicesAndFoldersLoadAsNoFile) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string folder = std::string(dir) + "kx_settings_folder.ini";
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const std::string& name : {std::string("AUX"), std::string("CON"), std::string("COM1"),
                                  std::string(dir) + "NUL", folder}) {
    SCOPED_TRACE(name);
    Watchdog dog(20);
    const int32_t k = ScopeCreate(0, name.c_str(), nullptr);
    ASSERT_GT(k, 0);
    EXPECT_EQ(Form(k).FOsc.GridCellPixelsSize, 40);
    EXPECT_THROW(SaveScopeSettings(Form(k), Form(k).Settings), EIniWriteError);
    ScopeDestroy(k);
    Pump(30);
  }
  RemoveDirectoryA(folder.c_str());
}
