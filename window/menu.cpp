// The menu, hints and window options. The button's click, and the menu it
// opens, run inside the button's locked window procedure; the items' handlers
// and their dialogs run only once the window thread holds no data lock (the
// menu delivers a click chosen under a lock later), and they take none.
#include "engine/osc.h"
#include "platform/win32/modal.h"
#include "storage/producer_contact.h"
#include "storage/scope_settings.h"
#include "window/main_form.h"
#include "window/slot_table.h"

namespace {

// The dialog's design name: while it is still proposed, the scope's own
// settings file is proposed instead.
constexpr const char* kSaveSetsDesignName = "Saved_ini_Scope";

}  // namespace

void TMain_Form::BindMenu() {
  BtnMenu.OnClick.Set(Handler([this] { BtnMenuClick(); }));
  PopupMenu.SetLockHeldTest(&SlotLocksHeldByCaller);
  static const struct { MenuItemId id; void (TMain_Form::*click)(); } kClicks[] = {
      {kCopyItem, &TMain_Form::CopyItemClick},      {kHintsItem, &TMain_Form::HintsItemClick},
      {kStayTopItem, &TMain_Form::StayTopItemClick}, {kPopSaveSet, &TMain_Form::PopSaveSetClick},
      {kPopHelp, &TMain_Form::PopHelpClick},        {kPopExit, &TMain_Form::ExitItemClick},
  };
  for (const auto& c : kClicks) {
    auto click = c.click;
    MenuItemOf(c.id).OnClick.Set(Handler([this, click] { (this->*click)(); }));
  }
  Timer1.OnTimer.Set(Handler([this] { Timer1Timer(); }));
}

void TMain_Form::BtnMenuClick() {
  {
    DataLock data(this);
    const TOscilloscope& R = FOsc;
    const bool selected = R.SelStart != 0 && R.SelEnd != 0 && R.SelStart != R.SelEnd;
    MenuItemOf(kSaveselectedItem).enabled = selected;
    // Copying needs both ends still in the ring; saving copes without them.
    MenuItemOf(kCopyItem).enabled =
        selected && OscBufFind(R, R.SelStart) != 0 && OscBufFind(R, R.SelEnd) != 0;
  }
  PopupMenu.Popup(Form.Handle(), Form.Left() + 20, Form.Top() + 350);
}

void TMain_Form::CopyItemClick() { OscCopyToClipboard(FOsc); }

void TMain_Form::HintsItemClick() {
  FScopeShowHints = !FScopeShowHints;
  ShowHideHints();
}

// The item has flipped its check mark before this runs.
void TMain_Form::StayTopItemClick() {
  kxw::MenuItem& item = MenuItemOf(kStayTopItem);
  kxw::DetachScope<kxw::Event<>> d(item.OnClick);
  Form.SetStayOnTop(item.checked);
  FScopeStayOnTop = Form.StayOnTop() ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal;
}

// The dialog keeps its last name for the window's life, also after Cancel.
void TMain_Form::PopSaveSetClick() {
  if (SaveSetsDialog.fileName == kSaveSetsDesignName && !FIniFileName.empty())
    SaveSetsDialog.fileName = ScopeSettingsPath(*this);
  bool chosen;
  {
    kxw::LowerWhileModal lower(Form.Handle());
    chosen = SaveSetsDialog.Execute(Form.Handle());
  }
  // Written after the style is back, so the file holds the window's own.
  if (chosen) SaveScopeSettingsAs(*this, Settings, SaveSetsDialog.fileName);
}

// The box waits for the menu to close.
void TMain_Form::PopHelpClick() { Timer1.SetEnabled(true); }

// No lock: the contact text is constant.
void TMain_Form::Timer1Timer() {
  Timer1.SetEnabled(false);
  ShowMessage(ContactText().c_str());
}

std::string TMain_Form::ContactText() {
  std::string label = kProducerContact.EmailLabel;
  const size_t from = label.find_first_not_of(' ');
  label = from == std::string::npos ? std::string() : label.substr(from);
  return std::string(kProducerContact.Text) + "\r" + label + "\r" + kProducerContact.Email;
}

void TMain_Form::ExitItemClick() { Form.Close(); }

// The item names what its next click does.
void TMain_Form::ShowHideHints() {
  MenuItemOf(kHintsItem).caption = FScopeShowHints ? "Hide hints" : "Show hints";
  static const ControlId kHinted[] = {
      kUpDownVScale, kUpDownHScale, kBtnZeroMove, kSpnButGridSize, kSpnButVertMov, kBtnFindSignal,
      kSpnButLM,     kBtnOldScale,  kSpnButRM,    kBtnActiveLn,    kEditVol,       kChkHex,
      kCheckBoxDig,  kChckAutoSweep, kEditWait,   kBtnWait,        kLabelHG,       kOscVertScale,
      kBtnConnect,   kBtnTrg,       kBtnTrgBm,    kCheckManStart};
  for (ControlId id : kHinted) ControlOf(id).SetShowHint(FScopeShowHints);
}
