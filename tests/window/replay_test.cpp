/*
 * Drives the file replay, the saving of selected samples and the menu on a real scope window, with
 * dialogs answered in code. The Replay fixture records each dialog in modals and answers it from
 * openAnswer, saveAnswer and popupItem, which a test sets beforehand. Disconnected and Choose
 * bring a scope to the point where BtnRd can start a replay. That click pumps messages and returns
 * only when the replay has ended or paused, so whatever must happen during a run is queued with
 * Later before the click.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/osc.h"
#include "tests/window/later.h"
#include "platform/win32/app.h"
#include "tests/window/scope_fixture.h"

namespace {

using Sample = std::array<double, 3>;

// Lines(3) is "1", "2", "3", each with a line end, so the sample at position n has n in beam 0 and
// zeros in the other beams.
std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + "\r\n";
  return s;
}

}  // namespace

class Replay : public ScopeTest {
 protected:
  std::string openAnswer, saveAnswer;   // empty: the dialog is cancelled
  int popupItem = -1;                   // the menu item chosen when the menu pops up
  std::vector<bool> lockFreeAtMessage;  // whether others could take the data lock then
  // Takes the place of the user for every dialog. The lambda reads the members when a dialog
  // opens, not when it is built, so a test may change the answers between clicks.
  kxw::ScopedModalHandler files{[this](kxw::ModalRequest& r) {
    modals.push_back(r);
    // For any kind but OpenFile this refers to saveAnswer; menus and message boxes return before
    // it is used.
    const std::string& answer = r.kind == kxw::ModalKind::OpenFile ? openAnswer : saveAnswer;
    // A menu reports the command id of the chosen item, and 0 when it is closed without a choice.
    if (r.kind == kxw::ModalKind::PopupMenu)
      return popupItem < 0 ? 0 : static_cast<int>(kxw::PopupMenu::CommandId(popupItem));
    if (r.kind == kxw::ModalKind::MessageBox) {
      // The lock is probed while the message is up, as a later look could not tell how it stood
      // then.
      lockFreeAtMessage.push_back(DataLockFreeForOthers(k));
      return IDOK;
    }
    if (answer.empty()) return IDCANCEL;
    r.fileName = answer;
    return IDOK;
  }};
  int32_t k = 0;

  ~Replay() override {
    for (const auto& p : temp_) DeleteFileA(p.c_str());
    // Waiting actions hold references to forms and to locals of the test, so they must not outlive
    // it.
    Later::Clear();
  }

  // A file in the temp folder; its full path.
  std::string TempFile(const std::string& content) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // The process id keeps parallel runs apart and the count of files made so far keeps the files
    // of one test apart.
    std::string path = std::string(dir) + "kx_replay_" + std::to_string(GetCurrentProcessId()) + "_" +
                       std::to_string(temp_.size()) + ".txt";
    // Binary mode keeps the line ends as given; text mode would write each "\n" as "\r\n" and blur
    // the cases that mix them.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    temp_.push_back(path);
    return path;
  }
  // A file that cannot be opened reads as an empty string. Binary mode again, so that "\r\n" can
  // be compared byte for byte.
  static std::string Read(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
      std::fclose(f);
    }
    return s;
  }

  // A created scope, disconnected so that the replay is offered.
  TMain_Form& Disconnected(const std::string& lines = "ScopeInputDumpSize=0\r\n") {
    // The member is set, not a local: the dialog handler probes the lock of scope k, and tests
    // destroy the scope through it.
    k = Create(lines);
    EXPECT_GT(k, 0);
    TMain_Form& f = Form(k);
    // A new scope is connected. The first click disconnects it, and the caption then offers the
    // way back.
    f.BtnConnect.Click();
    EXPECT_EQ(f.BtnConnect.Caption(), "Connect");
    EXPECT_TRUE(f.BtnRd.Visible());
    return f;
  }
  // Calls the menu item's handler directly, so only the file dialog appears in modals and no menu.
  // An empty path cancels the dialog.
  void Choose(TMain_Form& f, const std::string& path) {
    openAnswer = path;
    f.MenuItemOf(kFileItem).OnClick();
  }
  static std::vector<Sample> Ring(TMain_Form& f) {
    std::vector<Sample> v;
    // Positions count from 1, the oldest sample. OscBufGet returns beam 0 and leaves beams 1 and 2
    // in the engine's fields, so it has to run before they are read.
    for (int32_t p = 1; p <= OscBufCount(f.FOsc); ++p) {
      const double v0 = OscBufGet(f.FOsc, p);
      v.push_back({v0, f.FOsc.GetValue1, f.FOsc.GetValue2});
    }
    return v;
  }
  // What the replay's state shows: flags, the reader, buttons, the mouse.
  struct State {
    bool reading, paused, opened;
    std::string rd, pause;
    bool pauseShown, menu, connect, mouse;
    bool operator==(const State& o) const {
      return std::tie(reading, paused, opened, rd, pause, pauseShown, menu, connect, mouse) ==
             std::tie(o.reading, o.paused, o.opened, o.rd, o.pause, o.pauseShown, o.menu, o.connect, o.mouse);
    }
    friend std::ostream& operator<<(std::ostream& s, const State& t) {
      return s << "reading " << t.reading << " paused " << t.paused << " opened " << t.opened << " rd "
               << t.rd << " pause " << t.pause << " shown " << t.pauseShown << " menu " << t.menu
               << " connect " << t.connect << " mouse " << t.mouse;
    }
  };
  static State StateOf(TMain_Form& f) {
    return {f.FReading,           f.FReadPaused,        f.FReader.Opened,      f.BtnRd.Caption(),
            f.BtnPause.Caption(), f.BtnPause.Visible(), f.BtnMenu.Enabled(), f.BtnConnect.Enabled(),
            f.FOsc.MouseEnabled};
  }
  const State kIdle{false, false, false, "Start read from file", "Pause", false, true, true, true};
  const State kRunning{true, false, true, "Stop reading", "Pause", true, false, false, false};
  // A paused replay still counts as reading and keeps its file open. Only the pause flag, the
  // button's caption and the controls given back tell it from a running one.
  const State kPaused{true, true, true, "Stop reading", "Continue", true, true, true, true};
  void ExpectIdle(TMain_Form& f) const { EXPECT_EQ(StateOf(f), kIdle); }
  // Pauses the replay started now right after its first line.
  static void StartAndPauseAtFirstLine(TMain_Form& f) {
    Later::When([&f] { return f.FReading; }, [&f] { f.BtnPause.Click(); });
    f.BtnRd.Click();
    ASSERT_TRUE(f.FReading);
    ASSERT_TRUE(f.FReadPaused);
    ASSERT_EQ(OscBufCount(f.FOsc), 1);
  }

 private:
  std::vector<std::string> temp_;
};

TEST_F(Replay, FileFeedsTheEngineAndCanBeReplayedAgain) {
  TMain_Form& f = Disconnected();
  EXPECT_FALSE(f.BtnRd.Enabled());   // no file yet
  // Covers the line rules at once, with mixed line ends: a header gives no sample, a single number
  // leaves the other beams at zero, "7 x 9" stops at the x and gives 7, 0, 0, and the last line
  // counts without a line end.
  const std::string path = TempFile("1 2 3\r\nheader line\n\n4.5\r\n7 x 9\n-1 -2 -3");
  Choose(f, path);
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].kind, kxw::ModalKind::OpenFile);
  EXPECT_EQ(f.FReadFileName, path);
  EXPECT_EQ(f.Form.Caption(), "   " + f.FCaptionText + ",  file for reading: " + path);
  EXPECT_TRUE(f.BtnRd.Enabled());

  const std::vector<Sample> expected = {{1, 2, 3}, {4.5, 0, 0}, {7, 0, 0}, {-1, -2, -3}};
  // The second run must give the same four samples, so a start empties the ring instead of adding
  // to it, and the end of the first run leaves the file chosen.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    f.BtnRd.Click();
    EXPECT_EQ(Ring(f), expected);
    EXPECT_EQ(f.FReadLineCount, 5);   // the header counted, the empty line not even read
    ExpectIdle(f);
    EXPECT_TRUE(f.BtnRd.Enabled());
    EXPECT_EQ(f.FReadFileName, path);
  }
  EXPECT_EQ(modals.size(), 1u);   // nothing said
}

TEST_F(Replay, OutsideInputNeverStopsTheReplay) {
  std::string garbage(20000, '\0');
  // A fixed seed gives the same garbage in each run. The unsigned product wraps by definition, and
  // the top byte is taken because the low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (char& c : garbage) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  const std::string longLine(3 << 20, '9');
  // Reading a line stops at the first thing that is not a finite decimal number, and what came
  // before it is kept: "1e308 1e309 2" gives 1e308, 0, 0, and the 2 is lost. A line without a
  // leading number gives no sample, so "0x10 2" is not read as 0. An overlong line is cut, and the
  // line after it is still read. For the garbage only the idle end state and the absence of
  // messages are checked.
  struct { const char* name; std::string content; bool exact; std::vector<Sample> ring; } cases[] = {
      {"empty", "", true, {}},
      {"line ends only", "\r\n\n\r\r\n", true, {}},
      {"huge numbers", "1e308 1e309 2\n-1e308 1 1e999\n", true, {{1e308, 0, 0}, {-1e308, 1, 0}}},
      {"no numbers", "NaN\ninf 1\n0x10 2\n", true, {}},
      {"a line longer than the kept part", longLine + "\n5 6\n", true, {{5, 6, 0}}},
      {"a long line whose start is kept", "8 " + longLine + "\n", true, {{8, 0, 0}}},
      {"4 MB of blanks before the numbers", std::string(4 << 20, ' ') + "5 6 7\n", true, {{5, 6, 7}}},
      {"4 MB of separators between the numbers", "5" + std::string(4 << 20, '\t') + "6\x01 7", true,
       {{5, 6, 7}}},
      {"binary garbage", garbage, false, {}},
  };
  TMain_Form& f = Disconnected();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(f, TempFile(c.content));
    // Drops the file dialog's entry, so that an empty list means that the replay itself said
    // nothing.
    modals.clear();
    f.BtnRd.Click();
    if (c.exact) EXPECT_EQ(Ring(f), c.ring);
    ExpectIdle(f);
    EXPECT_TRUE(modals.empty());
  }
}

TEST_F(Replay, MissingFileIsForgottenWithAMessage) {
  TMain_Form& f = Disconnected();
  const std::string path = TempFile("1\n");
  Choose(f, path);
  // The file is removed between choice and start, so the failure comes from the replay's own
  // opening of it.
  DeleteFileA(path.c_str());
  modals.clear();
  f.BtnRd.Click();
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].text, "Error of file opening.");
  EXPECT_EQ(modals[0].caption, kxw::ApplicationTitle());
  // The name goes, and with it the read button and the file part of the caption; another start
  // needs a new choice.
  EXPECT_EQ(f.FReadFileName, "");
  EXPECT_FALSE(f.BtnRd.Enabled());
  EXPECT_EQ(f.Form.Caption(), "   " + f.FCaptionText);
  ExpectIdle(f);
}

TEST_F(Replay, CancelledChoiceKeepsEverything) {
  TMain_Form& f = Disconnected();
  const std::string path = TempFile("1\n2\n");
  Choose(f, path);
  f.BtnRd.Click();
  // An empty answer cancels the dialog. The file name, the two samples already read and the mouse
  // must all be as before.
  Choose(f, "");
  EXPECT_EQ(f.FReadFileName, path);
  EXPECT_EQ(OscBufCount(f.FOsc), 2);
  EXPECT_TRUE(f.FOsc.MouseEnabled);
}

TEST_F(Replay, PauseThenContinueGoesOnWithTheNextLine) {
  TMain_Form& f = Disconnected();
  Choose(f, TempFile(Lines(300)));
  StartAndPauseAtFirstLine(f);
  EXPECT_EQ(StateOf(f), kPaused);
  // Messages are pumped during the pause to show that no further line is fed by them.
  Pump(50);
  EXPECT_EQ(OscBufCount(f.FOsc), 1);

  State continued{};
  // The state has to be caught from inside the loop: the click on BtnPause continues the replay
  // and returns only after the file's last line.
  Later::When([&f] { return OscBufCount(f.FOsc) > 1; }, [&] { continued = StateOf(f); });
  f.BtnPause.Click();
  State expected = kRunning;
  expected.connect = true;   // a continue leaves it enabled
  EXPECT_EQ(continued, expected);
  const std::vector<Sample> ring = Ring(f);
  ASSERT_EQ(ring.size(), 300u);
  // Position i holding i + 1 shows that no line was lost or read twice across the pause.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(ring[i][0], i + 1.0);
  ExpectIdle(f);
}

TEST_F(Replay, RunningReplayButtons) {
  TMain_Form& f = Disconnected("ScopeInputDumpSize=0\r\nShowTestButton=1\r\n");
  Choose(f, TempFile(Lines(20)));
  // Both start with values that fail the checks below, so an action that never ran would be
  // noticed.
  State seen{};
  bool testEnabled = true;
  Later::When([&f] { return f.FReading; }, [&] {
    seen = StateOf(f);
    testEnabled = f.BtnTest.Enabled();
  });
  f.BtnRd.Click();
  EXPECT_EQ(seen, kRunning);
  EXPECT_FALSE(testEnabled);
  ExpectIdle(f);
  EXPECT_TRUE(f.BtnTest.Enabled());
}

TEST_F(Replay, StopsThatCloseTheFile) {
  // Each entry starts a replay and stops it in its own way; the loop below then checks the same
  // idle state for all. In the first one the second click on BtnRd runs nested inside the first
  // and ends its loop after one line.
  struct { const char* name; std::function<void(TMain_Form&)> stop; } cases[] = {
      {"read button while running",
       [](TMain_Form& f) {
         Later::When([&f] { return f.FReading; }, [&f] { f.BtnRd.Click(); });
         f.BtnRd.Click();
         EXPECT_EQ(OscBufCount(f.FOsc), 1);
       }},
      {"read button while paused",
       [](TMain_Form& f) {
         StartAndPauseAtFirstLine(f);
         f.BtnRd.Click();
         EXPECT_EQ(OscBufCount(f.FOsc), 1);
       }},
      {"new file while paused",
       [this](TMain_Form& f) {
         StartAndPauseAtFirstLine(f);
         const std::string other = TempFile("5\n");
         // Choosing a file ends the paused replay and empties the ring, but does not start
         // reading: the sample 5 is not there.
         Choose(f, other);
         EXPECT_EQ(OscBufCount(f.FOsc), 0);   // emptied
         EXPECT_EQ(f.FReadFileName, other);
       }},
      {"connect while paused",
       [](TMain_Form& f) {
         StartAndPauseAtFirstLine(f);
         f.BtnConnect.Click();
         EXPECT_EQ(f.BtnConnect.Caption(), "Disconnect");
         EXPECT_FALSE(f.BtnRd.Visible());
         f.BtnConnect.Click();   // back to disconnected for the common checks
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own scope. After ScopeDestroy and the pumping the window may be gone, so
    // f must not be used past that point.
    TMain_Form& f = Disconnected();
    Choose(f, TempFile(Lines(200)));
    c.stop(f);
    ExpectIdle(f);
    ScopeDestroy(k);
    Pump(30);
  }
}

// Connect ends a paused or a continued replay. Continued, the connect runs
// inside the replay loop's message pumping, and the loop's own finish comes
// after it: Menu and Test must still end disabled, in either intake mode.
TEST_F(Replay, ConnectEndsTheReplayAndLeavesMenuAndTestDisabled) {
  // Sends the click through the window procedure, as a user's click would go, and returns when the
  // handler has finished.
  auto press = [](kxw::BitButton& b) { SendMessageA(b.Handle(), BM_CLICK, 0, 0); };
  for (const char* intake : {"ScopeInputDumpSize=0\r\n", "ScopeInputDumpSize=1000\r\n"}) {
    for (const bool continued : {false, true}) {
      SCOPED_TRACE(testing::Message() << intake << (continued ? "continued" : "paused"));
      TMain_Form& f = Disconnected(std::string(intake) + "ShowTestButton=1\r\n");
      ASSERT_TRUE(f.BtnTest.Enabled());
      // Long enough that the connect arrives well before the end of the file; a replay that simply
      // ran out would not test it.
      Choose(f, TempFile(Lines(20000)));
      Later::When([&f] { return OscBufCount(f.FOsc) >= 1; }, [&] { press(f.BtnPause); });
      press(f.BtnRd);
      ASSERT_TRUE(f.FReadPaused);
      if (continued) {
        // More than ten samples means that the continued loop is feeding again, so the connect
        // runs nested inside the pause button's click.
        Later::When([&f] { return OscBufCount(f.FOsc) > 10; }, [&] {
          ASSERT_TRUE(f.BtnConnect.Enabled());
          press(f.BtnConnect);
        });
        press(f.BtnPause);
      } else {
        press(f.BtnConnect);
      }
      Pump(30);
      EXPECT_LT(OscBufCount(f.FOsc), 20000);   // ended, not read to its end
      EXPECT_FALSE(f.FReading);
      EXPECT_FALSE(f.FReader.Opened);
      EXPECT_EQ(f.BtnConnect.Caption(), "Disconnect");
      EXPECT_TRUE(f.SlotActive());
      EXPECT_FALSE(f.BtnRd.Visible());
      EXPECT_FALSE(f.BtnMenu.Enabled());
      EXPECT_FALSE(f.BtnTest.Enabled());
      press(f.BtnConnect);   // disconnected again, both are offered
      EXPECT_TRUE(f.BtnMenu.Enabled());
      EXPECT_TRUE(f.BtnTest.Enabled());
      ScopeDestroy(k);
      Pump(30);
    }
  }
}

TEST_F(Replay, DestroyDuringReplayEndsTheLoopAndTheWindowGoesAfterIt) {
  TMain_Form& f = Disconnected();
  Choose(f, TempFile(Lines(200)));
  const HWND wnd = f.Handle();
  int32_t countAtDestroy = -1;
  Later::When([&f] { return f.FReading; }, [&] {
    // The call returns at once with its normal result although the replay loop is still on the
    // stack and goes on using the form.
    EXPECT_EQ(ScopeDestroy(k), k);
    countAtDestroy = OscBufCount(f.FOsc);
  });
  f.BtnRd.Click();
  EXPECT_EQ(countAtDestroy, 1);
  EXPECT_EQ(OscBufCount(f.FOsc), 1);   // no line fed after the request
  EXPECT_TRUE(f.FReading);             // left as it was: the destruction closes the file
  EXPECT_TRUE(IsWindow(wnd));
  // The slot is given up with the request, before the window itself goes. The form still exists
  // here, which is why f can be read up to the next pumping.
  EXPECT_EQ(Slots.SlotForms[k].load(), nullptr);
  Pump(50);
  EXPECT_FALSE(IsWindow(wnd));
}

TEST_F(Replay, PacingPausesAfterEvery8thLine) {
  TMain_Form& f = Disconnected("ScopeInputDumpSize=0\r\n[Miscellaneous]\r\nReadDelayPerSample=10\r\n");
  // The skipped line counts towards the groups of eight: 24 lines make three pauses, while the 23
  // samples alone would fill only two groups. The time limit below is 3 * 60 - 10 = 170 ms.
  Choose(f, TempFile(Lines(10) + "x\r\n" + Lines(13)));   // 24 lines, one skipped
  const DWORD start = GetTickCount();
  f.BtnRd.Click();
  EXPECT_GE(GetTickCount() - start, 3u * 60u - 10u);
  EXPECT_EQ(OscBufCount(f.FOsc), 23);
}

TEST_F(Replay, HugeDelayKeepsTheWindowAnswering) {
  TMain_Form& f = Disconnected("ScopeInputDumpSize=0\r\n[Miscellaneous]\r\nReadDelayPerSample=2000000000\r\n");
  Choose(f, TempFile(Lines(20)));
  // Queued before the start, to fire during the first wait. The replay must answer it although the
  // delay for eight lines would not even fit into 32 bits.
  Later::After(100, [&f] { f.BtnPause.Click(); });
  const DWORD start = GetTickCount();
  f.BtnRd.Click();
  EXPECT_LT(GetTickCount() - start, 5000u);
  EXPECT_TRUE(f.FReadPaused);
  // The first wait comes after the eighth line, so a pause taken during it finds exactly eight
  // samples.
  EXPECT_EQ(OscBufCount(f.FOsc), 8);
  f.BtnRd.Click();   // stop
  ExpectIdle(f);
}

// --- Saving the selection -------------------------------------------------

class SaveSelection : public Replay {
 protected:
  // Beam 0, 1, 2 of serials 1..4.
  TMain_Form& WithSamples() {
    TMain_Form& f = Disconnected();
    Choose(f, TempFile("1 2 3\n4 5 6\n7 8 9\n255 -2.5 2.5\n"));
    f.BtnRd.Click();
    EXPECT_EQ(OscBufCount(f.FOsc), 4);
    return f;
  }
  std::string Save(TMain_Form& f, int32_t selStart, int32_t selEnd) {
    f.FOsc.SelStart = selStart;
    f.FOsc.SelEnd = selEnd;
    // Making and deleting the file gives a fresh path that the fixture will clean up, with nothing
    // at it: a file found there later was written by the save.
    saveAnswer = TempFile("old content");
    DeleteFileA(saveAnswer.c_str());
    modals.clear();
    f.MenuItemOf(kSaveselectedItem).OnClick();
    return saveAnswer;
  }
  // Samples 1 and 2 selected, to be saved into a folder that does not exist.
  void AimAtAMissingFolder(TMain_Form& f) {
    // The selection itself is usable, so the save gets as far as opening the file and fails there.
    f.FOsc.SelStart = 1;
    f.FOsc.SelEnd = 2;
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    saveAnswer = std::string(dir) + "kx_no_such_dir\\sel.txt";
    modals.clear();
  }
};

TEST_F(SaveSelection, LinesOfTheSelectedSamples) {
  // The columns run up to the last shown beam: with the third beam shown and the second hidden,
  // beam 1 is still written. Decimal values have ten places, hex values eight digits, so 255
  // becomes 000000FF; tabs separate the columns.
  struct { bool second, third, hex; int32_t from, to; std::string bytes; } cases[] = {
      {true, false, false, 2, 4,
       "4.0000000000\t5.0000000000\r\n7.0000000000\t8.0000000000\r\n255.0000000000\t-2.5000000000\r\n"},
      {false, true, false, 3, 4, "7.0000000000\t8.0000000000\t9.0000000000\r\n"
                                 "255.0000000000\t-2.5000000000\t2.5000000000\r\n"},
      {false, false, false, 1, 2, "1.0000000000\r\n4.0000000000\r\n"},
      {false, false, true, 2, 4, "00000004\r\n00000007\r\n000000FF\r\n"},
      {true, false, true, 1, 2, "00000001\t00000002\r\n00000004\t00000005\r\n"},
      // Drawn from right to left: still oldest first.
      {false, false, false, 2, 1, "1.0000000000\r\n4.0000000000\r\n"},
  };
  TMain_Form& f = WithSamples();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << (c.hex ? " hex" : ""));
    f.FOsc.ShowSecondBeam = c.second;
    f.FOsc.ShowThirdBeam = c.third;
    f.FOsc.ShowOscHexVal = c.hex;
    const std::string path = Save(f, c.from, c.to);
    EXPECT_EQ(Read(path), c.bytes);
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].kind, kxw::ModalKind::SaveFile);
    EXPECT_EQ(modals[0].fileName, "");   // always opens with an empty name
    // The dialog opened with an empty name and got a temp path as its answer, but afterwards its
    // name must be this one again.
    EXPECT_EQ(f.SaveDialog.fileName, "Saved_Data");
  }
}

TEST_F(SaveSelection, UnusableSelectionOrCancelWritesNothing) {
  TMain_Form& f = WithSamples();
  // An end of 0, two equal ends, and an end past the newest serial, 4, each make the selection
  // unusable. The file dialog still opens; the save then stops without creating a file.
  struct { int32_t from, to; } unusable[] = {{0, 3}, {3, 0}, {3, 3}, {2, 9}};
  for (const auto& c : unusable) {
    SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
    const std::string path = Save(f, c.from, c.to);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);   // not even created
    EXPECT_EQ(modals.size(), 1u);                                           // nothing said
  }
  // The oldest selected sample has left the ring.
  {
    // Samples are added under the data lock. The braces release it before Save opens its dialog.
    DataLock data(&f);
    // A full ring of new samples pushes out the four from the file, serial 2 among them.
    for (int32_t n = 0; n < f.FOsc.BufCapacity; ++n) OscAddSample(f.FOsc, 1.0);
  }
  const std::string path = Save(f, 2, 3000);
  EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

  f.FOsc.SelStart = 3000;
  f.FOsc.SelEnd = 3001;
  // Cancelling must leave the same dialog name as a completed save.
  saveAnswer.clear();
  f.MenuItemOf(kSaveselectedItem).OnClick();
  EXPECT_EQ(f.SaveDialog.fileName, "Saved_Data");
}

TEST_F(SaveSelection, WriteFailureIsSaid) {
  TMain_Form& f = WithSamples();
  AimAtAMissingFolder(f);
  f.MenuItemOf(kSaveselectedItem).OnClick();
  // The save dialog comes first, then the error message.
  ASSERT_EQ(modals.size(), 2u);
  EXPECT_EQ(modals[1].text, "Error of file writing.");
}

// The menu as it opens, row by row: caption, enabled, checked.
struct MenuRow {
  std::string caption;
  bool enabled, checked;
  bool operator==(const MenuRow& o) const {
    return caption == o.caption && enabled == o.enabled && checked == o.checked;
  }
  friend std::ostream& operator<<(std::ostream& s, const MenuRow& r) {
    return s << "\"" << r.caption << "\" " << (r.enabled ? "on" : "off") << (r.checked ? " checked" : "");
  }
};

std::vector<MenuRow> OpenedMenu(TMain_Form& f) {
  std::vector<MenuRow> rows;
  // While it lives this handler takes the dialogs instead of the fixture's, so the menu does not
  // appear in modals. The rows are copied while the menu is open, and the 0 returned closes it
  // without a choice.
  kxw::ScopedModalHandler read([&rows](kxw::ModalRequest& r) {
    if (r.kind != kxw::ModalKind::PopupMenu) return IDOK;
    for (int i = 0; i < GetMenuItemCount(r.menu); ++i) {
      char text[128] = {};
      // Rows are read by position, so their order is compared along with their text.
      GetMenuStringA(r.menu, i, text, sizeof text, MF_BYPOSITION);
      const UINT state = GetMenuState(r.menu, i, MF_BYPOSITION);
      rows.push_back({text, !(state & (MF_GRAYED | MF_DISABLED)), (state & MF_CHECKED) != 0});
    }
    return 0;
  });
  // Calls the handler directly, so the menu can also be read in the states where its button is
  // disabled.
  f.BtnMenuClick();
  return rows;
}

// The menu's items in each connection and replay state: the order and
// captions never change and the separator and "Exit" stay hidden; "Copy" and
// "Save selected..." follow the selection; the button that opens the menu is
// enabled only while disconnected and not reading.
TEST_F(Replay, MenuItemsInEachConnectionAndReplayState) {
  auto table = [](bool selection) {
    return std::vector<MenuRow>{
        {"Copy", selection, false},
        {"Save selected content to file...", selection, false},
        {"Select file for reading...", true, false},
        {"Hide trigger controls on the panel", true, false},
        {"Show hints", true, false},
        {"Stay on top", true, false},
        {"Save adjustment (Ctrl-Alt-S)", true, false},
        {"Questions?", true, false},
    };
  };
  k = Create();
  TMain_Form& f = Form(k);
  ASSERT_TRUE(f.FShowTriggerControls);
  EXPECT_FALSE(f.BtnMenu.Enabled()) << "connected";
  EXPECT_EQ(OpenedMenu(f), table(false)) << "connected";

  f.BtnConnect.Click();
  EXPECT_TRUE(f.BtnMenu.Enabled()) << "disconnected";
  EXPECT_EQ(OpenedMenu(f), table(false)) << "disconnected";

  Choose(f, TempFile(Lines(300)));
  // Starts as true, the value the check rejects, so the test fails if the queued action never
  // runs.
  bool menuWhileReading = true;
  std::vector<MenuRow> reading;
  Later::When([&f] { return f.FReading && OscBufCount(f.FOsc) > 2; }, [&] {
    menuWhileReading = f.BtnMenu.Enabled();
    // Opens the menu from inside the replay loop; the pause after it lets the click on BtnRd below
    // return.
    reading = OpenedMenu(f);
    f.BtnPause.Click();
  });
  f.BtnRd.Click();
  EXPECT_FALSE(menuWhileReading) << "reading";
  EXPECT_EQ(reading, table(false)) << "reading";
  ASSERT_TRUE(f.FReadPaused);
  EXPECT_TRUE(f.BtnMenu.Enabled()) << "paused";
  TOscilloscope& R = f.FOsc;
  // A selection is kept in serials, not ring positions. OscBufGet sets CurSerial to the serial of
  // the sample it fetched, which turns positions 1 and 2 into the two ends.
  OscBufGet(R, 1);
  R.SelStart = R.CurSerial;
  OscBufGet(R, 2);
  R.SelEnd = R.CurSerial;
  EXPECT_EQ(OpenedMenu(f), table(true)) << "paused, two samples selected";

  f.BtnRd.Click();   // stop
  f.BtnConnect.Click();
  EXPECT_FALSE(f.BtnMenu.Enabled()) << "connected again";
}

// Clicked as a user does, through the controls' wrappers that hold the data
// lock: the replay's and the selection writer's errors are shown once the
// lock is left.
TEST_F(SaveSelection, ErrorsAreShownOutsideTheLock) {
  TMain_Form& f = WithSamples();
  AimAtAMissingFolder(f);
  // This time the menu really opens and the fixture's handler picks the item, so the command takes
  // the same way as a user's choice.
  popupItem = kSaveselectedItem;
  ASSERT_TRUE(f.BtnMenu.Enabled());
  SendMessageA(f.BtnMenu.Handle(), BM_CLICK, 0, 0);
  // The item's command arrives once the button's wrapper has left the lock.
  ASSERT_TRUE(kxw::PumpUntil([&] { return modals.size() >= 3; }, 3000));
  ASSERT_EQ(modals.size(), 3u);   // the menu, the dialog, the message
  EXPECT_EQ(modals[2].text, "Error of file writing.");

  // The start of a replay empties the scope: this comes second.
  const std::string gone = TempFile("1\n");
  Choose(f, gone);
  // Deleted after the choice, so that the start fails and reports it from within the button's
  // click.
  DeleteFileA(gone.c_str());
  modals.clear();
  SendMessageA(f.BtnRd.Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(modals.size(), 1u);
  EXPECT_EQ(modals[0].text, "Error of file opening.");
  // One entry for each message box, the write error and the open error. Menus and file dialogs add
  // none, and clearing modals does not touch this list.
  EXPECT_EQ(lockFreeAtMessage, (std::vector<bool>{true, true}));
  EXPECT_TRUE(DataLockFreeForOthers(k));
}
