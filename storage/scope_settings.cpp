/*
 * Carries a scope's settings between the INI file and the window's fields, the engine record and
 * the controls. One table gives the keys their names and default texts; KeyReader turns texts into
 * values with a fallback for bad ones, and KeyWriter formats values back into texts. Loading
 * builds the path, then reads key by key in an order that some later steps depend on. Saving
 * queues the keys in a TIniFile, and nothing reaches the file until UpdateFile runs at the end.
 */
#include "storage/scope_settings.h"

#include <algorithm>

#include "engine/osc_math.h"
#include "engine/osc_ring.h"
#include "storage/producer_contact.h"
#include "storage/setting_values.h"

// Indexed by TSettingKey, so the rows must stand in the order of that enumeration: a row out of
// place would pair a key with another's name and default. Producer_Vendor_Name has no default text
// because it is only written; KeyReader::Text must not be called for it, as it builds a string
// from the default.
const TSettingKeyInfo kSettingKeys[kSettingKeyCount] = {
    {"OscVrulFontName", "Arial"},
    {"OscVrulFontSize", "8"},
    {"OscVrulFontStyleBold", "0"},
    {"OscVrulFontStyleItalic", "0"},
    {"OscBackColor", "00000000"},
    {"OscGridColor", "00404040"},
    {"OscHorScaleColor", "000000FF"},
    {"OscBeam0Color", "0000FF00"},
    {"OscBeam1Color", "00FF00FF"},
    {"OscBeam2Color", "0000FFFF"},
    {"OscVrulGenFontColor", "000000FF"},
    {"OscZeroLineColor", "00808080"},
    {"OscOscCaption", " Oscilloscope"},
    {"ShowSecondBeam", "1"},
    {"ShowThirdBeam", "1"},
    {"ShowTestButton", "0"},
    {"BuffersRecordType", "1"},
    {"CreateSecondBeam", "1"},
    {"CreateThirdBeam", "1"},
    {"SpreadViewTiming", "0"},
    {"EventsProcDivider", "0"},
    {"GridRefreshDivider", "41"},
    {"GridCellPixelsSize", "40"},
    {"TriggerEnable", "0"},
    {"TriggerSource", "0"},
    // No number: a missing level reads as a parse failure (trigger off for its source).
    {"FirstTriggerLevel", "XYZ"},
    {"SecondTriggerLevel", "XYZ"},
    {"ThirdTriggerLevel", "XYZ"},
    {"ExtrnTriggerLevel", "XYZ"},
    {"TimeSamplesPerCell", "20.0"},
    {"Beam0VertScale", "20"},
    {"Beam1VertScale", "20"},
    {"Beam2VertScale", "20"},
    {"Beam0VertOffset", "0.0"},
    {"Beam1VertOffset", "0.0"},
    {"Beam2VertOffset", "0.0"},
    // A position the window does not apply: it keeps its standard one.
    {"ScopeFormTop", "-100000000.0"},
    {"ScopeFormLeft", "-100000000.0"},
    {"ScopeFormHeight", "0.0"},
    {"ScopeFormWidth", "0.0"},
    {"ScopeStayOnTop", "0"},
    {"ShowTriggerControls", "1"},
    {"ShowOscJaggies", "0"},
    {"ShowOscHexVal", "0"},
    {"ShowHexCheckBox", "1"},
    {"ScopeShowAutoSweep", "0"},
    {"ScopeAutoSweep", "0"},
    {"ScopeAutoSweepDivider", "4"},
    {"ScopeShowHints", "0"},
    {"Producer_Vendor_Name", nullptr},
    {"BfrSmplSize", "32000"},
    {"ScopeInputDumpSize", "32000"},
    {"ScopePolylineOptimize", "0"},
    {"ReadDelayPerSample", "0"},
};

