// Connect and disconnect, and the reset of the displayed data.
#include "engine/osc.h"
#include "window/main_form.h"

// The button's caption is the connection state: "Disconnect" means connected, so rewording it
// changes which branch runs.
void TMain_Form::BtnConnectClick() {
  DataLock data(this);
  if (BtnConnect.Caption() == "Disconnect") {
    EnableMenuAndTest();
    BtnRd.SetVisible(true);
    BtnRd.SetEnabled(!FReadFileName.empty());
    ScQuickUpDate();
    BtnConnect.SetCaption("Connect");
    SetSlotActive(false);
    FYieldRequested = true;
  } else {
    if (FReading) {
      BtnRdClick(&BtnConnect);
      ProcessMessages();
    }
    FYieldRequested = true;
    // BtnRd must still be visible here, since the loop skips hidden buttons; it is hidden only
    // afterwards.
    for (kxw::BitButton* b : {&BtnMenu, &BtnTest, &BtnRd})
      if (b->Visible()) b->SetEnabled(false);
    BtnRd.SetVisible(false);
    SetSlotActive(true);
    BtnConnect.SetCaption("Disconnect");
  }
}

// The menu and the performance test belong to the disconnected scope.
void TMain_Form::EnableMenuAndTest() {
  if (BtnMenu.Visible()) BtnMenu.SetEnabled(true);
  if (BtnTest.Visible()) BtnTest.SetEnabled(true);
}

void TMain_Form::CleanScope() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  // While Busy is set, TimerOscDraw and FormRestProc return without drawing, so neither works on
  // half-reset data.
  R.Busy = true;
  OscBufInit(R, R.BfrSmplSize);
  OscResetSweep(R);
  // Equal edges leave the selection with no width.
  R.SelRect.Left = R.SelRect.Right = kTraceMargin;
  OscRedraw(R, kRedrawView);
  R.Busy = false;
}
