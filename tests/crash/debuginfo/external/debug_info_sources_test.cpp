/*
 * Checks that the external debug sources read the fixture program alike. A map file, TD32 data in
 * the image or in a file, and JDBG data in a section or in a file must each resolve one address to
 * the same unit, line, source file and distance into the routine. Further tests expect null or
 * unusable sources when nothing is found, when the JDBG data is damaged or when the module base is
 * 0. They also expect a present map file to be chosen over TD32 in the image, even when it does
 * not parse.
 */
#include "crash/debuginfo/external/debug_info_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug_fixtures.h"
#include "temp_folder.h"

namespace tessalo {
namespace {

constexpr uint64_t kBase = 0x140000000;

// Every source of the same program must give the same answer for one address.
class DebugInfoSourcesTest : public ::testing::Test {
 protected:
  // 3 units of 4 routines with 4 lines each, so routines are 32 bytes and units 128.
  DebugInfoSourcesTest() : program_(test::MakeProgram(3, 4, 4)) {}

  TDbgModuleView Module(const std::vector<uint8_t>& image) const {
    // The cases write program.map, program.tds and program.jdbg beside this path.
    return TDbgModuleView{kBase, image, folder_.Path() / "program.exe"};
  }

  test::TempFolder folder_;
  test::FixtureProgram program_;
};

TEST_F(DebugInfoSourcesTest, EachSourceLocatesFromItsFileOrImage) {
  const test::FixtureUnit& unit = program_.units[1];
  const test::FixtureRoutine& routine = unit.routines[1];  // no class
  // The routine's third line: two lines into the routine.
  uint64_t address = kBase + 0x1000 + routine.offset + 2 * 8 + 3;
  int32_t line = unit.lines[4 + 2].second;

  std::vector<uint8_t> plainImage = test::BuildLoadedImage({});
  std::vector<uint8_t> td32Image =
      test::BuildLoadedImage({true, test::BuildTd32(test::Td32LayoutOf(program_)), {}, true});
  std::vector<uint8_t> jdbgImage =
      test::BuildLoadedImage({true, {}, test::BuildJdbg(test::JdbgLayoutOf(program_)), true});
  struct Case {
    const char* what;
    const char* fileName;  // written beside the module when not null
    std::vector<uint8_t> file;
    const std::vector<uint8_t>& image;
    std::string routineText;
    std::string sourceFile;
  };
  std::string mapText = test::MapTextOf(program_);
  const Case cases[] = {
      {"map file", "program.map", std::vector<uint8_t>(mapText.begin(), mapText.end()), plainImage,
       "Unit0001.Routine1", "Unit0001.pas"},
      {"TD32 in the image", nullptr, {}, td32Image, "Routine1", "Unit0001.pas"},
      {"TD32 file", "program.tds", test::BuildTd32(test::Td32LayoutOf(program_)), plainImage,
       "Routine1", "Unit0001.pas"},
      {"JDBG section", nullptr, {}, jdbgImage, "Routine1", "Unit0001.pas"},
      {"JDBG file", "program.jdbg", test::BuildJdbg(test::JdbgLayoutOf(program_)), plainImage,
       "Routine1", "Unit0001.pas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder persists between cases, so every companion file is removed first and only this
    // case's file is present.
    for (const char* name : {"program.map", "program.tds", "program.jdbg"}) {
      std::filesystem::remove(folder_.Path() / name);
    }
    if (c.fileName != nullptr) {
      folder_.Write(c.fileName, c.file);
    }
    std::unique_ptr<TDbgDebugInfoSource> source = CreateExternalDebugSource(Module(c.image));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsUsable());
    TDbgLocationInfo info;
    ASSERT_TRUE(source->Locate(address, info));
    EXPECT_EQ(info.address, address);
    EXPECT_EQ(info.unitText, "Unit0001");
    // Only the map case includes the unit in the routine text.
    EXPECT_EQ(info.routineText, c.routineText);
    EXPECT_EQ(info.line, line);
    EXPECT_EQ(info.linesIntoRoutine, 2);
    EXPECT_EQ(info.sourceFile, c.sourceFile);
    EXPECT_EQ(info.source, source.get());
  }
}

TEST_F(DebugInfoSourcesTest, SourcesThatFindNothingAreNotUsable) {
  std::vector<uint8_t> image = test::BuildLoadedImage({});
  EXPECT_EQ(CreateExternalDebugSource(Module(image)), nullptr);
  EXPECT_FALSE(TDbgDebugInfoMap::Create(Module(image))->IsUsable());
  EXPECT_FALSE(TDbgDebugInfoTD32::Create(Module(image))->IsUsable());
  EXPECT_FALSE(TDbgDebugInfoJedy::Create(Module(image))->IsUsable());

  std::vector<uint8_t> badJdbg = test::BuildJdbg(test::JdbgLayoutOf(program_));
  // Flipping a bit at byte 40, past the 34-byte header, leaves the stamped checksum stale.
  badJdbg[40] ^= 1;
  folder_.Write("program.jdbg", badJdbg);
  EXPECT_FALSE(TDbgDebugInfoJedy::Create(Module(image))->IsUsable());
  EXPECT_EQ(CreateExternalDebugSource(Module(image)), nullptr);

  // A module handle of 0 has no TD32 data, even with a file beside it.
  folder_.Write("program.tds", test::BuildTd32(test::Td32LayoutOf(program_)));
  TDbgModuleView noHandle = Module(image);
  // The same module, but with base 0.
  noHandle.base = 0;
  EXPECT_FALSE(TDbgDebugInfoTD32::Create(noHandle)->IsUsable());
  EXPECT_TRUE(TDbgDebugInfoTD32::Create(Module(image))->IsUsable());
}

TEST_F(DebugInfoSourcesTest, MapWinsOverTheOthersEvenWhenEmpty) {
  std::vector<uint8_t> image =
      test::BuildLoadedImage({true, test::BuildTd32(test::Td32LayoutOf(program_)), {}, true});
  folder_.Write("program.map", std::string_view("not a map"));
  std::unique_ptr<TDbgDebugInfoSource> source = CreateExternalDebugSource(Module(image));
  ASSERT_NE(source, nullptr);
  EXPECT_NE(dynamic_cast<TDbgDebugInfoMap*>(source.get()), nullptr);
  TDbgLocationInfo info;
  EXPECT_FALSE(source->Locate(kBase + 0x1000 + program_.units[0].routines[0].offset, info));
}

}  // namespace
}  // namespace tessalo
