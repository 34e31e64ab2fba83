/*
 * Checks the packer's store writer against the reader. Every entry of a mixed sample, including an
 * empty one and 50000 random bytes, must read back unchanged in every version from 20000 to 70000.
 * The newest version's unpacked bytes must match a hand-built layout exactly. A store with 1001
 * entries must still work, and the writer must refuse with std::invalid_argument the entries and
 * versions that the reader could not get back.
 */
#include "skin_packer/store_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "skin/store/skin_reader.h"
#include "store_fixtures.h"
#include "test_data.h"

namespace tessalo::skin {
namespace {

using packer::BuildStoreArchive;
using packer::PackSkinStore;
using packer::TStoreEntry;

std::vector<TStoreEntry> SampleEntries() {
  return {
      {"skin.ini", fixtures::Bytes("[Buttons]\r\nImage=button.bmp\r\n")},
      {"button.bmp", fixtures::MakeBmp(24, 12, 24)},
      {"empty.bmp", {}},
      {"noise.bmp", fixtures::MakeData(fixtures::TDataKind::Random, 50000)},
      {"title.bmp", fixtures::MakeBmp(7, 3, 8)},
  };
}

TEST(StoreWriterTest, ReaderGetsBackEveryEntryOfEveryVersion) {
  std::vector<TStoreEntry> entries = SampleEntries();
  // SCOPED_TRACE labels any failure with the version and, below, the entry name.
  for (uint32_t version : {20000u, 30000u, 40000u, 50000u, 60000u, 70000u}) {
    SCOPED_TRACE(version);
    TSkinReader reader;
    ASSERT_TRUE(reader.ReadStore(PackSkinStore(entries, version)));
    EXPECT_EQ(reader.Header().version, version);
    ASSERT_EQ(reader.EntryCount(), entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
      SCOPED_TRACE(entries[index].name);
      EXPECT_EQ(reader.Names()[index], entries[index].name);
      std::span<const uint8_t> bytes = reader.EntryBytes(index);
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), entries[index].bytes);
    }
  }
}

TEST(StoreWriterTest, WritesTheNewestVersionWithItsLayout) {
  std::vector<TStoreEntry> entries = {{"a.ini", {'x'}}, {"b.bmp", {'y', 'z'}}};
  // Without a version BuildStoreArchive writes the newest one. 70000 is 0x00011170 little-endian,
  // the names length is 14 (two names of 5 bytes plus CR LF each) and the eight reserved bytes are
  // zero.
  std::vector<uint8_t> archive = BuildStoreArchive(entries);
  std::vector<uint8_t> expected = {0x70, 0x11, 0x01, 0x00,  // 70000
                                   14,   0,    0,    0,     // names length
                                   0,    0,    0,    0,    0, 0, 0, 0};
  expected.insert(expected.end(), 69, 0);  // extension block of version 70000
  for (char c : std::string("a.ini\r\nb.bmp\r\n")) {
    expected.push_back(static_cast<uint8_t>(c));
  }
  expected.insert(expected.end(), {1, 0, 0, 0, 2, 0, 0, 0, 'x', 'y', 'z'});
  EXPECT_EQ(archive, expected);
}

TEST(StoreWriterTest, FillsTheReadersTableExactly) {
  std::vector<TStoreEntry> entries;
  // Names e0 to e1000 make 1001 entries, each holding one byte of its own index, so entry e1000
  // holds 1000 mod 256 = 232.
  for (int index = 0; index < 1001; ++index) {
    entries.push_back({"e" + std::to_string(index), {static_cast<uint8_t>(index)}});
  }
  TSkinReader reader;
  ASSERT_TRUE(reader.ReadStore(PackSkinStore(entries)));
  TMemoryStream buffer;
  ASSERT_TRUE(reader.GetEntry("e1000", buffer));
  EXPECT_THAT(buffer.Bytes(), ::testing::ElementsAre(static_cast<uint8_t>(1000)));

  // A 1002nd entry is more than the reader's table holds, so the writer refuses it.
  entries.push_back({"one too many", {}});
  EXPECT_THROW(BuildStoreArchive(entries), std::invalid_argument);
}

TEST(StoreWriterTest, RefusesWhatTheReaderCouldNotGetBack) {
  struct Case {
    const char* what;
    std::vector<TStoreEntry> entries;
    uint32_t version;
  };
  // An empty name or one with CR or LF could not be split back out of the CR LF separated names
  // text, and 80000 is not a known version.
  const Case cases[] = {
      {"empty name", {{"", {1}}}, kNewestStoreVersion},
      {"name with a line feed", {{"a\nb", {1}}}, kNewestStoreVersion},
      {"name with a carriage return", {{"a\r", {1}}}, kNewestStoreVersion},
      {"unknown version", {{"a", {1}}}, 80000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(BuildStoreArchive(c.entries, c.version), std::invalid_argument);
  }
}

}  // namespace
}  // namespace tessalo::skin