namespace {

constexpr int32_t kMinRing = 2048, kMaxRing = 10000000;
// At 32 bytes a record, 67000000 records take 2144000000 bytes, which is still below 2^31.
constexpr int32_t kDefaultDump = 32000, kMaxDump = 67000000;
constexpr double kMaxOffset = 1e10;

// With the suffix "B", "Oscilloscope" becomes "Oscilloscope_B", so several scopes can keep their
// settings in one file.
std::string Suffixed(const char* base, const std::string& suffix) {
  return suffix.empty() ? std::string(base) : base + ("_" + suffix);
}

// The two sections of one scope and the key's own.
class Sections {
 public:
  // The section names are built once, here; the TIniFile is held by reference and must outlive
  // this object.
  Sections(TIniFile& ini, const std::string& suffix)
      : ini_(ini), osc_(OscSectionName(suffix)), misc_(MiscSectionName(suffix)) {}

 protected:
  // ReadDelayPerSample is the one key kept in the Miscellaneous section; reader and writer both
  // choose the section here, so they cannot disagree.
  const std::string& Of(TSettingKey k) const { return k == kReadDelayPerSample ? misc_ : osc_; }
  TIniFile& ini_;
  const std::string osc_, misc_;
};

// Each read takes the key's default text when it is missing and the given
// fallback when its text does not parse.
class KeyReader : Sections {
 public:
  using Sections::Sections;

  std::string Text(TSettingKey k) {
    return ini_.ReadString(Of(k), kSettingKeys[k].Name, kSettingKeys[k].Default);
  }
  int32_t Int(TSettingKey k, int32_t fallback) {
    int32_t v = 0;
    return ParseSettingInt(Text(k), v) ? v : fallback;
  }
  // Any non-zero integer counts as true, so "2" and "-1" switch a flag on.
  bool Flag(TSettingKey k, bool fallback) { return Int(k, fallback ? 1 : 0) != 0; }
  // Through the reader's own integer and boolean reads, defaults as fallbacks.
  int32_t IniInt(TSettingKey k, int32_t def) { return ini_.ReadInteger(Of(k), kSettingKeys[k].Name, def); }
  // The table's default text plays no part in these two reads: a missing key and a text that does
  // not parse both give def.
  bool IniBool(TSettingKey k, bool def) { return ini_.ReadBool(Of(k), kSettingKeys[k].Name, def); }
  // HexStrToColor returns true on failure, the reverse of the ParseSetting functions, hence the
  // swapped branches.
  TColor Color(TSettingKey k, TColor fallback) {
    std::string text = Text(k);
    TColor c = 0;
    return HexStrToColor(text, c) ? fallback : c;
  }
  // Leaves the choice of a fallback to the caller, which the trigger levels need: a level that is
  // no number must be told apart from a real 0.
  bool TryReal(TSettingKey k, double& v) { return ParseSettingReal(Text(k), v); }
  double Real(TSettingKey k, double fallback) {
    double v = 0;
    return TryReal(k, v) ? v : fallback;
  }
  // Rounded to nearest, ties to even; clamped to 32 bits.
  int32_t Place(TSettingKey k, int32_t fallback) {
    // The placement keys' default texts carry a decimal point, so the value is parsed as a real
    // first; 2.5 then becomes 2 and 3.5 becomes 4.
    double v = 0;
    return TryReal(k, v) ? OscRound(v) : fallback;
  }
  // The step of the scale series nearest to the stored scale.
  int16_t Step(TSettingKey k, int32_t lo, int32_t hi) {
    // The clamp comes before the narrowing, so the index given to OscStepScale stays within
    // lo..hi. A stored scale between two steps is not restored exactly but moves to the nearer
    // one.
    return static_cast<int16_t>(std::clamp(OscScaleIndex(Real(k, 20.0)), lo, hi));
  }
};

// Each call only queues a line in the TIniFile; the caller has to run UpdateFile to get it into
// the file.
class KeyWriter : Sections {
 public:
  using Sections::Sections;

