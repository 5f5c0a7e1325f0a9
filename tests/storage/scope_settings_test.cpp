/*
 * Covers loading and saving the oscilloscope settings as ini text, with SettingsFixture supplying
 * the window fields, a fake window and a fake file system. Load tests put text under f.Path(),
 * call Load and look at single fields or at the Describe dump, which flattens the state so that
 * two loads compare as strings. Saving takes colours, font, zero lines and placement from the live
 * objects, so tests that check these in the file first run ApplyLikeInit in place of the window's
 * initialisation. Lines and KeyOf take the written file apart. Write failures have to surface as
 * EIniWriteError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/osc_ring.h"
#include "storage/producer_contact.h"
#include "storage/scope_settings.h"
#include "tests/support/storage_fakes.h"

namespace {

// Every value that loading fills, one per line, for whole-state comparisons.
std::string Describe(SettingsFixture& f) {
  const TMainFormFields& W = f.W;
  const TOscilloscope& R = W.FOsc;
  const TScopeSets& S = W.FSets;
  std::ostringstream o;
  // NoFileGivesTheDefaults spells this layout out in full, so a field added here has to be added
  // to that text as well. Colours print in hex, and std::dec restores decimal for the numbers
  // after them.
  o << "font " << S.OscVrulFontName << " " << S.OscVrulFontSize << " " << int(S.OscVrulFontStyle)
    << "\ncolours " << std::hex << S.OscBackColor << " " << S.OscGridColor << " "
    << S.OscHorScaleColor << " " << S.OscBeam0Color << " " << S.OscBeam1Color << " "
    << S.OscBeam2Color << " " << S.OscVrulGenFontColor << " " << S.OscZeroLineColor << std::dec
    << "\ncaption [" << W.FCaptionText << "]"
    << "\nbeams show " << R.ShowSecondBeam << R.ShowThirdBeam << " create " << R.CreateSecondBeam
    << R.CreateThirdBeam << " doubles " << int(R.BuffersRecordType) << " test " << f.win.testVisible
    << "\nrings " << R.BfrSmplSize << " dump " << W.FDumpCapacity << " " << W.FDumpMode
    << "\npacing " << R.SpreadViewTiming << " " << R.EventsProcDivider << " " << R.EventsProcCount
    << " grid " << R.GridRefreshDivider << " " << R.GridRefreshCount << " " << R.GridCellPixelsSize
    << "\ntrigger " << int(R.TriggerSource) << " " << int(R.TriggerEnable) << " "
    << R.SourceTriggerLevel[0] << " " << R.SourceTriggerLevel[1] << " " << R.SourceTriggerLevel[2]
    << " " << R.SourceTriggerLevel[3]
    << "\nscales " << f.win.upDownH.pos << " " << R.TimeSamplesPerCell << " " << f.win.upDownV.pos;
  for (int b = 0; b < 3; ++b)
    o << " | " << R.VertScaleIdx[b] << " " << R.BeamVertScale[b] << " " << R.BeamVertOffset[b];
  o << "\nplace " << W.FScopeFormTop << " " << W.FScopeFormLeft << " " << W.FScopeFormHeight << " "
    << W.FScopeFormWidth << " top " << int(W.FScopeStayOnTop)
    << "\noptions " << W.FShowTriggerControls << R.ShowOscJaggies << R.ShowOscHexVal
    << R.ShowHexCheckBox << R.ScopeShowAutoSweep << R.ScopeAutoSweep << " "
    << R.ScopeAutoSweepDivider << " " << W.FScopeShowHints << R.ScopePolylineOptimize
    << "\ndelay " << S.ReadDelayPerSample;
  return o.str();
}

std::string DefaultState() {
  SettingsFixture f;
  f.Load();
  return Describe(f);
}

// What the window's initialisation does with the loaded values that saving
// reads back: live colours, ruler font, zero lines and placement.
void ApplyLikeInit(SettingsFixture& f, int32_t screenHeight) {
  TOscilloscope& R = f.R;
  const TScopeSets& S = f.W.FSets;
  ApplyAppearance(R, S);
  f.win.font = TFontSpec{S.OscVrulFontName, S.OscVrulFontSize, S.OscVrulFontStyle};
  R.ScreenHeight = screenHeight;
  // Pixel rows grow downwards, so a positive offset moves the zero line up from the middle. Cells
  // of 40 pixels at scale 20 give 2 pixels per unit; an offset of 10 would put ZeroY 20 rows above
  // the middle.
  for (int b = 0; b < 3; ++b) {
    R.PixPerUnit[b] = R.GridCellPixelsSize / R.BeamVertScale[b];
    R.ZeroY[b] = screenHeight / 2 - R.BeamVertOffset[b] * R.PixPerUnit[b];
  }
  f.win.placement = {f.W.FScopeFormTop, f.W.FScopeFormLeft, f.W.FScopeFormHeight, f.W.FScopeFormWidth};
  f.win.stayOnTop = f.W.FScopeStayOnTop == TFormStyle::fsStayOnTop;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, at;
  // Only CR LF pairs split; a lone LF stays inside a line, and text after the last pair is not
  // returned but trips the check below.
  while ((at = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// A line without '=' comes back whole, because find then returns npos; section headers therefore
// stand for themselves.
std::string KeyOf(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

TEST(ScopeSettings, NoFileGivesTheDefaults) {
  SettingsFixture f;
  f.Load();
  EXPECT_TRUE(f.fs.files.empty());   // loading never creates the file
  EXPECT_EQ(Describe(f),
            "font Arial 8 0\n"
            "colours 0 404040 ff ff00 ff00ff ffff ff 808080\n"
            "caption [ Oscilloscope]\n"
            "beams show 11 create 11 doubles 1 test 0\n"
            "rings 32000 dump 32000 1\n"
            "pacing 0 0 0 grid 41 20 40\n"
            "trigger 0 0 0 0 0 0\n"
            "scales 0 20 0 | 0 20 0 | 0 20 0 | 0 20 0\n"
            "place -100000000 -100000000 0 0 top 0\n"
            "options 100100 4 00\n"
            "delay 0");
}

// One file per row; each row checks what it is about.
TEST(ScopeSettings, ValuesDefaultsFallbacksAndLimits) {
  using Check = std::function<void(SettingsFixture&)>;
  // The lines become one file, each ended with CR LF, and check runs after loading it. The last
  // line also labels the row in a failure report, through SCOPED_TRACE.
  struct Case {
    std::vector<std::string> lines;
    Check check;
  };
  const std::string osc = "[Oscilloscope]";
  const Case cases[] = {
      {{osc, "OscHorScaleColor=zz"},
       [](SettingsFixture& f) { EXPECT_EQ(f.W.FSets.OscHorScaleColor, 0x404040u); }},
      {{osc, "OscGridColor=#ff"}, [](SettingsFixture& f) { EXPECT_EQ(f.W.FSets.OscGridColor, 0xFFu); }},
      {{osc, "ShowHexCheckBox=yes"}, [](SettingsFixture& f) { EXPECT_FALSE(f.R.ShowHexCheckBox); }},
      {{osc, "TriggerSource=2", "TriggerEnable=-5"},
       [](SettingsFixture& f) {
         // Source 2 takes its level from ThirdTriggerLevel. That key is absent here, so the
         // trigger stays off and -5 has no effect.
         EXPECT_EQ(f.R.TriggerEnable, 0);
         EXPECT_EQ(f.R.SourceTriggerLevel[2], 0.0);
       }},
      {{osc, "TriggerSource=2", "TriggerEnable=-5", "ThirdTriggerLevel=1.5"},
       [](SettingsFixture& f) {
         // With a level present, TriggerEnable is limited to -1..1, so -5 becomes -1; the row
         // below brings 9 down to 1.
         EXPECT_EQ(f.R.TriggerEnable, -1);
         EXPECT_EQ(f.R.SourceTriggerLevel[2], 1.5);
       }},
      // Levels of other sources do not matter.
      {{osc, "TriggerSource=3", "TriggerEnable=9", "ExtrnTriggerLevel=-2e3"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.TriggerEnable, 1);
         EXPECT_EQ(f.R.SourceTriggerLevel[3], -2000.0);
       }},
      {{osc, "TriggerSource=7", "TriggerEnable=1", "FirstTriggerLevel=0.25"},
       [](SettingsFixture& f) {
         // Source 7 is out of range and falls back to 0, not to the nearest valid number 3.
         // FirstTriggerLevel belongs to source 0, so the trigger can still be enabled.
         EXPECT_EQ(f.R.TriggerSource, 0);
         EXPECT_EQ(f.R.TriggerEnable, 1);
       }},
      {{osc, "CreateSecondBeam=0", "ShowSecondBeam=1", "CreateThirdBeam=0"},
       [](SettingsFixture& f) {
         // A beam that is not created cannot be shown: this overrules the explicit
         // ShowSecondBeam=1 and the third beam's default of shown.
         EXPECT_FALSE(f.R.CreateSecondBeam || f.R.ShowSecondBeam || f.R.CreateThirdBeam || f.R.ShowThirdBeam);
       }},
      {{osc, "BfrSmplSize=100"}, [](SettingsFixture& f) { EXPECT_EQ(f.R.BfrSmplSize, 2048); }},
      {{osc, "BfrSmplSize=20000000"}, [](SettingsFixture& f) { EXPECT_EQ(f.R.BfrSmplSize, 10000000); }},
      {{osc, "TimeSamplesPerCell=1e9"},
       [](SettingsFixture& f) {
         // Position 0 stands for 20, and lower positions for larger scales. The values fit 1-2-5
         // steps: 20, 50, 100, 200 and so on reach 20000 after nine, the top of the horizontal
         // range.
         EXPECT_EQ(f.win.upDownH.pos, -9);
         EXPECT_EQ(f.R.TimeSamplesPerCell, 20000.0);
       }},
      {{osc, "TimeSamplesPerCell=0", "Beam0VertScale=0"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.TimeSamplesPerCell, 20000.0);
         // The vertical range goes further: 23 such steps from 20 end at 1e9. Zero picks this
         // coarsest step, and the horizontal scale treats it alike.
         EXPECT_EQ(f.win.upDownV.pos, -23);
         EXPECT_EQ(f.R.VertScaleIdx[0], -23);
         EXPECT_EQ(f.R.BeamVertScale[0], 1e9);
       }},
      {{osc, "Beam1VertScale=14", "Beam2VertScale=-20", "Beam0VertScale=0.1"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.BeamVertScale[1], 20.0);
         EXPECT_EQ(f.R.BeamVertScale[2], 20.0);
         // Seven steps down from 20: 10, 5, 2, 1, 0.5, 0.2, 0.1.
         EXPECT_EQ(f.R.VertScaleIdx[0], 7);
         EXPECT_EQ(f.win.upDownV.pos, 7);   // beam 0's step only
       }},
      {{osc, "TimeSamplesPerCell=0.0000005", "Beam0VertScale=nonsense"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.win.upDownH.pos, 7);   // limited to the horizontal range
         EXPECT_EQ(f.R.BeamVertScale[0], 20.0);
       }},
      {{osc, "Beam0VertOffset=5e12", "Beam1VertOffset=-5e12", "Beam2VertOffset=0.75"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.BeamVertOffset[0], 1e10);
         EXPECT_EQ(f.R.BeamVertOffset[1], -1e10);
         EXPECT_EQ(f.R.BeamVertOffset[2], 0.75);
       }},
      {{osc, "ScopeFormTop=100.5", "ScopeFormLeft=101.5", "ScopeFormHeight=abc", "ScopeFormWidth=-2.5"},
       [](SettingsFixture& f) {
         // Halves round to the even neighbour: 100.5 gives 100, 101.5 gives 102 and -2.5 gives -2.
         // Unreadable text yields the field's default, 0 for the height.
         EXPECT_EQ(f.W.FScopeFormTop, 100);
         EXPECT_EQ(f.W.FScopeFormLeft, 102);
         EXPECT_EQ(f.W.FScopeFormHeight, 0);
         EXPECT_EQ(f.W.FScopeFormWidth, -2);
       }},
      {{osc, "ScopeFormTop=abc", "ScopeFormLeft=1e20"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.W.FScopeFormTop, -100000000);
         EXPECT_EQ(f.W.FScopeFormLeft, INT32_MAX);
       }},
      {{osc, "OscVrulFontSize=0x0C", "OscVrulFontStyleBold=1", "OscVrulFontStyleItalic=$2"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.W.FSets.OscVrulFontSize, 12);
         // Integers may be written in hex with 0x or $ in front, and a style flag is set by a
         // nonzero number, so 2 counts like 1.
         EXPECT_EQ(f.W.FSets.OscVrulFontStyle, kFontBold | kFontItalic);
       }},
      {{osc, "OscVrulFontSize=40"}, [](SettingsFixture& f) { EXPECT_EQ(f.W.FSets.OscVrulFontSize, 18); }},
      {{osc, "OscVrulFontSize=2", "OscVrulFontStyleBold=bold"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.W.FSets.OscVrulFontSize, 6);
         EXPECT_EQ(f.W.FSets.OscVrulFontStyle, 0);
       }},
      {{osc, "GridRefreshDivider=-7", "GridCellPixelsSize=5", "EventsProcDivider=-3"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.GridRefreshCount, -3);   // halved toward zero
         // Cell sizes are kept within 10..150, as the 200 in the next row shows, while
         // EventsProcDivider passes a negative number through unchanged.
         EXPECT_EQ(f.R.GridCellPixelsSize, 10);
         EXPECT_EQ(f.R.EventsProcDivider, -3);
       }},
      {{osc, "GridCellPixelsSize=200", "ScopeAutoSweepDivider=0", "ScopeStayOnTop=1"},
       [](SettingsFixture& f) {
         EXPECT_EQ(f.R.GridCellPixelsSize, 150);
         EXPECT_EQ(f.R.ScopeAutoSweepDivider, 4);
         EXPECT_EQ(f.W.FScopeStayOnTop, TFormStyle::fsStayOnTop);
       }},
      {{osc, "OscOscCaption=\"  My scope  \"", "ShowTestButton=1", "BuffersRecordType=0"},
       [](SettingsFixture& f) {
         // Quotes are stripped and protect the blanks inside them; an unquoted caption loses its
         // leading blank, as a later test shows.
         EXPECT_EQ(f.W.FCaptionText, "  My scope  ");
         EXPECT_TRUE(f.win.testVisible);
         EXPECT_EQ(f.R.BuffersRecordType, 0);
       }},
      // The delay lives in its own section only.
      {{osc, "ReadDelayPerSample=9", "[Miscellaneous]", "readdelaypersample=-5"},
       [](SettingsFixture& f) { EXPECT_EQ(f.W.FSets.ReadDelayPerSample, -5); }},
      {{osc, "ReadDelayPerSample=9"}, [](SettingsFixture& f) { EXPECT_EQ(f.W.FSets.ReadDelayPerSample, 0); }},
      {{osc, "GridCellPixelsSize=20", "gridcellpixelssize=90"},
       [](SettingsFixture& f) { EXPECT_EQ(f.R.GridCellPixelsSize, 20); }},   // the first key wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    SettingsFixture f;
    std::string text;
    for (const auto& l : c.lines) text += l + "\r\n";
    f.fs.files[f.Path()] = text;
    f.Load();
    c.check(f);
  }
}

TEST(ScopeSettings, DumpSizes) {
  // Zero or less turns the dump off with capacity 0. Anything above is held within
  // 32000..67000000, and text that is no number gives the default 32000 with the dump on.
  struct { const char* text; int32_t capacity; bool dump; } cases[] = {
      {"5", 32000, true}, {"-3", 0, false}, {"100000000", 67000000, true}, {"0", 0, false},
      {"31999", 32000, true}, {"40000", 40000, true}, {"junk", 32000, true},
  };
  for (auto c : cases) {
    SettingsFixture f;
    f.LoadFrom({"[Oscilloscope]", std::string("ScopeInputDumpSize=") + c.text});
    EXPECT_EQ(f.W.FDumpCapacity, c.capacity) << c.text;
    EXPECT_EQ(f.W.FDumpMode, c.dump) << c.text;
  }
}

TEST(ScopeSettings, BadFilesLoadWithDefaults) {
  const std::string defaults = DefaultState();
  static const char kNul[] = "[Oscilloscope]\r\nGridCellPixelsSize=\0 12\r\n\0\0TriggerSource=3\r\n";
  // The explicit length keeps the embedded NULs; building from the pointer alone would stop at the
  // first one. The - 1 drops the literal's own terminator.
  const std::string nul(kNul, sizeof kNul - 1);
  const std::string cases[] = {
      std::string(1 << 20, 'x'),                                          // one 1 MB line
      "[Oscilloscope]\r\nOscOscCaption=" + std::string(1 << 20, 'y'),    // a 1 MB value, cut
      nul,
      "GridCellPixelsSize=90\r\nTriggerSource=3\r\n",                     // no sections
      "\xff\xfe[\x01\x02]\r\n=\r\n[[[\r\n]]]=]\r\n",
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SettingsFixture f;
    f.fs.files[f.Path()] = cases[i];
    f.Load();
    if (i == 1) {
      // A value is cut at 2047 bytes. The caption is then set to the default, so the comparison
      // below covers the rest of the state.
      EXPECT_EQ(f.W.FCaptionText, std::string(2047, 'y'));
      f.W.FCaptionText = " Oscilloscope";
    }
    EXPECT_EQ(Describe(f), defaults) << "case " << i;
  }
}

TEST(ScopeSettings, SuffixSelectsItsOwnSections) {
  SettingsFixture f;
  // The suffix is joined with an underscore, and section names match without regard to case:
  // [oscilloscope_a] serves for suffix A.
  f.W.FIniSectionSuffix = "A";
  const std::string plain =
      "[Oscilloscope]\r\nGridCellPixelsSize=20\r\n[Miscellaneous]\r\nReadDelayPerSample=3\r\n";
  f.fs.files[f.Path()] = plain + "[oscilloscope_a]\r\nGridCellPixelsSize=30\r\n";
  f.Load();
  EXPECT_EQ(f.R.GridCellPixelsSize, 30);
  EXPECT_EQ(f.W.FSets.ReadDelayPerSample, 0);   // no Miscellaneous_A
  f.Save();
  const std::string& saved = f.fs.files[f.Path()];
  EXPECT_EQ(saved.substr(0, plain.size()), plain);   // the plain sections stay untouched
  EXPECT_NE(saved.find("[Miscellaneous_A]\r\nReadDelayPerSample=0\r\n"), std::string::npos);
}

TEST(ScopeSettings, Paths) {
  struct { const char* dir; const char* name; const char* path; } cases[] = {
      {"C:\\work", "scope1.ini", "C:\\work\\scope1.ini"},
      {"C:\\", "scope1.ini", "C:\\scope1.ini"},
      {"C:\\work", "D:\\cfg\\s.ini", "D:\\cfg\\s.ini"},
      {"C:\\work", "cfg\\s.ini", "C:\\work\\cfg\\s.ini"},
      {"C:\\work", "\\s.ini", "C:\\work\\\\s.ini"},
      {"\\\\server\\share", "s.ini", "\\\\server\\share\\s.ini"},
  };
  // The directory and name are joined with one backslash unless the directory already ends in one;
  // a name with a drive is used alone. A name's own leading backslash is kept, which gives the
  // doubled one in the fifth row.
  for (auto c : cases) {
    SettingsFixture f;
    f.W.FStartDir = c.dir;
    f.W.FIniFileName = c.name;
    EXPECT_EQ(ScopeSettingsPath(f.W), c.path);
    f.Save();   // the keyboard save goes to the same file
    EXPECT_EQ(f.fs.files.count(c.path), 1u) << c.path;
  }
}

TEST(ScopeSettings, WrittenFromNothing) {
  SettingsFixture f;
  f.Load();
  ApplyLikeInit(f, 247);
  f.R.TriggerEnable = -1;
  f.R.SourceTriggerLevel[0] = 1.5;
  f.R.ZeroY[0] = 43;        // two cells of 40 px above the middle (123) at 80 px per unit
  f.R.PixPerUnit[0] = 80;
  f.R.PixPerUnit[1] = 0;    // no scale yet: offset 0
  f.R.BeamVertScale[2] = 5e-7;
  f.win.placement = {12, -3, 580, 765};
  f.win.font = TFontSpec{"Courier New", 10, kFontItalic};
  f.W.FSets.ReadDelayPerSample = -4;
  // Offsets are recomputed from pixels: (123 - 43) / 80 gives 1 for beam 0, where 123 is 247 / 2
  // in whole numbers.
  f.Save();

  std::vector<std::string> lines = Lines(f.fs.files[f.Path()]);
  // A header and 53 keys, then the Miscellaneous header with its one key: 54 + 2. A new setting
  // shifts these numbers.
  ASSERT_EQ(lines.size(), 56u);
  EXPECT_EQ(lines[0], "[Oscilloscope]");
  // The key constants double as positions in kSettingKeys and as the write order;
  // kReadDelayPerSample ends the loop because that key goes to its own section.
  for (int k = 0; k < kReadDelayPerSample; ++k) EXPECT_EQ(KeyOf(lines[1 + k]), kSettingKeys[k].Name);
  EXPECT_EQ(lines[54], "[Miscellaneous]");
  EXPECT_EQ(lines[55], "ReadDelayPerSample=-4");
  for (const char* expected :
       {"OscVrulFontName=Courier New", "OscVrulFontSize=10", "OscVrulFontStyleBold=0",
        "OscVrulFontStyleItalic=1", "OscGridColor=00404040", "OscHorScaleColor=000000FF",
        "OscOscCaption= Oscilloscope", "TriggerEnable=-1", "FirstTriggerLevel=1.5000000000",
        "TimeSamplesPerCell=20.0000000000", "Beam2VertScale=0.0000005000",
        "Beam0VertOffset=1.0000000000", "Beam1VertOffset=0.0000000000", "ScopeFormTop=12",
        "ScopeFormLeft=-3", "ScopeFormHeight=580", "ScopeFormWidth=765", "ScopeStayOnTop=0",
        "ShowHexCheckBox=1", "BfrSmplSize=32000", "ScopeInputDumpSize=32000"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  const std::string& producer = lines[1 + kProducerVendorName];
  EXPECT_EQ(producer, std::string("Producer_Vendor_Name=") + ProducerVendorText());
  // A line break inside the value would end the ini entry early and leave the rest as a stray
  // line.
  EXPECT_EQ(producer.find('\r'), std::string::npos);
  EXPECT_NE(producer.find(kProducerContact.Email), std::string::npos);
  EXPECT_NE(producer.find(".invalid"), std::string::npos);
}

// Loading what was saved gives the same state; the caption loses its blank.
TEST(ScopeSettings, RoundTrip) {
  SettingsFixture a;
  // The scales are all step values, so loading leaves them as written. The offsets are 0, which
  // puts each zero line on the middle row and converts back from pixels to exactly 0.
  a.LoadFrom({"[Oscilloscope]", "OscVrulFontName=Courier", "OscVrulFontSize=11",
              "OscVrulFontStyleBold=1", "OscBackColor=00102030", "OscBeam2Color=80000005",
              "OscOscCaption=Bench", "ShowThirdBeam=0", "CreateSecondBeam=0", "ShowTestButton=1",
              "BuffersRecordType=0", "SpreadViewTiming=1", "EventsProcDivider=250",
              "GridRefreshDivider=9", "GridCellPixelsSize=33", "TriggerSource=1", "TriggerEnable=1",
              "SecondTriggerLevel=-0.125", "FirstTriggerLevel=3", "TimeSamplesPerCell=0.5",
              "Beam0VertScale=1e-6", "Beam1VertScale=500", "Beam2VertScale=2e8",
              "Beam0VertOffset=0", "Beam1VertOffset=0", "Beam2VertOffset=0",
              "ScopeFormTop=7", "ScopeFormLeft=9", "ScopeFormHeight=400", "ScopeFormWidth=900",
              "ScopeStayOnTop=1", "ShowTriggerControls=0", "ShowOscJaggies=1", "ShowOscHexVal=1",
              "ShowHexCheckBox=1", "ScopeShowAutoSweep=1", "ScopeAutoSweep=1",
              "ScopeAutoSweepDivider=6", "ScopeShowHints=1", "BfrSmplSize=50000",
              "ScopeInputDumpSize=0", "ScopePolylineOptimize=1", "[Miscellaneous]",
              "ReadDelayPerSample=12"});
  // Save reads colours, font and placement from the live side; without this call the loaded values
  // for them would not reach the file.
  ApplyLikeInit(a, 246);
  a.Save();

  SettingsFixture b;
  b.fs.files[b.Path()] = a.fs.files[a.Path()];
  b.Load();
  EXPECT_EQ(Describe(b), Describe(a));
  // The top bit has to survive both parsing and printing, so the colour must be handled as a full
  // 32-bit pattern.
  EXPECT_EQ(b.W.FSets.OscBeam2Color, 0x80000005u);   // system colours keep their pattern
}

TEST(ScopeSettings, CaptionLosesItsLeadingBlankOnTheWayBack) {
  SettingsFixture f;
  f.Load();
  EXPECT_EQ(f.W.FCaptionText, " Oscilloscope");
  // The file gets the blank right after the equals sign, where the reader trims it as padding.
  f.Save();
  f.Load();
  EXPECT_EQ(f.W.FCaptionText, "Oscilloscope");
}

TEST(ScopeSettings, SaveKeepsOtherSectionsAndKeyOrder) {
  SettingsFixture f;
  const std::string before =
      "; mine\r\n[Other]\r\nx=1\r\n\r\n[Oscilloscope]\r\nScopeShowHints=1\r\nCustom=keep\r\n"
      "OscBackColor=FFFFFF\r\n\r\n[Tail]\r\ny=2\r\n";
  f.fs.files[f.Path()] = before;
  f.Load();
  ApplyLikeInit(f, 246);
  f.Save();
  std::vector<std::string> lines = Lines(f.fs.files[f.Path()]);
  const std::vector<std::string> head = {"; mine", "[Other]", "x=1", "", "[Oscilloscope]",
                                         "ScopeShowHints=1", "Custom=keep", "OscBackColor=00FFFFFF"};
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  // The added keys go in after the section's last entry and before the blank line that parts it
  // from [Tail].
  EXPECT_EQ(KeyOf(lines[head.size()]), "OscVrulFontName");   // new keys follow, in write order
  const std::vector<std::string> tail = {"", "[Tail]", "y=2", "[Miscellaneous]", "ReadDelayPerSample=0"};
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
  // Two of the section's 53 keys, ScopeShowHints and OscBackColor, were already there and are
  // rewritten in place, which leaves 51 new ones.
  EXPECT_EQ(lines.size(), head.size() + 51 + tail.size());
}

// The disk fills up during the save: the error names the path, and the keys
// before the one that no longer fits are in the file, the later ones not.
TEST(ScopeSettings, FailedWriteKeepsTheKeysBeforeIt) {
  SettingsFixture whole;
  whole.Load();
  whole.Save();
  const std::vector<std::string> all = Lines(whole.fs.files[whole.Path()]);
  size_t quota = 0;
  // The 2 counts the CR LF. Both fixtures save the same default state, so this quota ends exactly
  // behind the tenth key and the eleventh fails.
  for (int line = 0; line <= 10; ++line) quota += all[line].size() + 2;   // the header and 10 keys

  SettingsFixture f;
  f.Load();
  f.fs.diskQuota = quota;
  try {
    f.Save();
    FAIL() << "no error";
  } catch (const EIniWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + f.Path());
  }
  std::vector<std::string> lines = Lines(f.fs.files[f.Path()]);
  ASSERT_EQ(lines.size(), 11u);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(KeyOf(lines[1 + k]), kSettingKeys[k].Name);
  EXPECT_EQ(f.fs.files.size(), 1u);   // no temporary file left
}

TEST(ScopeSettings, SaveAsIntoAMissingFolderRaises) {
  SettingsFixture f;
  f.Load();
  const std::string path = "C:\\no_such_folder\\s.ini";
  f.fs.missingFolders.insert("C:\\no_such_folder\\");
  try {
    SaveScopeSettingsAs(f.W, f.win, path, f.fs);
    FAIL() << "no error";
  } catch (const EIniWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
  // Nothing is written under the usual settings path either.
  EXPECT_TRUE(f.fs.files.empty());
}
