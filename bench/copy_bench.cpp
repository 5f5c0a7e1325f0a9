// The clipboard copy of a selection under Wine, chosen from the menu as a
// person does: a shown scope fed on the window's thread, then disconnected,
// with N samples of three beams selected. The clock runs from the moment the
// menu closes until the clipboard holds the text.
//
//   copy_bench [samples]   (2048 by default, the most a copy takes)
// Prints one line: "copy of N samples: T ms from the menu closing to the
// clipboard (L lines)".
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/wall_clock.h"
#include "library/exports.h"
#include "platform/win32/edit.h"
#include "platform/win32/modal.h"
#include "platform/win32/pump.h"
#include "window/main_form.h"
#include "window/slot_table.h"

namespace {

std::string SettingsFile() {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + "kx_copy_bench.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::string text = "[Oscilloscope]\r\nScopeInputDumpSize=0\r\n";
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 2048;
  if (n < 2 || n > 2048 || AtOpenLib(0) != 4) return 2;
  const int32_t k = ScopeCreate(0, SettingsFile().c_str(), nullptr);
  if (k < 1) return 1;
  ScopeShow(k);
  TMain_Form& f = *Slots.SlotForms[k].load();
  kxw::PumpFor(50);
  const int fed = n + 100;
  for (int i = 1; i <= fed; ++i) {
    const double v[3] = {std::sin(i * 0.01), 0.001 * i, -0.5};
    ShowNext(k, v);
  }
  f.BtnConnect.Click();   // the menu is offered while disconnected
  kxw::PumpFor(50);
  f.FOsc.SelStart = fed - n + 1;
  f.FOsc.SelEnd = fed;

  double closed = 0;
  kxw::ScopedModalHandler answer([&](kxw::ModalRequest& r) {
    if (r.kind != kxw::ModalKind::PopupMenu) return IDOK;
    closed = WallSeconds();
    return static_cast<int>(kxw::PopupMenu::CommandId(kCopyItem));
  });
  const DWORD before = GetClipboardSequenceNumber();
  SendMessageA(f.BtnMenu.Handle(), BM_CLICK, 0, 0);
  if (!kxw::PumpUntil([&] { return GetClipboardSequenceNumber() != before; }, 900000)) return 1;
  const double arrived = WallSeconds();
  const size_t lines = Lines(kxw::ClipboardText(f.Form.Handle()));
  std::printf("copy of %d samples: %.1f ms from the menu closing to the clipboard (%u lines)\n", n,
              (arrived - closed) * 1e3, static_cast<unsigned>(lines));
  ScopeDestroy(k);
  kxw::PumpFor(50);
  return lines == static_cast<size_t>(n) ? 0 : 1;
}
