// File replay and selection saving.
//
// The replay runs inside the click handler that starts (or continues) it and
// pumps the window's messages after every line, so pause, stop and the
// library's ScopeDestroy all reach it from inside; the handler's scope keeps
// the window alive until the loop has returned.
#include <algorithm>
#include <cstring>

#include "engine/flag_hold.h"
#include "engine/osc.h"
#include "platform/win32/modal.h"
#include "storage/replay_line.h"
#include "window/form_rules.h"
#include "window/main_form.h"

namespace {

constexpr const char* kStartCaption = "Start read from file";
constexpr const char* kOpenError = "Error of file opening.";
constexpr const char* kWriteError = "Error of file writing.";
// 6 ms per unit stays within a signed 32-bit count of milliseconds.
constexpr int32_t kMaxReadDelay = 357913941;

}  // namespace

void TMain_Form::BindReplay() {
  MenuItemOf(kFileItem).OnClick.Set(Handler([this] { FileItemClick(); }));
  MenuItemOf(kSaveselectedItem).OnClick.Set(Handler([this] { SaveselectedItemClick(); }));
  BtnRd.OnClick.Set(Handler([this] { BtnRdClick(&BtnRd); }));
  BtnPause.OnClick.Set(Handler([this] { BtnPauseClick(&BtnPause); }));
}

// The dialog runs outside the data lock; what follows a choice takes it.
void TMain_Form::FileItemClick() {
  TOscilloscope& R = FOsc;
  const bool mouse = R.MouseEnabled;
  R.MouseEnabled = false;
  bool chosen;
  {
    kxw::LowerWhileModal lower(Form.Handle());
    chosen = OpenDialog.Execute(Form.Handle());
  }
  if (chosen) {
    DataLock data(this);
    ProcessMessages();
    Sleep(200);
    ProcessMessages();
    if (FReading) {
      BtnRdClick(&MenuItemOf(kFileItem));
      ProcessMessages();
    }
    CleanScope();
    FReadFileName = OpenDialog.fileName;
    ShowCaption();
    BtnRd.SetEnabled(true);
  }
  Sleep(100);
  ProcessMessages();
  R.MouseEnabled = mouse;
}

void TMain_Form::BtnRdClick(const void* Sender) {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  if (FReadPaused && Sender == &BtnPause) {
    // A stop request of the library also reads as a pause: never continue it.
    if (R.Stopped) return;
    FReadPaused = false;
    if (FReading) {
      R.MouseEnabled = false;
      BtnMenu.SetEnabled(false);
      ReplayLoop();
    }
    return;
  }
  if (BtnRd.Caption() != kStartCaption) {
    ReplayFinish();
    return;
  }
  if (R.Stopped) return;

  R.MouseEnabled = false;
  CleanScope();
  FReadLineCount = 0;
  FReadLine.clear();
  BtnMenu.SetEnabled(false);
  BtnConnect.SetEnabled(false);
  if (BtnTest.Visible()) BtnTest.SetEnabled(false);
  ProcessMessages();
  if (R.Stopped) return;   // destroyed meanwhile: nothing to start
  if (RTFileOpenRead(FReader, FReadFileName)) {
    ReportError(kOpenError);
    FReadFileName.clear();
    BtnRd.SetEnabled(false);
    ShowCaption();
    FReading = false;
    ReplayFinish();
    return;
  }
  BtnRd.SetCaption("Stop reading");
  FReadPaused = false;
  BtnPause.SetCaption("Pause");
  BtnPause.SetVisible(true);
  FReading = true;
  ReplayLoop();
}

