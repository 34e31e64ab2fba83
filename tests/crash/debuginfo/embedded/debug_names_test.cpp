/*
 * Tests how TDebugNameWriter encodes debug names and how TDebugNameReader decodes them, depending
 * on version. Covered are password enciphering, the older single-key XOR, continuation marks that
 * join parts with points, refusal of cut input, and the split of a stored routine name into class
 * and routine. ReadBack also checks that each decoded name consumes exactly its own bytes.
 */
#include "crash/debuginfo/embedded/debug_names.h"

#include <gtest/gtest.h>

#include "crash/debuginfo/embedded/container_writer.h"
#include "crash/delivery/codecs/base64.h"

namespace tessalo {
namespace {

std::optional<std::string> ReadBack(const std::vector<uint8_t>& bytes,
                                    const TDebugNameReader& reader,
                                    TNameKind kind = TNameKind::Routine) {
  TByteCursor cursor(bytes);
  std::optional<std::string> name = reader.ReadDebugName(cursor, kind);
  // A failed read may stop anywhere, so only a successful one must leave the cursor at the end.
  EXPECT_TRUE(!name || cursor.AtEnd()) << "the name did not use all its bytes";
  return name;
}

TEST(DebugNames, EncipheredNamesNeedTheirPassword) {
  const TDebugNameWriter writer(6020, "secret");
  const std::vector<uint8_t> bytes = writer.Encode(std::string("btnGenerateClick"));
  // Byte 0 is the length. With a password set, the remaining bytes must not be the plain text.
  EXPECT_NE(std::string(bytes.begin() + 1, bytes.end()), "btnGenerateClick");

  EXPECT_EQ(ReadBack(bytes, TDebugNameReader(6020, "secret", true)), "btnGenerateClick");

  // Without the password the reader does not fail. It shows the raw bytes as Base64 after "?", or
  // after "?p" for unit names.
  const TDebugNameReader locked(6020, "", false);
  const std::string raw(bytes.begin() + 1, bytes.end());
  EXPECT_EQ(ReadBack(bytes, locked), "?" + Base64Text(raw));
  EXPECT_EQ(ReadBack(bytes, locked, TNameKind::Unit), "?p" + Base64Text(raw));
}

TEST(DebugNames, OldNamesAreXoredWithTheProgramKey) {
  const std::vector<uint8_t> bytes = TDebugNameWriter(499, "").Encode(std::string("Main"));
  // One length byte plus four name bytes.
  ASSERT_EQ(bytes.size(), 5u);
  EXPECT_EQ(bytes[1], 'M' ^ kOldNameKey);
  EXPECT_EQ(ReadBack(bytes, TDebugNameReader(499, "", false)), "Main");
}

TEST(DebugNames, ContinuationJoinsPartsWithAPoint) {
  const TDebugNameWriter writer(6020, "");
  const TDebugNameReader reader(6020, "", true);
  EXPECT_EQ(ReadBack(writer.EncodeParts({"TMainForm", "FormCreate"}), reader),
            "TMainForm.FormCreate");
  EXPECT_EQ(ReadBack(writer.EncodeParts({"a", "b", "c"}), reader), "a.b.c");

  // Long parts: the joined name is cut at 255 characters.
  const std::string part(127, 'x');
  std::optional<std::string> joined = ReadBack(writer.EncodeParts({part, part, part}), reader);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(joined->size(), kMaxDebugNameLength);
  EXPECT_EQ(joined->substr(0, 129), part + "." + "x");
}

TEST(DebugNames, ContinuationMarkStartsAtVersion502) {
  // Before 502 a length byte of 130 is a plain length.
  EXPECT_EQ(ReadBack(TDebugNameWriter(501, "").Encode(std::string(130, 'A')),
                     TDebugNameReader(501, "", true)),
            std::string(130, 'A'));
  // From 502 the same byte means 2 bytes and a further name, which is missing here.
  const std::vector<uint8_t> continued = {130, 'a', 'b'};
  TByteCursor cursor(continued);
  // The mark promises a further name that the bytes lack, so the read gives nothing.
  EXPECT_FALSE(TDebugNameReader(502, "", true).ReadDebugName(cursor, TNameKind::Routine));
}

TEST(DebugNames, CutNamesGiveNothing) {
  const TDebugNameReader reader(6020, "", true);
  const std::vector<uint8_t> whole = TDebugNameWriter(6020, "").EncodeParts({"Class", "Routine"});
  // Every proper prefix, including zero bytes, must read as nothing rather than as a partial name.
  for (size_t size = 0; size < whole.size(); ++size) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
    TByteCursor cursor(cut);
    EXPECT_FALSE(reader.ReadDebugName(cursor, TNameKind::Routine)) << size << " bytes";
  }
}

TEST(DebugNames, RoutineNamesSplitAtTheFirstPoint) {
  struct Case {
    const char* stored;
    const char* ownerType;
    const char* routine;
  };
  const Case cases[] = {
      {"TMainForm.btnGenerateClick", "TMainForm", "btnGenerateClick"},
      {".Create", "TMainForm", "Create"},
      {"Trail", "", "Trail"},
      {".Destroy", "TMainForm", "Destroy"},
      {"TSkin.Paint.Inner", "TSkin", "Paint.Inner"},
      {"@Handler", "", "_Handler"},
      {".Create", "TSkin", "Create"},
  };
  // Shared across the cases in order. A leading point takes the class of the last full name, so
  // ".Create" gives TMainForm first and TSkin later; the bare "Trail" does not reset it. '@' reads
  // as '_'.
  std::string lastClass;
  for (const Case& c : cases) {
    TRoutineName name = SplitRoutineName(c.stored, lastClass);
    EXPECT_EQ(name.ownerType, c.ownerType) << c.stored;
    EXPECT_EQ(name.routine, c.routine) << c.stored;
  }
}

}  // namespace
}  // namespace tessalo
