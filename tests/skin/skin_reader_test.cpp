/*
 * TSkinReader decompresses a store and parses its header (version, names length, eight reserved
 * bytes), a block of names split at line breaks and lowered, a table of sizes and the entry data.
 * GetEntry and FindEntry copy one entry into a TMemoryStream. The fixtures build a TArchiveLayout,
 * serialise it with ArchiveBytes and compress it with PackLiterals. A failed read records a
 * TStoreError and clears everything from the previous store, and an unknown version also sends a
 * message to the handler set in the fixture.
 */
#include "skin/store/skin_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/store/lzh_constants.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using fixtures::ArchiveBytes;
using fixtures::Bytes;
using fixtures::LayoutOf;
using fixtures::PackLiterals;
using fixtures::TArchiveLayout;
using ::testing::ElementsAre;

std::string Text(std::span<const uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class SkinReaderTest : public ::testing::Test {
 protected:
  SkinReaderTest() {
    // Collects every message the reader posts, so tests can require none or exactly one.
    reader_.SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
  }

  bool Read(const TArchiveLayout& layout) {
    return reader_.ReadStore(PackLiterals(ArchiveBytes(layout)));
  }

  // Returns "" for a missing name, since a failed GetEntry leaves the buffer empty.
  std::string Entry(const std::string& name) {
    TMemoryStream buffer;
    reader_.GetEntry(name, buffer);
    return Text(buffer.Bytes());
  }

  TSkinReader reader_;
  std::vector<std::string> messages_;
};

// The mixed-case names show that the reader lowers them, and the empty entry checks a size of
// zero.
const std::vector<std::pair<std::string, std::string>> kSkin = {
    {"Skin.INI", "[Buttons]\r\nImage=button.bmp\r\n"},
    {"Button.bmp", "BM-button"},
    {"empty.bmp", ""},
    {"title.bmp", "BM-title"},
};

TEST_F(SkinReaderTest, ReadsEveryStoreVersion) {
  for (uint32_t version : {20000u, 30000u, 40000u, 50000u, 60000u, 70000u}) {
    SCOPED_TRACE(version);
    TArchiveLayout layout = LayoutOf(kSkin, version);
    ASSERT_TRUE(Read(layout));
    EXPECT_EQ(reader_.LastError(), TStoreError::None);
    EXPECT_EQ(reader_.Header().version, version);
    EXPECT_EQ(reader_.Header().namesLength, static_cast<int32_t>(layout.names.size()));
    // The reserved bytes come through exactly as the layout wrote them.
    EXPECT_THAT(reader_.Header().reserved, ElementsAre(0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4));
    EXPECT_THAT(reader_.Names(), ElementsAre("skin.ini", "button.bmp", "empty.bmp", "title.bmp"));
    EXPECT_EQ(Entry("skin.ini"), kSkin[0].second);
    EXPECT_EQ(Entry("button.bmp"), "BM-button");
    EXPECT_EQ(Entry("empty.bmp"), "");
    EXPECT_EQ(Entry("title.bmp"), "BM-title");
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SkinReaderTest, SplitsNamesAtEveryKindOfLineBreak) {
  struct Case {
    std::string names;
    std::vector<std::string> expected;
  };
  // A CRLF counts as one break, while a lone CR or LF is a break of its own, so LF then CR makes
  // an empty name. A break at the very end adds no name, so "\r\n" alone gives one empty name, and
  // an empty block gives none. Each name gets a one-byte entry so the sizes fit the count.
  const Case cases[] = {
      {"a\r\nb\r\nc", {"a", "b", "c"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    TArchiveLayout layout;
    layout.names = c.names;
    layout.sizes.assign(c.expected.size(), 1);
    layout.data.assign(c.expected.size(), 'x');
    ASSERT_TRUE(Read(layout));
    EXPECT_EQ(reader_.Names(), c.expected);
  }
}

TEST_F(SkinReaderTest, GetEntryMatchesAnyCaseAndTakesTheFirstOfTwins) {
  ASSERT_TRUE(Read(LayoutOf({{"Twin.bmp", "first"}, {"other", "o"}, {"twin.BMP", "second"}})));
  // Both twins lower to "twin.bmp", and the first in name order wins.
  EXPECT_EQ(Entry("TWIN.bmp"), "first");

  // The buffer starts with other content to show that GetEntry replaces it and rewinds to position
  // 0.
  TMemoryStream buffer(Bytes("left over"));
  ASSERT_TRUE(reader_.GetEntry("Other", buffer));
  EXPECT_EQ(Text(buffer.Bytes()), "o");
  EXPECT_EQ(buffer.Position(), 0u);

  EXPECT_FALSE(reader_.GetEntry("missing.bmp", buffer));
  // A miss returns false and empties the buffer.
  EXPECT_EQ(buffer.Size(), 0u);
}

TEST_F(SkinReaderTest, FindEntryTakesTheFirstNameHoldingThePart) {
  // FindEntry looks for the part inside each lowered name and takes the first name in store order.
  // "b.ini" also holds ".ini" but comes later.
  ASSERT_TRUE(Read(LayoutOf({{"a.bmp", "A"}, {"Skin.Ini", "ini"}, {"b.ini", "second"}})));
  TMemoryStream buffer;
  EXPECT_EQ(reader_.FindEntry(".ini", buffer), "skin.ini");
  EXPECT_EQ(Text(buffer.Bytes()), "ini");
  EXPECT_EQ(buffer.Position(), 0u);
  // The names are lowered, the part is not.
  EXPECT_EQ(reader_.FindEntry(".INI", buffer), std::nullopt);
  EXPECT_EQ(buffer.Size(), 0u);
}

// Builds count entries named e0, e1, ..., each holding the single byte 'x'.
TArchiveLayout EntriesOfOneByte(size_t count) {
  TArchiveLayout layout;
  for (size_t index = 0; index < count; ++index) {
    layout.names += "e" + std::to_string(index) + "\r\n";
  }
  layout.sizes.assign(count, 1);
  layout.data.assign(count, 'x');
  return layout;
}

TEST_F(SkinReaderTest, HoldsAtMost1001Entries) {
  ASSERT_TRUE(Read(EntriesOfOneByte(1001)));
  EXPECT_EQ(reader_.EntryCount(), 1001u);
  EXPECT_EQ(Entry("e1000"), "x");

  // One entry over the limit fails the whole read.
  EXPECT_FALSE(Read(EntriesOfOneByte(1002)));
  EXPECT_EQ(reader_.LastError(), TStoreError::TooManyEntries);
}

TEST_F(SkinReaderTest, RejectsDamagedStoresCleanly) {
  struct Case {
    const char* what;
    std::vector<uint8_t> store;  // compressed
    TStoreError expected;
  };
  // Each damaged store is compressed the same way as a good one, so only the archive inside it is
  // damaged.
  auto packed = [](const TArchiveLayout& layout) { return PackLiterals(ArchiveBytes(layout)); };
  auto twoEntries = [] { return LayoutOf({{"a.bmp", "aaaa"}, {"b.ini", "bb"}}); };
  auto with = [&](auto change) {
    TArchiveLayout layout = twoEntries();
    change(layout);
    return packed(layout);
  };
  // Fifteen bytes of the archive form a header that ends early, which is then compressed on its
  // own.
  std::vector<uint8_t> header = ArchiveBytes(twoEntries());
  header.resize(15);

  const Case cases[] = {
      {"no length", {1, 0}, TStoreError::Truncated},
      {"header cut short", PackLiterals(header), TStoreError::Truncated},
      {"unknown version", with([](TArchiveLayout& l) { l.version = 10000; }),
       TStoreError::UnknownVersion},
      {"negative names length", with([](TArchiveLayout& l) { l.namesLength = -1; }),
       TStoreError::Truncated},
      {"names past the end", with([](TArchiveLayout& l) { l.namesLength = 1000; }),
       TStoreError::Truncated},
      {"extension block past the end", with([](TArchiveLayout& l) {
         l.version = 30000;
         l.extensionSize = 100;
         l.names.clear();
         l.sizes.clear();
         l.data.clear();
       }),
       TStoreError::Truncated},
      {"size table cut short", with([](TArchiveLayout& l) {
         l.sizes.resize(1);
         l.data.clear();
       }),
       TStoreError::Truncated},
      {"sizes one byte over", with([](TArchiveLayout& l) { l.data.pop_back(); }),
       TStoreError::SizesExceedData},
      {"sizes that wrap 32 bits", with([](TArchiveLayout& l) {
         // 0xFFFFFFFF + 7 wraps to 6 in 32 bits, which equals the 6 data bytes ("aaaa" plus "bb").
         // The reader must still see the sizes as too large.
         l.sizes = {0xFFFFFFFF, 7};
       }),
       TStoreError::SizesExceedData},
      {"unpacked length over the limit", {0x01, 0x00, 0x00, 0x04}, TStoreError::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    // A good store is loaded first, so each case also checks that the failed read drops it.
    ASSERT_TRUE(Read(twoEntries()));
    EXPECT_FALSE(reader_.ReadStore(c.store));
    EXPECT_EQ(reader_.LastError(), c.expected);
    // Nothing of the earlier store survives.
    EXPECT_EQ(reader_.EntryCount(), 0u);
    EXPECT_EQ(Entry("a.bmp"), "");
    EXPECT_EQ(reader_.Header().version, 0u);
    // Only an unknown version posts a message.
    if (c.expected == TStoreError::UnknownVersion) {
      EXPECT_THAT(messages_,
                  ElementsAre("This is Older Skin File\rPlease update to new version !"));
    } else {
      EXPECT_TRUE(messages_.empty());
    }
  }
}

TEST_F(SkinReaderTest, KeepsBytesAfterTheLastEntryOutOfEveryEntry) {
  TArchiveLayout layout = LayoutOf({{"a", "12"}, {"b", "345"}});
  // The extra byte follows the last entry, and entry b must still be exactly its counted 3 bytes.
  layout.data.push_back('!');
  ASSERT_TRUE(Read(layout));
  EXPECT_EQ(Entry("b"), "345");
}

TEST_F(SkinReaderTest, IgnoresBytesDecodedPastTheUnpackedLength) {
  // The entry needs 10 bytes of 'a'; the final match produces them all, but the
  // length says 5 of them are not part of the store.
  TArchiveLayout layout = LayoutOf({{"a", std::string(10, 'a')}});
  std::vector<uint8_t> archive = ArchiveBytes(layout);
  fixtures::TLzhStreamWriter writer;
  // All but the last 10 archive bytes go in as literals. The final 'a' literal and the match then
  // decode the entry's 10 bytes.
  for (size_t index = 0; index + 10 < archive.size(); ++index) {
    writer.Literal(archive[index]);
  }
  writer.Literal('a');
  writer.Match(9, 0);
  // The unpacked length given to Finish decides how much decoded output counts: the full length
  // reads. With 5 bytes fewer, the size table asks for more data than remains, which gives
  // SizesExceedData.
  EXPECT_TRUE(reader_.ReadStore(writer.Finish(static_cast<uint32_t>(archive.size()))));
  EXPECT_FALSE(reader_.ReadStore(writer.Finish(static_cast<uint32_t>(archive.size() - 5))));
  EXPECT_EQ(reader_.LastError(), TStoreError::SizesExceedData);
}

TEST_F(SkinReaderTest, ReadsACutStreamWithoutNoticing) {
  TArchiveLayout layout =
      LayoutOf({{"skin.ini", "[A]\r\nx=1\r\n"}, {"tail.bmp", std::string(300, 'T')}});
  std::vector<uint8_t> store = PackLiterals(ArchiveBytes(layout));
  // Cutting 20 bytes off the compressed stream still reads, and both entries come out at full
  // length, so the reader reports no truncated input here.
  store.resize(store.size() - 20);
  ASSERT_TRUE(reader_.ReadStore(store));
  EXPECT_EQ(Entry("skin.ini"), "[A]\r\nx=1\r\n");
  EXPECT_EQ(Entry("tail.bmp").size(), 300u);
}

TEST(SkinReaderLimitTest, RefusesStoresLargerThanItsLimit) {
  std::vector<uint8_t> archive = ArchiveBytes(LayoutOf({{"a", "1234"}}));
  std::vector<uint8_t> store = PackLiterals(archive);
  // The constructor argument limits the unpacked size: a store of exactly that size is accepted,
  // and one byte less gives TooLarge.
  TSkinReader exact(static_cast<uint32_t>(archive.size()));
  EXPECT_TRUE(exact.ReadStore(store));
  TSkinReader tight(static_cast<uint32_t>(archive.size() - 1));
  EXPECT_FALSE(tight.ReadStore(store));
  EXPECT_EQ(tight.LastError(), TStoreError::TooLarge);
}

}  // namespace
}  // namespace tessalo::skin
