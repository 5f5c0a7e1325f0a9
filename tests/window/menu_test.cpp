#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/osc.h"
#include "storage/producer_contact.h"
#include "platform/win32/app.h"
#include "tests/window/scope_fixture.h"
#include "tests/window/watchdog.h"

namespace {

std::string TempPath(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name + std::to_string(GetCurrentProcessId()) + ".ini";
}

// Counts the texts set on one window; once `passOn` of them have reached
// the window, later ones are counted only, so that a copy setting the text
// over and over fails in a moment instead of laying out text for minutes.
struct TextSets {
  static inline HWND window = nullptr;
  static inline WNDPROC original = nullptr;
  static inline int count = 0, passOn = 0;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SETTEXT && ++count > passOn) return TRUE;
    return CallWindowProcA(original, w, m, wp, lp);
  }
  TextSets(HWND w, int pass) {
    window = w;
    count = 0;
    passOn = pass;
    original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~TextSets() { SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original)); }
};

}  // namespace

// Every modal request is recorded with the window's stay-on-top state at that
// moment; `answer` decides the reply.
class WindowMenu : public ScopeTest {
 protected:
  struct Seen {
    kxw::ModalRequest request;
    bool onTop;
  };
  std::vector<Seen> seen;
  std::function<int(kxw::ModalRequest&)> reply = [](kxw::ModalRequest& r) {
    return r.kind == kxw::ModalKind::MessageBox ? IDOK : r.kind == kxw::ModalKind::PopupMenu ? 0 : IDCANCEL;
  };
  kxw::ScopedModalHandler handler{[this](kxw::ModalRequest& r) {
    seen.push_back({r, f && kxw::IsStayOnTop(f->Form.Handle())});
    return reply(r);
  }};
  TMain_Form* f = nullptr;
  int32_t k = 0;
  std::string iniPath;

  void SetUp() override {
    ScopeTest::SetUp();
    iniPath = Settings("ScopeInputDumpSize=0\r\nBfrSmplSize=2048\r\n");
    k = ScopeCreate(0, iniPath.c_str(), nullptr);
    ASSERT_GT(k, 0);
    f = &Form(k);
    ScopeShow(k);
    Pump();
  }

  // Opens the menu and picks item `item` (or nothing with -1).
  void Choose(int item) {
    auto old = reply;
    reply = [item, old](kxw::ModalRequest& r) {
      if (r.kind == kxw::ModalKind::PopupMenu)
        return item < 0 ? 0 : static_cast<int>(kxw::PopupMenu::CommandId(item));
      return old(r);
    };
    f->BtnMenuClick();
    reply = old;
  }

  void Feed(int n) {
    for (int i = 1; i <= n; ++i) {
      const double v[3] = {double(i), 0, 0};
      ShowNext(k, v);
    }
  }
};

TEST_F(WindowMenu, SelectionDecidesCopyAndSaveAndTheMenuOpensBelowTheCorner) {
  Feed(2100);  // a 2048-sample ring: the first serials are gone
  TOscilloscope& R = f->FOsc;
  const struct { int32_t start, end; bool copy, save; } cases[] = {
      {0, 0, false, false},       {0, 2050, false, false},   {2050, 0, false, false},
      {2050, 2050, false, false}, {2000, 2050, true, true},  {5, 2050, false, true},
      {2000, 3, false, true},
  };
  for (const auto& c : cases) {
    R.SelStart = c.start;
    R.SelEnd = c.end;
    seen.clear();
    Choose(-1);
    EXPECT_EQ(f->MenuItemOf(kCopyItem).enabled, c.copy) << c.start << ".." << c.end;
    EXPECT_EQ(f->MenuItemOf(kSaveselectedItem).enabled, c.save) << c.start << ".." << c.end;
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].request.kind, kxw::ModalKind::PopupMenu);
  EXPECT_EQ(seen[0].request.at.x, f->Form.Left() + 20);
  EXPECT_EQ(seen[0].request.at.y, f->Form.Top() + 350);
}

TEST_F(WindowMenu, HintsItemSwitchesAllHintsAndNamesTheNextClick) {
  f->FScopeShowHints = false;
  f->ShowHideHints();
  Choose(kHintsItem);
  EXPECT_TRUE(f->FScopeShowHints);
  EXPECT_EQ(f->MenuItemOf(kHintsItem).caption, "Hide hints");
  EXPECT_TRUE(f->UpDownVScale.ShowHint());
  EXPECT_EQ(f->UpDownVScale.Hint(), "Vertical scale control");
  EXPECT_TRUE(f->BtnWait.ShowHint());
  EXPECT_EQ(f->BtnWait.Hint(), "");
  Choose(kHintsItem);
  EXPECT_EQ(f->MenuItemOf(kHintsItem).caption, "Show hints");
  EXPECT_FALSE(f->UpDownVScale.ShowHint());
  EXPECT_FALSE(f->CheckManStart.ShowHint());
}

