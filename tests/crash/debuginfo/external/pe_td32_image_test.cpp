/*
 * Checks how TDbgPeBorTD32Image finds TD32 data for a loaded module: through the image's debug
 * directory, or else in a .tds file beside the module path. Images come from
 * test::BuildLoadedImage and carry the small block that SmallTd32 builds.
 */
#include "crash/debuginfo/external/pe_td32_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "debug_fixtures.h"
#include "temp_folder.h"

namespace tessalo {
namespace {

// Holds one unit with one decorated routine of 0x20 bytes at 0x10. Its display name is Start, so
// offset 0x18 gives distance 8.
std::vector<uint8_t> SmallTd32() {
  test::Td32Layout layout;
  layout.modules = {{"Unit1", 0, 0x100}};
  layout.procs = {{"@Unit1@Start$qqrv", 0x10, 0x20, true}};
  return test::BuildTd32(layout);
}

TEST(PeTd32ImageTest, FindsDataThroughTheDebugDirectory) {
  // PE32+ and PE32 headers must both lead to the same data.
  for (bool pe32Plus : {true, false}) {
    SCOPED_TRACE(pe32Plus ? "PE32+" : "PE32");
    std::vector<uint8_t> image = test::BuildLoadedImage({pe32Plus, SmallTd32(), {}, true});
    TDbgPeBorTD32Image td32(TDbgModuleView{0x400000, image, {}});
    ASSERT_TRUE(td32.IsTD32DebugPresent());
    EXPECT_TRUE(td32.IsTD32DebugInImage());
    uint32_t distance = 0;
    EXPECT_EQ(td32.TD32Scanner()->RoutineNameAt(0x18, distance), "Start");
    EXPECT_EQ(distance, 8u);
  }
}

TEST(PeTd32ImageTest, FallsBackToTdsFileBesideTheModule) {
  test::TempFolder folder;
  std::filesystem::path module = folder.Path() / "program.exe";
  std::vector<uint8_t> noTd32 = test::BuildLoadedImage({true, {}, {}, true});
  std::vector<uint8_t> td32Elsewhere =
      test::BuildLoadedImage({true, SmallTd32(), {}, /*debugDirectoryStartsSection=*/false});
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    std::vector<uint8_t> tds;  // none when empty
    bool present;
  };
  std::vector<uint8_t> damagedTds = SmallTd32();
  damagedTds.back() = 0x7F;  // trailer offset past the file
  const Case cases[] = {
      {"no debug directory, a .tds file", noTd32, SmallTd32(), true},
      {"directory not at a section's start, a .tds file", td32Elsewhere, SmallTd32(), true},
      {"no debug directory, no file", noTd32, {}, false},
      {"a .tds file whose trailer points past it", noTd32, damagedTds, false},
      {"no image at all, a .tds file", {}, SmallTd32(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed before each case so that one case's .tds never serves the next.
    std::filesystem::remove(folder.Path() / "program.tds");
    if (!c.tds.empty()) {
      folder.Write("program.tds", c.tds);
    }
    // In every case here, any data found comes from the file, so IsTD32DebugInImage stays false.
    // Even an empty image still falls back to the file.
    TDbgPeBorTD32Image td32(TDbgModuleView{0x400000, c.image, module});
    EXPECT_EQ(td32.IsTD32DebugPresent(), c.present);
    EXPECT_FALSE(td32.IsTD32DebugInImage());
    EXPECT_EQ(td32.TD32Scanner() != nullptr, c.present);
  }
}

TEST(PeTd32ImageTest, TruncatedImagesHoldNoData) {
  std::vector<uint8_t> image = test::BuildLoadedImage({true, SmallTd32(), {}, true});
  size_t lengths[] = {0, 1, 0x3C, 0x40, 0x84, 0x98, 0x100, 0x1FF, 0x2000, 0x2040, 0x2050};
  // No module path is given, so no file fallback can stand in. Every cut of a valid image, down to
  // empty, must report no data.
  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> cut(image.begin(), image.begin() + length);
    TDbgPeBorTD32Image td32(TDbgModuleView{0x400000, cut, {}});
    EXPECT_FALSE(td32.IsTD32DebugPresent());
  }
}

}  // namespace
}  // namespace tessalo
