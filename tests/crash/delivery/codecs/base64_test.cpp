/*
 * Tests the Base64 codec. Base64Text and Base64Buffer encode with "=" padding and no line breaks,
 * and FromBase64 decodes. Decoding accepts only lengths that are a multiple of four and returns an
 * empty string otherwise. Only the last two "=" shorten the output, and characters outside the
 * alphabet decode as zero bits instead of failing.
 */
#include "crash/delivery/codecs/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tessalo {
namespace {

// A plain text and its expected encoding.
struct Vector {
  const char* plain;
  const char* encoded;
};

// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"abc", "YWJj"},
    {"ab", "YWI="},
    {"a", "YQ=="},
};

TEST(Base64, EncodesKnownVectors) {
  for (const Vector& v : kRfcVectors) {
    EXPECT_EQ(Base64Text(v.plain), v.encoded) << "plain: " << v.plain;
  }
}

TEST(Base64, DecodesKnownVectors) {
  for (const Vector& v : kRfcVectors) {
    EXPECT_EQ(FromBase64(v.encoded), v.plain) << "encoded: " << v.encoded;
  }
}

// The string is encoded before the byte is added, so its length equals n. For example, n = 4 gives
// (4 + 2) / 3 * 4 = 8 characters.
TEST(Base64, EncodedLengthIsFourPerStartedTriple) {
  std::string bytes;
  for (size_t n = 0; n <= 10; ++n) {
    std::string encoded = Base64Buffer(bytes.data(), bytes.size());
    EXPECT_EQ(encoded.size(), (n + 2) / 3 * 4) << "n = " << n;
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    bytes += static_cast<char>(0xF0 + n);
  }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
  std::string bytes;
  // Bytes run from 255 down to 0. Lengths 254, 255 and 256 leave remainders 2, 0 and 1 after
  // dividing by 3, covering each padding case.
  for (int value = 255; value >= 0; --value) {
    bytes += static_cast<char>(value);
  }
  for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
    std::string part = bytes.substr(0, length);
    EXPECT_EQ(FromBase64(Base64Buffer(part.data(), part.size())), part) << "length " << length;
  }
  // 0xFB 0xFF splits into 6-bit groups 62, 63 and 60 (the last padded with zero bits), which
  // checks the two non-letter characters of the alphabet.
  EXPECT_EQ(Base64Buffer("\xFB\xFF", 2), "+/8=");
}

// Example: "Zm*v" reads "*" as 0, giving the groups 25, 38, 0, 47, which are the bytes 0x66, 0x60
// and 0x2F, that is "f`/". "====" has length 4, so 3 - 2 = 1 zero byte.
TEST(Base64, DecodingFollowsTheLengthRules) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"Zg=", ""},                            // not a multiple of 4
      {"Zm9vY", ""},                          // not a multiple of 4
      {"Zm9vYmFyYg", ""},                     // padding left out
      {"Zm9v\r\nYmFy", ""},                   // line breaks are the caller's to remove
      {"====", std::string(1, '\0')},         // 3 bytes less two
      {"Zm9v====", std::string("foo\0", 4)},  // no more than two "=" count
      {"Zm*v", "f`/"},                        // outside the alphabet: zero bits
      {"Zm9v*m9v", "foo\x02oo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromBase64(c.input), c.expected) << "input: " << c.input;
  }
}

}  // namespace
}  // namespace tessalo