TEST_F(WindowMenu, StayOnTopIsSavedAndLoweredAroundTheSaveDialog) {
  const std::string out = TempPath("kx_menu_save_");
  DeleteFileA(out.c_str());
  reply = [out](kxw::ModalRequest& r) {
    if (r.kind != kxw::ModalKind::SaveFile) return IDOK;
    r.fileName = out;
    return IDOK;
  };
  const struct { bool onTop; const char* key; } cases[] = {
      {true, "ScopeStayOnTop=1"}, {false, "ScopeStayOnTop=0"}};
  for (const auto& c : cases) {
    Choose(kStayTopItem);
    EXPECT_EQ(f->MenuItemOf(kStayTopItem).checked, c.onTop);
    EXPECT_EQ(f->Form.StayOnTop(), c.onTop);
    EXPECT_EQ(f->FScopeStayOnTop, c.onTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
    seen.clear();
    Choose(kPopSaveSet);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].request.kind, kxw::ModalKind::SaveFile);
    EXPECT_FALSE(seen[1].onTop);             // lowered while the dialog is up
    EXPECT_EQ(f->Form.StayOnTop(), c.onTop);  // and back afterwards
    EXPECT_NE(ReadFile(out).find(c.key), std::string::npos) << c.key;
  }
  EXPECT_TRUE(f->MenuItemOf(kStayTopItem).OnClick.Attached());
  DeleteFileA(out.c_str());
}

TEST_F(WindowMenu, SaveDialogProposesTheOwnSettingsFileThenTheLastName) {
  const std::string other = TempPath("kx_menu_other_");
  DeleteFileA(other.c_str());
  std::vector<std::string> proposed;
  int answer = IDCANCEL;
  reply = [&](kxw::ModalRequest& r) {
    proposed.push_back(r.fileName);
    EXPECT_EQ(r.filter, "Configuration files (*.ini)|*.ini");
    EXPECT_EQ(r.defaultExt, "ini");
    EXPECT_EQ(r.initialDir, f->FStartDir);
    if (answer == IDOK) r.fileName = other;
    return answer;
  };
  f->PopSaveSetClick();   // cancelled: nothing written
  EXPECT_EQ(ReadFile(iniPath).find("Producer_Vendor_Name"), std::string::npos);
  f->PopSaveSetClick();
  answer = IDOK;
  f->PopSaveSetClick();
  answer = IDCANCEL;
  f->PopSaveSetClick();
  ASSERT_EQ(proposed.size(), 4u);
  EXPECT_EQ(proposed[0], iniPath);
  EXPECT_EQ(proposed[1], iniPath);
  EXPECT_EQ(proposed[2], iniPath);
  EXPECT_EQ(proposed[3], other);
  EXPECT_NE(ReadFile(other).find("[Oscilloscope]"), std::string::npos);
  DeleteFileA(other.c_str());
}

TEST_F(WindowMenu, DefaultSettingsNameIsProposedInTheStartDirectory) {
  const int32_t k2 = ScopeCreate(0, nullptr, nullptr);
  ASSERT_GT(k2, 0);
  TMain_Form& g = Form(k2);
  g.PopSaveSetClick();
  ASSERT_FALSE(seen.empty());
  std::string want = g.FStartDir;
  if (want.empty() || want.back() != '\\') want += '\\';
  EXPECT_EQ(seen.back().request.fileName, want + "Vexa_Panel.ini");
}

TEST_F(WindowMenu, QuestionsShowTheContactBoxOnceTheMenuHasClosed) {
  f->Form.SetStayOnTop(true);
  Choose(kPopHelp);
  EXPECT_TRUE(f->Timer1.Enabled());
  ASSERT_EQ(seen.size(), 1u);  // only the menu so far
  ASSERT_TRUE(kxw::PumpUntil([&] { return seen.size() == 2; }, 2000));
  const Seen& box = seen[1];
  EXPECT_EQ(box.request.kind, kxw::ModalKind::MessageBox);
  EXPECT_EQ(box.request.text, TMain_Form::ContactText());
  EXPECT_NE(box.request.text.find(kProducerContact.Email), std::string::npos);
  EXPECT_EQ(box.request.caption, kxw::ApplicationTitle());
  EXPECT_EQ(box.request.type, UINT(MB_OK));
  EXPECT_FALSE(box.onTop);
  EXPECT_TRUE(f->Form.StayOnTop());
  EXPECT_FALSE(f->Timer1.Enabled());
  Pump(150);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WindowMenu, ExitMinimisesAndCopyFillsTheClipboard) {
  Feed(100);
  f->FOsc.SelStart = 10;
  f->FOsc.SelEnd = 12;
  Choose(kCopyItem);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE h = GetClipboardData(CF_TEXT);
  const std::string text = h ? static_cast<const char*>(GlobalLock(h)) : "";
  if (h) GlobalUnlock(h);
  CloseClipboard();
  EXPECT_NE(text.find("11.0000000000"), std::string::npos) << text;

  f->ExitItemClick();
  Pump();
  EXPECT_TRUE(f->Form.Minimized());
}