  void Text(TSettingKey k, const std::string& v) { ini_.WriteString(Of(k), kSettingKeys[k].Name, v); }
  void Int(TSettingKey k, int32_t v) { Text(k, FormatSettingInt(v)); }
  void Flag(TSettingKey k, bool on) { Text(k, on ? "1" : "0"); }
  void Color(TSettingKey k, TColor c) { Text(k, FormatSettingColor(c)); }
  void Real(TSettingKey k, double v) { Text(k, FormatSettingReal(v)); }
};

// How far the zero line lies above the middle of the trace area, in units.
double OffsetFromZeroLine(const TOscilloscope& R, int b) {
  // A beam without a vertical scale has no offset in units; 0 is stored instead of dividing by
  // zero.
  if (R.PixPerUnit[b] == 0) return 0.0;
  // Screen y grows downwards, so a smaller ZeroY gives a positive offset: height 400, ZeroY 150
  // and 10 pixels per unit give (200 - 150) / 10 = 5.
  return ((R.ScreenHeight / 2) - R.ZeroY[b]) / R.PixPerUnit[b];
}

// Zero and negative sizes give 0, which turns dump mode off; a small positive size is raised, not
// refused, so 500 becomes 32000.
int32_t DumpCapacity(int32_t v) {
  if (v < 0) return 0;
  if (v > 0 && v < kDefaultDump) return kDefaultDump;
  return std::min(v, kMaxDump);
}

}  // namespace

std::string OscSectionName(const std::string& suffix) { return Suffixed("Oscilloscope", suffix); }
std::string MiscSectionName(const std::string& suffix) { return Suffixed("Miscellaneous", suffix); }

std::string ScopeSettingsPath(const TMainFormFields& W) {
  // A name with a colon is taken as a full path. Any other goes below the directory recorded at
  // initialisation, so a later change of the current directory does not move the file: "C:\Osc"
  // and "scope.ini" give "C:\Osc\scope.ini".
  if (W.FIniFileName.find(':') != std::string::npos) return W.FIniFileName;
  std::string path = W.FStartDir;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + W.FIniFileName;
}

std::string ProducerVendorText() {
  std::string text = kProducerContact.Text;
  // An INI value has to stay on one line, so the line separators of the contact text become
  // blanks.
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text + kProducerContact.EmailLabel + kProducerContact.Email;
}

