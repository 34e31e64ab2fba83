/*
 * Tests Md5Digest against the RFC 1321 test suite and against runs of 'a' around the padding
 * boundaries. Each digest is compared as lowercase hex text.
 */
#include "crash/delivery/codecs/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tessalo {
namespace {

// Writes two lowercase hex digits per byte in digest order. The 3-character buffer leaves room for
// snprintf's terminating zero.
std::string Hex(const Md5Hash& digest) {
  std::string text;
  for (uint8_t byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

std::string Md5Hex(const std::string& message) {
  return Hex(Md5Digest(message.data(), message.size()));
}

TEST(Md5Digest, MatchesTheRfc1321TestSuite) {
  struct Case {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5Hex(c.message), c.digest) << "message: \"" << c.message << '"';
  }
}

// Lengths around 56 and 64 decide whether the padding and bit count need a second block.
TEST(Md5Digest, PadsAtBlockBoundaries) {
  // 55 bytes leave room in one 64-byte block for the 0x80 byte and the 8-byte bit count, but 56 do
  // not. 119 and 120 repeat this one block later, and a million bytes pass through many full
  // blocks.
  struct Case {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"}, {1000000, "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest) << c.length << " times 'a'";
  }
}

}  // namespace
}  // namespace tessalo
