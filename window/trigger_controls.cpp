// The trigger controls' state at creation: which of them show, and what the
// current source shows. Showing a level never writes it back.
#include "storage/setting_values.h"
#include "window/main_form.h"

void TMain_Form::ShowTriggerCtrls() {
  const bool on = FShowTriggerControls;
  for (kxw::Control* c : {static_cast<kxw::Control*>(&BtnTrg), static_cast<kxw::Control*>(&CheckManStart),
                          static_cast<kxw::Control*>(&EditWait), static_cast<kxw::Control*>(&BtnWait),
                          static_cast<kxw::Control*>(&BtnTrgBm)})
    c->SetVisible(on);
  // Auto sweep also depends on the engine's own flag, so showing the group leaves it hidden while
  // ScopeShowAutoSweep is false.
  ChckAutoSweep.SetVisible(on && FOsc.ScopeShowAutoSweep);
  kxw::MenuItem& item = MenuItemOf(kTrgItem);
  // The caption names what the next click will do, since TrgItemClick flips the flag before
  // calling here.
  item.caption = on ? "Hide trigger controls on the panel" : "Show trigger controls on the panel";
  item.imageIndex = on ? kGlyphTriggerFalling : kGlyphTriggerRising;
}

void TMain_Form::TriggerSrcCase() {
  TOscilloscope& R = FOsc;
  static const char* const kCaptions[4] = {"for Beam 0", "for Beam 1", "for Beam 2", "for External"};
  // A source of 4 or more shows entry 0 without changing TriggerSource; EditWaitChange falls back
  // the same way, so typing edits the level shown.
  const uint8_t s = R.TriggerSource < 4 ? R.TriggerSource : 0;
  BtnTrgBm.SetCaption(kCaptions[s]);
  EditWait.SetColor(R.BackColor);
  EditWait.SetFontColor(s < 3 ? R.BeamColor[s] : R.VrulGenFontColor);
  R.ActiveTriggerLevel = R.SourceTriggerLevel[s];
  // Otherwise SetText could run EditWaitChange, which would store the formatted text over the
  // exact level.
  kxw::DetachScope<kxw::Event<>> d(EditWait.OnChange);
  EditWait.SetText(FormatSettingReal(R.ActiveTriggerLevel));
}
