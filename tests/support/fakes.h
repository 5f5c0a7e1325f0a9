// Fakes of the window's controls, timers and host for engine and storage tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ports.h"

// Tests set w and h directly, as OscFixture::Screen does together with the record's own screen
// size; only the last cursor set is kept.
struct FakePaintBox : IPaintBox {
  int32_t w = 0, h = 0;
  TCursor cursor = TCursor::Cross;
  int32_t Width() const override { return w; }
  int32_t Height() const override { return h; }
  void SetCursor(TCursor c) override { cursor = c; }
};

struct FakeImage : IImage {
  int32_t w = 0, h = 0;
  int32_t Width() const override { return w; }
  int32_t Height() const override { return h; }
  void SetHeight(int32_t v) override { h = v; }
};

// The range is reported but not enforced: with lo 0 and hi 5, SetPosition(9) leaves Position at 9.
// The position starts at 0 whatever the range.
struct FakeUpDown : IUpDown {
  int32_t pos = 0, lo = 0, hi = 0;
  FakeUpDown(int32_t l = 0, int32_t h = 0) : lo(l), hi(h) {}
  int32_t Position() const override { return pos; }
  void SetPosition(int32_t p) override { pos = p; }
  int32_t Min() const override { return lo; }
  int32_t Max() const override { return hi; }
};

struct FakeButton : IButton {
  bool enabled = false;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool on) override { enabled = on; }
};

struct FakeCheckBox : ICheckBox {
  bool checked = false, enabled = true, visible = true;
  int focusCalls = 0;
  bool Checked() const override { return checked; }
  bool Enabled() const override { return enabled; }
  bool Visible() const override { return visible; }
  void SetFocus() override { ++focusCalls; }
};

struct FakeEdit : IEdit {
  TColor fontColor = 0;
  void SetFontColor(TColor c) override { fontColor = c; }
};

struct FakeLabel : ILabel {
  std::string font, caption;
  int32_t size = 0;
  uint8_t style = 0;
  TColor color = 0;
  int invalidations = 0;
  // The name is copied into a std::string, so it must not be null; the same holds for SetCaption's
  // text.
  void SetFont(const char* n, int32_t s, uint8_t st) override { font = n; size = s; style = st; }
  void SetColor(TColor c) override { color = c; }
  void SetCaption(const char* t) override { caption = t; }
  void Invalidate() override { ++invalidations; }
};

struct FakeMemo : IMemo {
  std::vector<std::string> clipboard;   // the text of each copy
  // Does nothing, so the copies already recorded in clipboard stay for the test to check.
  void Clear() override {}
  void CopyToClipboard(const std::string& text) override { clipboard.push_back(text); }
};

// No time passes here: the interval is only stored, and a tick happens when the test calls Fire.
struct FakeTimer : ITimer {
  uint32_t interval = 0;
  int arms = 0, disarms = 0;
  void SetInterval(uint32_t ms) override { interval = ms; }
  uint32_t Interval() const override { return interval; }
  // Simulates the tick of a one-shot timer.
  void Fire() { ClearEnabledFlag(); }

 protected:
  void Arm() override { ++arms; }
  void Disarm() override { ++disarms; }
};

struct FakeHost : IOscHost {
  // lockDepth is 0 again once locks and unlocks balance and goes negative on an extra unlock;
  // locks only grows.
  int lockDepth = 0, locks = 0, pumps = 0;
  bool active = true;
  std::vector<std::string> messages;
  std::vector<int32_t> randoms;         // answers for Random, in turn; then 0
  size_t nextRandom = 0;
  void LockData() override { ++lockDepth; ++locks; }
  void UnlockData() override { --lockDepth; }
  bool SlotActive() const override { return active; }
  void SetSlotActive(bool on) override { active = on; }
  std::function<void()> onPump;         // runs as a message handler would
  void ProcessMessages() override {
    // Counted before the callback runs, so onPump already sees the current call in pumps.
    ++pumps;
    if (onPump) onPump();
  }
  int32_t Random(int32_t n) override {
    // An answer is used up even when n is 0 or less. With randoms {7}, Random(5) gives 7 % 5 = 2
    // and the next call gives 0. A negative answer stays negative or becomes 0.
    int32_t r = nextRandom < randoms.size() ? randoms[nextRandom++] : 0;
    return n > 0 ? r % n : 0;
  }
  void ShowMessage(const char* t) override { messages.push_back(t); }
};
