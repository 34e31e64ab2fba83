/*
 * Tests the text helpers: CRLF token expansion, real and integer formatting, file sizes with
 * locale separators, adding a path delimiter, inclusive range copying and I/O error texts.
 */
#include "base/text_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"

namespace tessalo {
namespace {

// Only the upper-case token is replaced. Adjacent tokens each expand, as "CRLFCRLF" shows.
TEST(ExpandCrlf, ReplacesTokenAndDropsBlankAfterIt) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"no token here", "no token here"},
      {"lower crlf stays", "lower crlf stays"},
      {"A CRLF B", "A \r\nB"},
      {"A CRLF  B", "A\r\nB"},
      {"ACRLFB", "A\r\nB"},
      {"CRLFCRLF", "\r\n\r\n"},
      {"Line oneCRLF CRLF Line two", "Line one\r\n\r\nLine two"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandCrlf(c.input), c.expected) << "input: " << c.input;
  }
}

TEST(Real2Str, CutsDecimalsWithoutRounding) {
  struct Case {
    long double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {1.25L, 1, "1.2"},
      {3, 1, "3"},
      {12.3456L, 2, "12.34"},
      {0.5L, 2, "0.5"},
      {0, 5, "0"},
      {-2.75L, 1, "-2.7"},
      {1.99L, 0, "1."},
      {2000.0L / 1000, 1, "2"},
      {1250.0L / 1000, 1, "1.2"},
      {0.1L + 0.2L, 3, "0.3"},
      {123456789012345.0L, 2, "123456789012345"},
      {0.0001L, 4, "0.0001"},
      {0.00001L, 9, "1E-5"},
      {1e15L, 0, "1E15"},
      {2.5e-7L, 9, "2.5E-7"},
      {0.000123L, 9, "0.000123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Real2Str(c.value, c.decimals, '.'), c.expected)
        << "value " << static_cast<double>(c.value) << " decimals " << c.decimals;
  }
}

// A comma passed as the decimal separator still yields a point in the result.
TEST(Real2Str, LocaleCommaBecomesPoint) {
  EXPECT_EQ(Real2Str(1.25L, 1, ','), "1.2");
}

// NaN is refused with EAssertionFailed instead of being formatted.
TEST(Real2Str, RefusesNan) {
  try {
    Real2Str(std::numeric_limits<long double>::quiet_NaN(), 1, '.');
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Float number is NAN!");
  }
}

TEST(Int2Str, PlainDecimal) {
  EXPECT_EQ(Int2Str(0), "0");
  EXPECT_EQ(Int2Str(-42), "-42");
  // The most negative int64 prints in full.
  EXPECT_EQ(Int2Str(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(Int2Str(4294967296LL), "4294967296");
}

TEST(FormatFileSize, PicksLargestUnitWithOneDecimal) {
  struct Case {
    int64_t bytes;
    const char* expected;
  } cases[] = {
      {0, "0 Byte"},
      {1, "1 Byte"},
      {1023, "1,023 Byte"},
      {-5, "-5 Byte"},
      {-5000, "-5,000 Byte"},
      {1024, "1.0 KB"},
      {1048575, "1,024.0 KB"},
      {1467392, "1.4 MB"},
      {104857600, "100.0 MB"},
      {524288000, "500.0 MB"},
      {4294967296LL, "4.0 GB"},
      {5497558138880LL, "5.0 TB"},
      {2199023255552000LL, "2,000.0 TB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFileSize(c.bytes, {}), c.expected) << "bytes " << c.bytes;
  }
}

TEST(FormatFileSize, UsesLocaleSeparators) {
  // The pair gives the decimal separator first and the thousands separator second, so {',', '.'}
  // turns 1,024.0 into 1.024,0.
  EXPECT_EQ(FormatFileSize(1048575, {',', '.'}), "1.024,0 KB");
  EXPECT_EQ(FormatFileSize(1023, {',', ' '}), "1 023 Byte");
}

TEST(Trail, AddsOneDelimiter) {
  // An empty path stays empty. A backslash is appended only when the path lacks one.
  EXPECT_EQ(Trail(""), "");
  EXPECT_EQ(Trail("C:"), "C:\\");
  EXPECT_EQ(Trail("C:\\"), "C:\\");
  EXPECT_EQ(Trail("C:\\Test"), "C:\\Test\\");
}

TEST(CopyRange, TakesInclusiveRangeClippedToEnd) {
  // Positions are one-based and both ends are included. The end clips to the length, and a start
  // past the end or an end before the start gives "".
  EXPECT_EQ(CopyRange("abcdef", 2, 4), "bcd");
  EXPECT_EQ(CopyRange("abcdef", 1, 1), "a");
  EXPECT_EQ(CopyRange("abcdef", 4, 100), "def");
  EXPECT_EQ(CopyRange("abcdef", 7, 9), "");
  EXPECT_EQ(CopyRange("abcdef", 3, 2), "");
  EXPECT_EQ(CopyRange("", 1, 3), "");
}

TEST(InOutError, TextsByPlatformCode) {
  // These are run-time codes, passed directly rather than through InOutCodeOf: 101 reads as disk
  // full, and 112 has no text of its own here.
  EXPECT_STREQ(EInOutError(5).what(), "File access denied");
  EXPECT_STREQ(EInOutError(101).what(), "Disk full");
  EXPECT_STREQ(EInOutError(112).what(), "I/O error 112");
}

}  // namespace
}  // namespace tessalo