// The largest copy, chosen from the menu as a person does: the clipboard
// gets every line, and the hidden memo's text is set at most once on the
// way (each time it is set, the edit control lays out all of it again).
TEST_F(WindowMenu, CopyOf2048SamplesSetsTheMemoTextAtMostOnce) {
  Feed(3000);   // the 2048-sample ring holds 953..3000
  TOscilloscope& R = f->FOsc;
  const char* rest = R.ShowThirdBeam ? "\t0.0000000000\t0.0000000000" : R.ShowSecondBeam ? "\t0.0000000000" : "";
  std::string want;
  for (int i = 953; i <= 3000; ++i) want += std::to_string(i) + ".0000000000" + rest + "\r\n";
  f->BtnConnect.Click();
  ASSERT_TRUE(f->BtnMenu.Enabled());
  R.SelStart = 953;
  R.SelEnd = 3000;
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  const DWORD before = GetClipboardSequenceNumber();
  reply = [](kxw::ModalRequest& r) {
    return r.kind == kxw::ModalKind::PopupMenu ? static_cast<int>(kxw::PopupMenu::CommandId(kCopyItem)) : IDOK;
  };
  Watchdog dog(60000, "the copy of 2048 samples");
  TextSets sets(f->MemoClipBrd.Handle(), 1);
  SendMessageA(f->BtnMenu.Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(kxw::PumpUntil([&] { return GetClipboardSequenceNumber() != before; }, 30000));
  Pump();
  EXPECT_LE(TextSets::count, 1);
  EXPECT_EQ(kxw::ClipboardText(f->Form.Handle()), want);
  EXPECT_EQ(seen.size(), 1u);   // the menu only: no message
}

// Save-as into a missing folder, chosen from the menu that the menu button's
// wrapper runs inside the data lock: the message comes through the modal
// function once the lock is left.
TEST_F(WindowMenu, SaveAsIntoAMissingFolderSaysSoOutsideTheLock) {
  const std::string out = TempPath("kx_no_such_folder\\kx_menu_");
  std::vector<bool> lockFree;
  reply = [&](kxw::ModalRequest& r) {
    if (r.kind == kxw::ModalKind::PopupMenu) return static_cast<int>(kxw::PopupMenu::CommandId(kPopSaveSet));
    if (r.kind == kxw::ModalKind::SaveFile) r.fileName = out;
    if (r.kind == kxw::ModalKind::MessageBox) lockFree.push_back(DataLockFreeForOthers(k));
    return IDOK;
  };
  f->BtnConnect.Click();   // disconnected: the menu is offered
  ASSERT_TRUE(f->BtnMenu.Enabled());
  SendMessageA(f->BtnMenu.Handle(), BM_CLICK, 0, 0);
  // The item's command arrives once the button's wrapper has left the lock.
  ASSERT_TRUE(kxw::PumpUntil([&] { return seen.size() >= 3; }, 3000));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].request.kind, kxw::ModalKind::MessageBox);
  EXPECT_EQ(seen[2].request.text, "Unable to write to " + out);
  EXPECT_EQ(lockFree, std::vector<bool>{true});
  EXPECT_TRUE(DataLockFreeForOthers(k));
}

