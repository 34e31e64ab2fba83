/*
 * Tests reading and writing the fault dialog's stored settings through reader and writer
 * callbacks, backed here by an in-memory map keyed by section and key. It covers the defaults, the
 * key names written under Coordinates and User, the fallback when a value will not parse, and the
 * settings file path. It also covers where the detailed window is placed within a work area and
 * how wide the compact window may be.
 */
#include "crash/dialogs/faultlog_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "crash/dialogs/dialog_placement.h"

namespace tessalo {
namespace {

using TIniFile = std::map<std::pair<std::string, std::string>, std::string>;

// The lambda captures file by reference, so the map must outlive every call made through the
// reader. A missing key yields nullopt.
TIniReader ReaderOf(const TIniFile& file) {
  return [&file](std::string_view section, std::string_view key) -> std::optional<std::string> {
    auto found = file.find({std::string(section), std::string(key)});
    return found == file.end() ? std::nullopt : std::optional(found->second);
  };
}

// A second write to the same section and key replaces the first.
TIniWriter WriterOf(TIniFile& file) {
  return [&file](std::string_view section, std::string_view key, std::string_view value) {
    file[{std::string(section), std::string(key)}] = std::string(value);
  };
}

TEST(FaultlogSettings, AnEmptyFileGivesTheDefaults) {
  TIniFile file;
  TFaultlogSettings settings = ReadFaultlogSettings(ReaderOf(file));
  EXPECT_EQ(settings, TFaultlogSettings{});
  EXPECT_EQ(settings.width, 745);
  EXPECT_EQ(settings.height, 468);
  EXPECT_FALSE(settings.left.has_value());
  EXPECT_EQ(settings.callStackColumns[4], 200);
  EXPECT_EQ(settings.moduleColumns[5], 712);
  EXPECT_EQ(settings.processColumns[7], 330);
}

TEST(FaultlogSettings, WrittenValuesAreReadBackUnderTheirKeys) {
  TFaultlogSettings saved;
  saved.width = 900;
  saved.height = 600;
  saved.left = -20;
  saved.top = 35;
  saved.windowState = kWindowStateMaximized;
  saved.callStackColumns[0] = 12;
  saved.moduleColumns[6] = 13;
  saved.processColumns[3] = 14;
  TIniFile file;
  WriteFaultlogCoordinates(saved, WriterOf(file));
  WriteFaultlogEmail("me@example.com", WriterOf(file));
  // The email is written by its own call, so it is set on the expected struct only so that it
  // matches the full read-back.
  saved.email = "me@example.com";

  EXPECT_EQ(ReadFaultlogSettings(ReaderOf(file)), saved);
  // The window state is stored as its number, with maximised as "3". Column widths use the
  // prefixes Col, ColMod and ColPro, one key per column.
  EXPECT_EQ((file[{"Coordinates", "WindowsState"}]), "3");
  EXPECT_EQ((file[{"Coordinates", "Col0"}]), "12");
  EXPECT_EQ((file[{"Coordinates", "ColMod6"}]), "13");
  EXPECT_EQ((file[{"Coordinates", "ColPro3"}]), "14");
  EXPECT_EQ((file[{"User", "Email"}]), "me@example.com");
}

TEST(FaultlogSettings, UnreadableValuesKeepTheirDefaults) {
  // Outcome per key: "wide" and "12x" do not parse and keep their defaults, " 500 " parses despite
  // its spaces, an empty Left stays unset, and state 4 is refused, so the state stays normal.
  TIniFile file = {{{"Coordinates", "Width"}, "wide"},
                   {{"Coordinates", "Height"}, " 500 "},
                   {{"Coordinates", "Left"}, ""},
                   {{"Coordinates", "WindowsState"}, "4"},
                   {{"Coordinates", "Col2"}, "12x"}};
  TFaultlogSettings settings = ReadFaultlogSettings(ReaderOf(file));
  EXPECT_EQ(settings.width, 745);
  EXPECT_EQ(settings.height, 500);
  EXPECT_FALSE(settings.left.has_value());
  EXPECT_EQ(settings.windowState, kWindowStateNormal);
  EXPECT_EQ(settings.callStackColumns[2], 126);
}

TEST(FaultlogSettings, FileLiesInItsOwnFolderUnderApplicationData) {
  EXPECT_EQ(FaultlogSettingsFileName("C:\\Users\\a\\AppData"),
            "C:\\Users\\a\\AppData\\Faultlog\\Faultlog.ini");
  EXPECT_EQ(FaultlogSettingsFileName("C:\\"), "C:\\Faultlog\\Faultlog.ini");
}

TEST(DetailedWindowBox, StoredPlaceIsKeptOnlyWhenItFitsTheWorkArea) {
  const TScreenBox workArea{0, 0, 1024, 740};
  struct Case {
    const char* name;
    std::optional<int> left, top;
    int width, height;
    TScreenBox expected;
  } cases[] = {
      {"inside", 10, 20, 745, 468, {10, 20, 745, 468}},
      {"never stored", std::nullopt, std::nullopt, 745, 468, {139, 136, 745, 468}},
      {"off the right", 900, 20, 745, 468, {139, 136, 745, 468}},
      {"above the top", 10, -5, 745, 468, {139, 136, 745, 468}},
      {"larger than the screen", 0, 0, 2000, 900, {0, 0, 1024, 740}},
  };
  // With no stored place, or one that leaves the 1024 x 740 area, the box is centred: (1024 - 745)
  // / 2 = 139 and (740 - 468) / 2 = 136. A box larger than the area is cut down to the whole area.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFaultlogSettings settings;
    settings.left = c.left;
    settings.top = c.top;
    settings.width = c.width;
    settings.height = c.height;
    EXPECT_EQ(DetailedWindowBox(settings, workArea), c.expected);
  }
}

TEST(DetailedWindowBox, CentresOnAWorkAreaThatDoesNotStartAtZero) {
  TFaultlogSettings settings;
  // Centring adds the work area's origin: 1024 + (1280 - 745) / 2 = 1291 and 30 + (994 - 468) / 2
  // = 293.
  EXPECT_EQ(DetailedWindowBox(settings, {1024, 30, 1280, 994}), (TScreenBox{1291, 293, 745, 468}));
}

TEST(CompactWindowWidth, StaysBetween340And640) {
  EXPECT_EQ(CompactWindowWidth(100, 8), 340);
  // A width of 400 with 8 gives 424, which lies inside the range. Widths of 100 and 1000 are
  // clamped to 340 and 640.
  EXPECT_EQ(CompactWindowWidth(400, 8), 424);
  EXPECT_EQ(CompactWindowWidth(1000, 8), 640);
}

}  // namespace
}  // namespace tessalo
