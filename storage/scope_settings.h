// A scope's settings file: its keys, where it lives, and the routines that
// move values between it and one scope window.
//
//   TSettingKey, kSettingKeys     the 54 keys in write order, with default texts
//   ScopeSettingsPath             the file for loading and the keyboard save
//   LoadScopeSettings             once, while the window is created
//   SaveScopeSettings             to the scope's own file (Ctrl+Alt+S)
//   SaveScopeSettingsAs           to a chosen file
//   ReadScopeSettings, WriteScopeSettings   the workers on an open INI file
//
// The routines only move values; the window applies them at initialisation.
// A failed save throws EIniWriteError.
#pragma once

#include <cstdint>
#include <string>

#include "platform/storage_ports.h"
#include "storage/ini_file.h"
#include "storage/main_form_fields.h"

// In write order, which is also the key order of a file written from nothing.
enum TSettingKey : uint8_t {
  kOscVrulFontName, kOscVrulFontSize, kOscVrulFontStyleBold, kOscVrulFontStyleItalic,
  kOscBackColor, kOscGridColor, kOscHorScaleColor, kOscBeam0Color, kOscBeam1Color,
  kOscBeam2Color, kOscVrulGenFontColor, kOscZeroLineColor, kOscOscCaption,
  kShowSecondBeam, kShowThirdBeam, kShowTestButton, kBuffersRecordType,
  kCreateSecondBeam, kCreateThirdBeam, kSpreadViewTiming, kEventsProcDivider,
  kGridRefreshDivider, kGridCellPixelsSize, kTriggerEnable, kTriggerSource,
  kFirstTriggerLevel, kSecondTriggerLevel, kThirdTriggerLevel, kExtrnTriggerLevel,
  kTimeSamplesPerCell, kBeam0VertScale, kBeam1VertScale, kBeam2VertScale,
  kBeam0VertOffset, kBeam1VertOffset, kBeam2VertOffset,
  kScopeFormTop, kScopeFormLeft, kScopeFormHeight, kScopeFormWidth, kScopeStayOnTop,
  kShowTriggerControls, kShowOscJaggies, kShowOscHexVal, kShowHexCheckBox,
  kScopeShowAutoSweep, kScopeAutoSweep, kScopeAutoSweepDivider, kScopeShowHints,
  kProducerVendorName, kBfrSmplSize, kScopeInputDumpSize, kScopePolylineOptimize,
  kReadDelayPerSample,   // the one key of the "Miscellaneous" section
  kSettingKeyCount
};

struct TSettingKeyInfo {
  const char* Name;
  const char* Default;   // the text taken when the key is missing (none: never read)
};

extern const TSettingKeyInfo kSettingKeys[kSettingKeyCount];

// The two section names for a suffix ("" gives the plain names).
std::string OscSectionName(const std::string& suffix);
std::string MiscSectionName(const std::string& suffix);

// FIniFileName unchanged when it holds ":", else FStartDir, "\" unless it
// already ends with one, and FIniFileName.
std::string ScopeSettingsPath(const TMainFormFields& W);

// Never creates the file; cannot fail.
void LoadScopeSettings(TMainFormFields& W, ISettingsWindow& Ctl, IRTFileSystem& Files = SettingsFileSystem());
// Both write the file once (see TIniFile::UpdateFile) and throw
// EIniWriteError when that fails.
void SaveScopeSettings(const TMainFormFields& W, ISettingsWindow& Ctl, IRTFileSystem& Files = SettingsFileSystem());
void SaveScopeSettingsAs(const TMainFormFields& W, ISettingsWindow& Ctl, const std::string& FileName,
                         IRTFileSystem& Files = SettingsFileSystem());

// Reads 53 keys (all but "Producer_Vendor_Name") in their read order.
void ReadScopeSettings(TIniFile& Ini, TMainFormFields& W, ISettingsWindow& Ctl);
// Writes all 54 keys in write order.
void WriteScopeSettings(TIniFile& Ini, const TMainFormFields& W, ISettingsWindow& Ctl);

// The "Producer_Vendor_Name" text: the contact on one line, label, address.
std::string ProducerVendorText();
