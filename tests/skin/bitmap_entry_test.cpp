/*
 * Checks that a skin's bitmap value is cut down to its file name only when it ends in a lower-case
 * .bmp, and that loading finds the store entry under the lowered name or returns empty bytes.
 */
#include "skin/store/bitmap_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using fixtures::Bytes;

TEST(BitmapEntryTest, TakesTheFileNamePartOfBmpValuesOnly) {
  struct Case {
    std::string value;
    std::string expected;
  };
  // Backslash, forward slash and a drive colon all end the directory part. The extension must be
  // the final suffix and match case. A trailing separator leaves no name, while a bare .bmp still
  // counts.
  const Case cases[] = {
      {"button.bmp", "button.bmp"},
      {"Skins\\Blue\\Button.bmp", "Button.bmp"},
      {"C:Button.bmp", "Button.bmp"},
      {"skins/button.bmp", "button.bmp"},
      {"button.BMP", ""},
      {"button.bmp.png", ""},
      {"button", ""},
      {"folder.bmp\\", ""},
      {"", ""},
      {".bmp", ".bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BitmapEntryName(c.value), c.expected);
  }
}

TEST(BitmapEntryTest, LoadsTheEntryUnderTheLoweredFileName) {
  fixtures::TArchiveLayout layout =
      fixtures::LayoutOf({{"button.bmp", "BM-button"}, {"button.BMP", "BM-capitals"}});
  TSkinReader reader;
  ASSERT_TRUE(reader.ReadStore(fixtures::PackLiterals(fixtures::ArchiveBytes(layout))));

  // The path is dropped and BUTTON.bmp is lowered, so the button.bmp entry is found. The entry
  // packed as button.BMP cannot be reached, because its value is refused before any lookup.
  EXPECT_EQ(LoadBitmapEntry(reader, "Skins\\Blue\\BUTTON.bmp"), Bytes("BM-button"));
  EXPECT_TRUE(LoadBitmapEntry(reader, "button.BMP").empty());
  EXPECT_TRUE(LoadBitmapEntry(reader, "absent.bmp").empty());
}

}  // namespace
}  // namespace tessalo::skin