// The button's click runs inside its locked window procedure, and on the
// direct path a click can be handled inside ShowNext's message pacing, which
// holds the data lock too. The item's dialog must come after either has left
// the lock: an export on another thread, which takes the lock, returns while
// the dialog is up.
TEST_F(WindowMenu, ItemDialogsRunOutsideTheDataLock) {
  Feed(100);
  const struct { int item; kxw::ModalKind dialog; } items[] = {
      {kPopSaveSet, kxw::ModalKind::SaveFile},
      {kFileItem, kxw::ModalKind::OpenFile},
      {kSaveselectedItem, kxw::ModalKind::SaveFile},
      {kPopHelp, kxw::ModalKind::MessageBox},
  };
  std::vector<std::thread> exporters;
  for (bool inPacing : {false, true}) {
    for (const auto& c : items) {
      SCOPED_TRACE(std::string(inPacing ? "in pacing, item " : "in the wrapper, item ") + std::to_string(c.item));
      f->FOsc.SelStart = 10;
      f->FOsc.SelEnd = 50;
      f->FOsc.EventsProcDivider = inPacing ? 1 : 0;
      f->BtnMenu.SetEnabled(true);
      int dialogs = 0;
      bool lockHeld = true, exportReturned = false;
      reply = [&, c](kxw::ModalRequest& r) {
        if (r.kind == kxw::ModalKind::PopupMenu) return static_cast<int>(kxw::PopupMenu::CommandId(c.item));
        ++dialogs;
        EXPECT_EQ(r.kind, c.dialog);
        lockHeld = SlotLocksHeldByCaller();
        HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        exporters.emplace_back([this, done] {
          ScopeGetCellSampleSize(k);
          SetEvent(done);
        });
        exportReturned = WaitForSingleObject(done, 3000) == WAIT_OBJECT_0;
        return r.kind == kxw::ModalKind::MessageBox ? IDOK : IDCANCEL;
      };
      if (inPacing) {
        PostMessageA(f->BtnMenu.Handle(), BM_CLICK, 0, 0);
        const double v[3] = {1, 0, 0};
        for (DWORD end = GetTickCount() + 400; static_cast<int32_t>(GetTickCount() - end) < 0;) ShowNext(k, v);
      } else {
        SendMessageA(f->BtnMenu.Handle(), BM_CLICK, 0, 0);
      }
      ASSERT_TRUE(kxw::PumpUntil([&] { return dialogs > 0; }, 3000));
      EXPECT_EQ(dialogs, 1);
      EXPECT_FALSE(lockHeld);
      EXPECT_TRUE(exportReturned);
    }
  }
  reply = [](kxw::ModalRequest&) { return 0; };
  Pump(50);
  for (auto& t : exporters) t.join();
}

// The system's own popup, driven by keys, from a click through the button's
// locked window procedure; then Ctrl+Alt+S's save.
TEST_F(WindowMenu, StayOnTopThroughTheSystemPopupReachesTheWindowAndTheSave) {
  const int visibleBefore = kStayTopItem;  // every item before it is shown
  reply = [&](kxw::ModalRequest& r) {
    if (r.kind != kxw::ModalKind::PopupMenu) return IDCANCEL;
    // The first Down selects the first item.
    for (int i = 0; i <= visibleBefore; ++i) PostMessageA(r.owner, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(r.owner, WM_KEYDOWN, VK_RETURN, 0);
    return kxw::SystemModal(r);
  };
  f->FOsc.SelStart = f->FOsc.SelEnd = 0;
  f->BtnMenu.SetEnabled(true);
  // Hints, once shown, give the window a tooltip window for good, which must
  // not keep it from the top.
  for (const char* hints : {"never shown", "shown", "shown, then hidden"}) {
    if (hints[0] == 's') f->HintsItemClick();
    for (bool onTop : {true, false}) {
      SCOPED_TRACE(testing::Message() << "hints " << hints << ", on top " << onTop);
      SendMessageA(f->BtnMenu.Handle(), BM_CLICK, 0, 0);
      ASSERT_TRUE(kxw::PumpUntil([&] { return f->MenuItemOf(kStayTopItem).checked == onTop; }, 3000));
      Pump(50);
      EXPECT_EQ(f->Form.StayOnTop(), onTop);
      f->RunInputAction(TMain_Form::InputAction::SaveSettings);
      EXPECT_NE(ReadFile(iniPath).find(onTop ? "ScopeStayOnTop=1" : "ScopeStayOnTop=0"), std::string::npos);
    }
  }
}

// The settings file's style is applied after its hints, whose tooltip window
// the scope then owns.
using WindowMenuSettings = ScopeTest;

TEST_F(WindowMenuSettings, StayOnTopFromTheSettingsHoldsWithHintsShown) {
  for (const char* hints : {"ScopeShowHints=0", "ScopeShowHints=1"}) {
    SCOPED_TRACE(hints);
    const std::string ini = Settings(std::string("ScopeStayOnTop=1\r\n") + hints + "\r\n");
    const int32_t k = ScopeCreate(0, ini.c_str(), nullptr);
    ASSERT_GT(k, 0);
    ScopeShow(k);
    Pump();
    EXPECT_TRUE(Form(k).Form.StayOnTop());
    EXPECT_TRUE(Form(k).MenuItemOf(kStayTopItem).checked);
    ScopeDestroy(k);
    Pump();
  }
}