// Colours and font go only into W.FSets here. WriteScopeSettings takes the colours from the engine
// record, so ApplyAppearance has to run between a load and a save, or the save would store the
// engine's earlier colours.
void ReadScopeSettings(TIniFile& Ini, TMainFormFields& W, ISettingsWindow& Ctl) {
  KeyReader in(Ini, W.FIniSectionSuffix);
  TScopeSets& S = W.FSets;
  TOscilloscope& R = W.FOsc;

  S.OscVrulFontName = in.Text(kOscVrulFontName);
  S.OscVrulFontSize = std::clamp(in.IniInt(kOscVrulFontSize, 8), 6, 18);
  // Cleared first because the bits are only ever added below; a second load would otherwise keep
  // an old bold or italic.
  S.OscVrulFontStyle = 0;
  if (in.IniBool(kOscVrulFontStyleBold, false)) S.OscVrulFontStyle |= kFontBold;
  if (in.IniBool(kOscVrulFontStyleItalic, false)) S.OscVrulFontStyle |= kFontItalic;
  S.OscBackColor = in.Color(kOscBackColor, 0x000000);
  S.OscGridColor = in.Color(kOscGridColor, 0x404040);
  // A missing key still takes the table's 000000FF; the grey here applies only to a text that is
  // no colour.
  S.OscHorScaleColor = in.Color(kOscHorScaleColor, 0x404040);   // not the default text's colour
  S.OscBeam0Color = in.Color(kOscBeam0Color, 0x00FF00);
  S.OscBeam1Color = in.Color(kOscBeam1Color, 0xFF00FF);
  S.OscBeam2Color = in.Color(kOscBeam2Color, 0x00FFFF);
  S.OscVrulGenFontColor = in.Color(kOscVrulGenFontColor, 0x0000FF);
  S.OscZeroLineColor = in.Color(kOscZeroLineColor, 0x808080);
  W.FCaptionText = in.Text(kOscOscCaption);

  // Show flags first: a create flag of 0 below clears its show flag, so a
  // beam without a ring is never drawn.
  R.ShowSecondBeam = in.Flag(kShowSecondBeam, true);
  R.ShowThirdBeam = in.Flag(kShowThirdBeam, true);
  Ctl.SetTestButtonVisible(in.Flag(kShowTestButton, false));
  R.BfrSmplSize = std::clamp(in.Int(kBfrSmplSize, 32000), kMinRing, kMaxRing);
  W.FDumpCapacity = DumpCapacity(in.Int(kScopeInputDumpSize, kDefaultDump));
  // Dump mode has no key of its own: it follows from the capacity, so a saved size of 0 keeps it
  // off at the next load.
  W.FDumpMode = W.FDumpCapacity != 0;
  R.BuffersRecordType = in.Flag(kBuffersRecordType, true) ? 1 : 0;
  R.CreateSecondBeam = in.Flag(kCreateSecondBeam, true);
  if (!R.CreateSecondBeam) R.ShowSecondBeam = false;
  R.CreateThirdBeam = in.Flag(kCreateThirdBeam, true);
  if (!R.CreateThirdBeam) R.ShowThirdBeam = false;
  R.SpreadViewTiming = in.Flag(kSpreadViewTiming, false);
  R.EventsProcDivider = in.Int(kEventsProcDivider, 0);
  R.EventsProcCount = 0;
  R.GridRefreshDivider = in.Int(kGridRefreshDivider, 41);
  // Starts half way through the period, at 20 for the default 41, while the events count above
  // starts at 0.
  R.GridRefreshCount = R.GridRefreshDivider / 2;
  R.GridCellPixelsSize = std::clamp(in.Int(kGridCellPixelsSize, 40), 10, 150);

  // The source first: a level that does not parse switches the trigger off
  // only when it is the level of the source just loaded.
  int32_t source = in.Int(kTriggerSource, 0);
  // A source outside 0..3 falls back to 0 rather than to the nearest limit, so 7 gives 0; the four
  // values match the four entries of the level array.
  R.TriggerSource = static_cast<uint8_t>(source >= 0 && source <= 3 ? source : 0);
  int32_t edge = in.Int(kTriggerEnable, 0);
  // Only the sign counts: 5 is stored as 1 and -3 as -1.
  R.TriggerEnable = static_cast<int8_t>(edge > 0 ? 1 : (edge < 0 ? -1 : 0));
  const TSettingKey levels[4] = {kFirstTriggerLevel, kSecondTriggerLevel, kThirdTriggerLevel,
                                 kExtrnTriggerLevel};
  for (int s = 0; s < 4; ++s) {
    if (in.TryReal(levels[s], R.SourceTriggerLevel[s])) continue;
    R.SourceTriggerLevel[s] = 0.0;
    // With source 1, a missing SecondTriggerLevel reads as "XYZ", fails to parse and clears
    // TriggerEnable, while a missing FirstTriggerLevel merely sets level 0 to 0.0. TriggerEnable
    // must already be loaded, or this would be overwritten.
    if (R.TriggerSource == s) R.TriggerEnable = 0;
  }

  int16_t h = in.Step(kTimeSamplesPerCell, kHorScaleMin, kHorScaleMax);
  // The control and the engine take the same step, so the scale in use matches the position shown.
  Ctl.UpDownHScale().SetPosition(h);
  R.TimeSamplesPerCell = OscStepScale(h);
  const TSettingKey scales[3] = {kBeam0VertScale, kBeam1VertScale, kBeam2VertScale};
  const TSettingKey offsets[3] = {kBeam0VertOffset, kBeam1VertOffset, kBeam2VertOffset};
  for (int b = 0; b < 3; ++b) {
    R.VertScaleIdx[b] = in.Step(scales[b], kScaleMin, kScaleMax);
    R.BeamVertScale[b] = OscStepScale(R.VertScaleIdx[b]);
  }
  // The single vertical control starts on beam 0's step; the other beams' steps are kept in
  // VertScaleIdx only.
  Ctl.UpDownVScale().SetPosition(R.VertScaleIdx[0]);
  for (int b = 0; b < 3; ++b)
    R.BeamVertOffset[b] = std::clamp(in.Real(offsets[b], 0.0), -kMaxOffset, kMaxOffset);

  // The fallback equals the table's default, so an unreadable position acts like a missing one.
  W.FScopeFormTop = in.Place(kScopeFormTop, -100000000);
  W.FScopeFormLeft = in.Place(kScopeFormLeft, -100000000);
  W.FScopeFormHeight = in.Place(kScopeFormHeight, 0);
  W.FScopeFormWidth = in.Place(kScopeFormWidth, 0);
  W.FScopeStayOnTop = in.Flag(kScopeStayOnTop, false) ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal;
  W.FShowTriggerControls = in.Flag(kShowTriggerControls, true);
  R.ShowOscJaggies = in.Flag(kShowOscJaggies, false);
  R.ShowOscHexVal = in.Flag(kShowOscHexVal, false);
  R.ShowHexCheckBox = in.Flag(kShowHexCheckBox, false);   // not the default text's 1
  R.ScopeShowAutoSweep = in.Flag(kScopeShowAutoSweep, false);
  R.ScopeAutoSweep = in.Flag(kScopeAutoSweep, false);
  int32_t divider = in.Int(kScopeAutoSweepDivider, 4);
  // A divider below 1 returns to the default 4; it is not raised to 1.
  R.ScopeAutoSweepDivider = divider < 1 ? 4 : divider;
  W.FScopeShowHints = in.Flag(kScopeShowHints, false);
  R.ScopePolylineOptimize = in.Flag(kScopePolylineOptimize, false);
  S.ReadDelayPerSample = in.Int(kReadDelayPerSample, 0);
}