void TMain_Form::ReplayLoop() {
  // A continue or a new start handled inside the running loop's message
  // pumping leaves the feeding to that loop rather than nesting another.
  if (replayLooping_) return;
  FlagHold looping(replayLooping_);
  TOscilloscope& R = FOsc;
  while (FReading && !FReader.EndOfData) {
    if (FReadPaused) {
      if (R.Stopped) return;   // the window goes once this handler has returned
      ScQuickUpDate();
      R.MouseEnabled = true;
      BtnMenu.SetEnabled(true);
      BtnConnect.SetEnabled(true);
      return;
    }
    // The line's fields are decoded as its bytes are read, so a line of any
    // length costs no memory of its own.
    TLnDecoder line;
    FReader.LineSink = &line;
    const bool failed = RTFileReadLine(FReader, FReadLine);
    FReader.LineSink = nullptr;
    if (failed) {
      if (!R.Stopped) ReportError(kOpenError);
      if (FReading) RTFileClose(FReader);
      FReading = false;
      ReplayFinish();
      return;
    }
    if (R.Stopped) continue;
    if (line.Finish(FLineValues) != 1) {
      R.AddValue1 = FLineValues[1];
      R.AddValue2 = FLineValues[2];
      OscAddSample(R, FLineValues[0]);
    }
    ++FReadLineCount;
    ProcessMessages();
    const int32_t d = std::min(FSets.ReadDelayPerSample, kMaxReadDelay);
    if (d >= 1 && FReadLineCount % 8 == 0) ReplayPace(6 * d);
  }
  if (FReading) {   // the end of the file
    FReading = false;
    ProcessMessages();
    RTFileClose(FReader);
  }
  ReplayFinish();
}

// The pacing pause. It keeps handling the window's messages, so that a large
// delay setting never freezes the window, and ends early on a pause, a stop
// or the scope's destruction.
void TMain_Form::ReplayPace(int32_t ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (FReadPaused || !FReading || FOsc.Stopped) return;
    const DWORD spent = GetTickCount() - start;
    if (spent >= static_cast<DWORD>(ms)) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms) - spent, QS_ALLINPUT);
    ProcessMessages();
  }
}

void TMain_Form::ReplayFinish() {
  TOscilloscope& R = FOsc;
  if (FReading) {
    FReading = false;
    Sleep(100);
    ProcessMessages();
    RTFileClose(FReader);
  }
  FReading = false;
  BtnRd.SetCaption(kStartCaption);
  BtnPause.SetVisible(false);
  FReadPaused = false;
  BtnPause.SetCaption("Pause");
  BtnConnect.SetEnabled(true);
  // A connect handled inside the loop's message pumping has ended the replay
  // and disabled Menu and Test before the loop gets here: while connected
  // they stay disabled.
  if (!SlotActive()) EnableMenuAndTest();
  if (QuickRedrawAllowed(R.TimeSamplesPerCell, R.HorCellPixels)) OscRedraw(R, kRedrawTraces);
  ProcessMessages();
  R.MouseEnabled = true;
}

void TMain_Form::BtnPauseClick(const void* Sender) {
  DataLock data(this);
  if (FReadPaused) {
    BtnPause.SetCaption("Pause");
    if (FReading) BtnRdClick(Sender);
    else FReadPaused = false;
  } else if (FReading) {
    BtnPause.SetCaption("Continue");
    FReadPaused = true;
  }
}

// The dialog and the error message run outside the data lock; the writing
// of the lines, which reads the ring, inside it.
void TMain_Form::SaveselectedItemClick() {
  // The dialog always opens with an empty name; the stored one stays.
  const std::string stored = SaveDialog.fileName;
  SaveDialog.fileName.clear();
  bool chosen;
  {
    kxw::LowerWhileModal lower(Form.Handle());
    chosen = SaveDialog.Execute(Form.Handle());
  }
  const std::string path = SaveDialog.fileName;
  SaveDialog.fileName = stored;
  if (!chosen) return;
  Sleep(100);
  if (!WriteSelectionFile(path)) ReportError(kWriteError);
}

// False when the file could not be written; an unusable selection writes
// nothing and is no failure.
bool TMain_Form::WriteSelectionFile(const std::string& path) {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  if (R.SelStart == 0 || R.SelEnd == 0 || R.SelStart == R.SelEnd) return true;
  int32_t i = OscBufFind(R, R.SelStart), j = OscBufFind(R, R.SelEnd);
  if (i == 0 || j == 0) return true;
  if (j < i) std::swap(i, j);   // oldest first, whichever way the selection was drawn

  FWriter.Buffered = true;
  if (RTFileOpenWrite(FWriter, path)) return false;
  for (int32_t p = i; p <= j; ++p) {
    const std::string line = OscSelectionLine(R, p, TSelectionForm::File) + "\r\n";
    if (RTFileWrite(FWriter, line.data(), static_cast<int32_t>(line.size()))) {
      RTFileClose(FWriter);
      return false;
    }
  }
  RTFileClose(FWriter);
  return true;
}
