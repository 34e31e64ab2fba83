/*
 * ReadSkinFolder turns a skin folder into store entries: the single INI file and every BMP file,
 * named in lower case and sorted by that name. Other files and directories are skipped. Folders
 * that would give a skin the loader cannot use raise ESkinFolderError: no INI or more than one, a
 * file that is not a bitmap, names that clash once lowered, a bitmap name holding ".ini",
 * run-length bitmaps and an unreadable folder.
 */
#include "skin_packer/skin_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "skin/store/bmp_header.h"
#include "store_fixtures.h"
#include "temp_folder.h"

namespace tessalo::skin {
namespace {

using fixtures::MakeBmp;
using fixtures::TTempFolder;
using packer::ESkinFolderError;
using packer::ReadSkinFolder;
using packer::TStoreEntry;

std::vector<std::string> NamesOf(const std::vector<TStoreEntry>& entries) {
  std::vector<std::string> names;
  for (const TStoreEntry& entry : entries) {
    names.push_back(entry.name);
  }
  return names;
}

TEST(SkinFolderTest, TakesTheIniAndBitmapsSortedByLoweredName) {
  TTempFolder folder;
  folder.Write("Skin.INI", "[Buttons]\r\n");
  folder.Write("Title.bmp", MakeBmp(3, 2, 24));
  folder.Write("button.BMP", MakeBmp(2, 2, 8));
  folder.Write("notes.txt", "not part of the skin");
  // A directory is skipped even though its name ends in .bmp.
  std::filesystem::create_directory(folder.Path() / "sub.bmp");

  std::vector<TStoreEntry> entries = ReadSkinFolder(folder.Path());
  // Entry names are lowered before sorting, and notes.txt is not included.
  EXPECT_THAT(NamesOf(entries), ::testing::ElementsAre("button.bmp", "skin.ini", "title.bmp"));
  // Bytes are copied unchanged; button.bmp sorts first, so entries[0] holds its file.
  EXPECT_EQ(entries[0].bytes, MakeBmp(2, 2, 8));
  EXPECT_EQ(entries[1].bytes, fixtures::Bytes("[Buttons]\r\n"));
}

TEST(SkinFolderTest, RefusesFoldersThatWouldMakeABrokenSkin) {
  struct Case {
    const char* what;
    std::function<void(const TTempFolder&)> fill;
  };
  const Case cases[] = {
      {"no ini", [](const TTempFolder& f) { f.Write("a.bmp", MakeBmp(1, 1, 24)); }},
      {"two ini files",
       [](const TTempFolder& f) {
         f.Write("a.ini", "");
         f.Write("b.ini", "");
       }},
      {"not a bitmap",
       [](const TTempFolder& f) {
         f.Write("skin.ini", "");
         f.Write("a.bmp", "GIF89a");
       }},
      {"names equal but for case",
       [](const TTempFolder& f) {
         // a.bmp and A.bmp would both become "a.bmp" in the store.
         f.Write("skin.ini", "");
         f.Write("a.bmp", MakeBmp(1, 1, 24));
         f.Write("A.bmp", MakeBmp(1, 1, 24));
       }},
      // The loader would take this one for the INI text.
      {"bitmap name holding .ini",
       [](const TTempFolder& f) {
         f.Write("skin.ini", "");
         f.Write("a.ini.bmp", MakeBmp(1, 1, 24));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    c.fill(folder);
    EXPECT_THROW(ReadSkinFolder(folder.Path()), ESkinFolderError);
  }
  EXPECT_THROW(ReadSkinFolder("/nonexistent/skin/folder"), ESkinFolderError);
}

TEST(SkinFolderTest, RefusesRunLengthBitmapsTheSkinCannotDraw) {
  struct Case {
    uint16_t bitCount;
    uint32_t compression;
  };
  for (const Case& c : {Case{8, kBmpRle8}, Case{4, kBmpRle4}}) {
    SCOPED_TRACE(c.bitCount);
    std::vector<uint8_t> bitmap = MakeBmp(4, 4, c.bitCount);
    // Offset 30 is the compression field of the bitmap info header, which follows the 14-byte file
    // header at offset 16. Only its low byte is set, which is enough for both codes.
    bitmap[30] = static_cast<uint8_t>(c.compression);
    // The parser accepts the file, so the folder reader's refusal must come from the compression
    // value alone.
    ASSERT_TRUE(ParseBmpFile(bitmap)) << "a well-formed file, refused for its compression only";
    TTempFolder folder;
    folder.Write("skin.ini", "");
    folder.Write("a.bmp", bitmap);
    try {
      ReadSkinFolder(folder.Path());
      ADD_FAILURE() << "packed a bitmap the skin would draw as nothing";
    } catch (const ESkinFolderError& error) {
      // The message must name the reason.
      EXPECT_THAT(error.what(), ::testing::HasSubstr("run-length"));
    }
  }
}

}  // namespace
}  // namespace tessalo::skin
