/*
 * Checks the binary options stream. WriteOptionsStream lays out every field in a fixed order,
 * little-endian, and stores each text as an int32 length followed by its bytes XORed with a
 * one-byte key. ReadOptionsStream checks the layout version and rebuilds the data. The tests
 * compare the writer with an independent builder, run round trips under several keys, and feed the
 * reader cut, padded and damaged streams.
 */
#include "crash/options/options_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/options/text_scrambling.h"
#include "options_fixtures.h"

namespace tessalo {
namespace {

// Every write that is compared with an ExpectedStream must pass this same key.
constexpr uint8_t kKey = 0x5A;

// Builds a stream field by field, independently of the writer's field table.
class ExpectedStream {
 public:
  ExpectedStream& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  ExpectedStream& UInt16(uint16_t value) {
    return Byte(static_cast<uint8_t>(value)).Byte(static_cast<uint8_t>(value >> 8));
  }
  // An int32 goes out as two uint16 halves, low half first, so -2 becomes FE FF FF FF.
  ExpectedStream& Int32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    return UInt16(static_cast<uint16_t>(bits)).UInt16(static_cast<uint16_t>(bits >> 16));
  }
  // The length is the byte count before scrambling and is written plain. Only the text bytes are
  // XORed, so the key never changes a length.
  ExpectedStream& Text(const std::string& text) {
    Int32(static_cast<int32_t>(text.size()));
    for (char c : text) {
      Byte(static_cast<uint8_t>(c) ^ kKey);
    }
    return *this;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The stream laid out field by field in its documented order, without the writer's
// field table.
std::vector<uint8_t> StreamInDocumentedOrder(const TFaultOptionsData& o) {
  // This chain is the layout that the writer's field table must follow. A field added to the data
  // needs a matching step here.
  ExpectedStream e;
  e.Byte(o.projectFlag).Byte(o.useFilters).Byte(o.reportParts).Byte(o.reportInMailBody);
  e.Byte(o.writeLog).Byte(o.firstTab).Byte(o.freezeWatch).Int32(o.freezeSeconds);
  e.Text(o.smtpSenderAddress).Text(o.smtpServer).UInt16(o.smtpServerPort);
  e.Text(o.smtpLogin).Text(o.smtpLoginPassword);
  e.Byte(o.exitChoice).Int32(o.keepReports).Int32(o.exitChoiceAfter);
  e.Text(o.mailRecipients).Text(o.mailSubject).Byte(o.mailMode);
  // ShownFields goes out as six raw bytes with no length in front.
  for (uint8_t bits : o.shownFields) {
    e.Byte(bits);
  }
  e.Text(o.logFolder).Byte(o.uploadMode).Text(o.uploadUrl).Text(o.uploadLogin);
  e.Text(o.uploadLoginPassword).Int32(o.uploadPort).Text(o.extraFiles);
  e.UInt16(o.sendFlags).UInt16(o.dialogFlags).Int32(o.dialogTimeout);
  e.Text(o.supportLink).Text(o.htmlTemplate);
  e.Byte(o.stackFlags).UInt16(o.handlingFlags).Byte(o.leakFlags).Byte(o.crashLoopAction);
  e.Int32(o.crashLoopCount).Int32(o.crashLoopMinutes).Byte(o.buildFlags).Byte(o.dialogStyle);
  e.Text(o.proxyAddress).Text(o.proxyLogin).Text(o.proxyLoginPassword);
  e.UInt16(o.proxyServerPort);
  e.Text(o.trackerLogin).Text(o.trackerLoginPassword).Text(o.trackerAssignee);
  e.Text(o.trackerProjectName).Text(o.trackerCategoryName).Text(o.trackerSiteId);
  e.Text(o.archivePassword);
  // The filter count comes before the filter records. Each record is a bool byte, two texts and
  // four one-byte choices.
  e.Int32(o.filters.Count());
  for (int i = 0; i < o.filters.Count(); ++i) {
    const TFaultExceptionFilter& f = o.filters.Item(i);
    e.Byte(f.filterOn).Text(f.classNameText).Text(f.messageText);
    e.Byte(f.scope).Byte(f.dialogChoice).Byte(f.handlerChoice).Byte(f.actionChoice);
  }
  e.Text(o.mailBody);
  // Every customized text is written in array order with its own length, and the language name
  // follows the last one.
  for (const std::string& text : o.texts) {
    e.Text(text);
  }
  e.Text(o.textsLanguage);
  return e.Bytes();
}

TEST(OptionsStream, FieldsAreWrittenInTheirDocumentedOrder) {
  // The sample gives neighbouring fields different values, so a swap shows.
  const TFaultOptionsData cases[] = {TFaultOptionsData{}, SampleOptions()};
  for (const TFaultOptionsData& options : cases) {
    // Both the defaults and the sample are compared, so fields that differ only in the sample are
    // checked too.
    EXPECT_EQ(WriteOptionsStream(options, kKey), StreamInDocumentedOrder(options));
  }
}

TEST(OptionsStream, StreamOfTheDefaultsBeginsWithTheirValues) {
  // The first 11 bytes of the defaults are the seven one-byte fields 0, 1, 48, 0, 1, 0, 0, then
  // freezeSeconds as the int32 60, 0, 0, 0.
  const std::vector<uint8_t> begin = {0, 1, 48, 0, 1, 0, 0, 60, 0, 0, 0};
  std::vector<uint8_t> stream = WriteOptionsStream(TFaultOptionsData{}, kKey);
  ASSERT_GT(stream.size(), begin.size());
  EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + begin.size()), begin);
}

TEST(OptionsStream, TextsAreScrambledWithTheOneByteKey) {
  // 'A' 0x41 ^ 0xA5 gives 0xE4, 'Z' 0x5A ^ 0xA5 gives 0xFF, and a byte equal to the key gives 0.
  // That zero is why the expected string is built with an explicit length of 3. Scrambling twice
  // with one key gives the text back.
  EXPECT_EQ(ScrambleText("AZ\xA5", 0xA5), std::string("\xE4\xFF\x00", 3));
  EXPECT_EQ(ScrambleText(ScrambleText("round trip", 0x3C), 0x3C), "round trip");

  TFaultOptionsData options;
  options.smtpSenderAddress = "ab";
  std::vector<uint8_t> stream = WriteOptionsStream(options, 0x5A);
  // The sender address follows 7 one-byte fields and one int32.
  const std::vector<uint8_t> stored = {0x02, 0x00, 0x00, 0x00, 'a' ^ 0x5A, 'b' ^ 0x5A};
  // Bytes 11 to 16 hold the length 2 in plain form, then the two scrambled letters.
  EXPECT_EQ(std::vector<uint8_t>(stream.begin() + 11, stream.begin() + 17), stored);
}

TEST(OptionsStream, ReadingWithAnotherKeyGivesOtherTexts) {
  std::vector<uint8_t> stream = WriteOptionsStream(SampleOptions(), 0x11);
  // The stream is written with 0x11 and read with 0x22. The read still succeeds because lengths
  // are not scrambled, but the texts come out as other bytes while the numbers stay the same.
  std::optional<TFaultOptionsData> read = ReadOptionsStream(stream, kOptionsVersion, 0x22);
  ASSERT_TRUE(read.has_value());
  EXPECT_NE(read->mailSubject, SampleOptions().mailSubject);
  EXPECT_EQ(read->smtpServerPort, SampleOptions().smtpServerPort);
}

TEST(OptionsStream, EveryFieldAndTwoFiltersSurviveARoundTrip) {
  const TFaultOptionsData sample = SampleOptions();
  ASSERT_EQ(sample.filters.Count(), 2);
  // Key 0 leaves text bytes as they are. Each pass also writes the read data again and requires
  // the very same bytes.
  for (uint8_t key : {uint8_t{0}, uint8_t{0xA5}, kOptionsTextKey}) {
    std::vector<uint8_t> stream = WriteOptionsStream(sample, key);
    std::optional<TFaultOptionsData> read = ReadOptionsStream(stream, kOptionsVersion, key);
    ASSERT_TRUE(read.has_value()) << "key " << int{key};
    EXPECT_TRUE(*read == sample) << "key " << int{key};
    EXPECT_EQ(WriteOptionsStream(*read, key), stream) << "key " << int{key};
  }
}

TEST(OptionsStream, AcceptsOnlyTheLayoutVersionsItKnows) {
  std::vector<uint8_t> stream = WriteOptionsStream(SampleOptions());
  struct Case {
    uint16_t version;
    bool accepted;
  };
  // The accepted cases are 6000, 6002 and 6020. The versions just outside those edges, 5999 and
  // 6021, are refused, as are 600 and 0.
  const Case cases[] = {{5999, false}, {6000, true}, {6002, true}, {6020, true},
                        {6021, false}, {600, false}, {0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReadOptionsStream(stream, c.version).has_value(), c.accepted)
        << "version " << c.version;
  }
}

TEST(OptionsStream, EveryShortenedStreamIsRejected) {
  std::vector<uint8_t> stream = WriteOptionsStream(SampleOptions());
  // Every prefix must fail, from zero bytes up to the one that lacks only the last byte.
  for (size_t length = 0; length < stream.size(); ++length) {
    std::span<const uint8_t> cut(stream.data(), length);
    ASSERT_FALSE(ReadOptionsStream(cut, kOptionsVersion).has_value()) << "length " << length;
  }
}

TEST(OptionsStream, BytesAfterTheLastFieldAreIgnored) {
  std::vector<uint8_t> stream = WriteOptionsStream(SampleOptions());
  // Bytes after the language text are left unread.
  stream.insert(stream.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  std::optional<TFaultOptionsData> read = ReadOptionsStream(stream, kOptionsVersion);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(*read == SampleOptions());
}

// Offsets of fields in the stream of default options, for planting damage.
constexpr size_t kSenderLengthOffset = 11;

// Where the filter count lies: the first byte that one filter changes.
size_t FilterCountOffset() {
  // Every field before the count is equal in both streams, and the count goes from 0 to 1. So the
  // first differing byte is the low byte of the count.
  TFaultOptionsData withFilter;
  withFilter.filters.Add({});
  std::vector<uint8_t> none = WriteOptionsStream(TFaultOptionsData{});
  std::vector<uint8_t> one = WriteOptionsStream(withFilter);
  return static_cast<size_t>(std::mismatch(none.begin(), none.end(), one.begin()).first -
                             none.begin());
}

// Overwrites an int32 field with value as four little-endian bytes. offset + 3 must lie inside the
// stream.
void Plant(std::vector<uint8_t>& stream, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    stream[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

TEST(OptionsStream, DamagedLengthsAndCountsAreRejected) {
  const std::vector<uint8_t> intact = WriteOptionsStream(TFaultOptionsData{});
  ASSERT_TRUE(ReadOptionsStream(intact, kOptionsVersion).has_value());

  struct Case {
    const char* what;
    bool atFilterCount;
    uint32_t value;
  };
  // 0xFFFFFFFF is -1 as a length, 0x80000000 is the most negative count, and 0x7FFFFFFF asks for
  // more than the stream holds. A count of 1 on a stream that has no filter record must be refused
  // as well.
  const Case cases[] = {
      {"negative text length", false, 0xFFFFFFFF},
      {"text longer than the stream", false, 0x7FFFFFFF},
      {"negative filter count", true, 0x80000000},
      {"more filters than the stream can hold", true, 0x7FFFFFFF},
      {"one filter too many", true, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged = intact;
    Plant(damaged, c.atFilterCount ? FilterCountOffset() : kSenderLengthOffset, c.value);
    EXPECT_FALSE(ReadOptionsStream(damaged, kOptionsVersion).has_value()) << c.what;
  }
}

TEST(OptionsStream, AnyNonZeroBoolByteReadsAsTrue) {
  std::vector<uint8_t> stream = WriteOptionsStream(TFaultOptionsData{});
  // Byte 1 holds UseFilters and byte 4 holds WriteLog, following the one-byte fields at the start
  // of the layout. 0x80 must read as true.
  stream[1] = 0x80;  // UseFilters
  stream[4] = 0x00;  // WriteLog
  std::optional<TFaultOptionsData> read = ReadOptionsStream(stream, kOptionsVersion);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->useFilters);
  EXPECT_FALSE(read->writeLog);
}

}  // namespace
}  // namespace tessalo