// Takes live values from the controls and the engine rather than from what was loaded. The order
// of the calls matters when the whole update fails: TIniFile then puts the keys in one by one in
// this order and stops at the first failure.
void WriteScopeSettings(TIniFile& Ini, const TMainFormFields& W, ISettingsWindow& Ctl) {
  KeyWriter out(Ini, W.FIniSectionSuffix);
  const TOscilloscope& R = W.FOsc;

  // The size is written as the control has it; the reader limits it, so a saved 24 comes back as
  // 18.
  const TFontSpec font = Ctl.RulerFont();
  out.Text(kOscVrulFontName, font.Name);
  out.Int(kOscVrulFontSize, font.Size);
  out.Flag(kOscVrulFontStyleBold, (font.Style & kFontBold) != 0);
  out.Flag(kOscVrulFontStyleItalic, (font.Style & kFontItalic) != 0);
  out.Color(kOscBackColor, R.BackColor);
  out.Color(kOscGridColor, R.GridColor);
  out.Color(kOscHorScaleColor, R.HorScaleColor);
  out.Color(kOscBeam0Color, R.BeamColor[0]);
  out.Color(kOscBeam1Color, R.BeamColor[1]);
  out.Color(kOscBeam2Color, R.BeamColor[2]);
  out.Color(kOscVrulGenFontColor, R.VrulGenFontColor);
  out.Color(kOscZeroLineColor, R.ZeroLineColor);
  out.Text(kOscOscCaption, W.FCaptionText);
  out.Flag(kShowSecondBeam, R.ShowSecondBeam);
  out.Flag(kShowThirdBeam, R.ShowThirdBeam);
  out.Flag(kShowTestButton, Ctl.TestButtonVisible());
  out.Flag(kBuffersRecordType, R.BuffersRecordType != 0);
  out.Flag(kCreateSecondBeam, R.CreateSecondBeam);
  out.Flag(kCreateThirdBeam, R.CreateThirdBeam);
  out.Flag(kSpreadViewTiming, R.SpreadViewTiming);
  out.Int(kEventsProcDivider, R.EventsProcDivider);
  out.Int(kGridRefreshDivider, R.GridRefreshDivider);
  out.Int(kGridCellPixelsSize, R.GridCellPixelsSize);
  out.Int(kTriggerEnable, R.TriggerEnable > 0 ? 1 : (R.TriggerEnable < 0 ? -1 : 0));
  out.Int(kTriggerSource, R.TriggerSource);
  // A level that did not parse was loaded as 0.0, so unless changed since, it goes out as a
  // number; its trigger then stays off through TriggerEnable, not through the level.
  out.Real(kFirstTriggerLevel, R.SourceTriggerLevel[0]);
  out.Real(kSecondTriggerLevel, R.SourceTriggerLevel[1]);
  out.Real(kThirdTriggerLevel, R.SourceTriggerLevel[2]);
  out.Real(kExtrnTriggerLevel, R.SourceTriggerLevel[3]);
  out.Real(kTimeSamplesPerCell, R.TimeSamplesPerCell);
  out.Real(kBeam0VertScale, R.BeamVertScale[0]);
  out.Real(kBeam1VertScale, R.BeamVertScale[1]);
  out.Real(kBeam2VertScale, R.BeamVertScale[2]);
  // Computed from where the zero line is now, not copied from BeamVertOffset, which holds the
  // value loaded.
  out.Real(kBeam0VertOffset, OffsetFromZeroLine(R, 0));
  out.Real(kBeam1VertOffset, OffsetFromZeroLine(R, 1));
  out.Real(kBeam2VertOffset, OffsetFromZeroLine(R, 2));
  // Asked for once, so the four numbers describe the same moment; the FScopeForm fields still hold
  // the loaded position and are not used.
  const TWindowPlacement place = Ctl.Placement();
  out.Int(kScopeFormTop, place.Top);
  out.Int(kScopeFormLeft, place.Left);
  out.Int(kScopeFormHeight, place.Height);
  out.Int(kScopeFormWidth, place.Width);
  out.Flag(kScopeStayOnTop, Ctl.StayOnTop());
  out.Flag(kShowTriggerControls, W.FShowTriggerControls);
  out.Flag(kShowOscJaggies, R.ShowOscJaggies);
  out.Flag(kShowOscHexVal, R.ShowOscHexVal);
  out.Flag(kShowHexCheckBox, R.ShowHexCheckBox);
  out.Flag(kScopeShowAutoSweep, R.ScopeShowAutoSweep);
  out.Flag(kScopeAutoSweep, R.ScopeAutoSweep);
  out.Int(kScopeAutoSweepDivider, R.ScopeAutoSweepDivider);
  out.Flag(kScopeShowHints, W.FScopeShowHints);
  // Written for whoever opens the file; ReadScopeSettings does not read it back.
  out.Text(kProducerVendorName, ProducerVendorText());
  out.Int(kBfrSmplSize, R.BfrSmplSize);
  out.Int(kScopeInputDumpSize, W.FDumpCapacity);
  out.Flag(kScopePolylineOptimize, R.ScopePolylineOptimize);
  // Comes from FSets because ApplyAppearance gives the engine no copy of it.
  out.Int(kReadDelayPerSample, W.FSets.ReadDelayPerSample);
}

// FStartDir, FIniFileName and FIniSectionSuffix must be set in W beforehand, as they choose the
// file and the sections. Without a file the settings take their defaults.
void LoadScopeSettings(TMainFormFields& W, ISettingsWindow& Ctl, IRTFileSystem& Files) {
  TIniFile ini(ScopeSettingsPath(W), Files);
  ReadScopeSettings(ini, W, Ctl);
}

void SaveScopeSettings(const TMainFormFields& W, ISettingsWindow& Ctl, IRTFileSystem& Files) {
  SaveScopeSettingsAs(W, Ctl, ScopeSettingsPath(W), Files);
}

void SaveScopeSettingsAs(const TMainFormFields& W, ISettingsWindow& Ctl, const std::string& FileName,
                         IRTFileSystem& Files) {
  TIniFile ini(FileName, Files);
  WriteScopeSettings(ini, W, Ctl);
  // Sends the queued keys out in one update. EIniWriteError is not caught here and reaches the
  // caller of either save function.
  ini.UpdateFile();
}
