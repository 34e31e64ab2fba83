/*
 * Checks the building of an MX query and the reading of answers from hand-built datagrams. Helpers
 * assemble big-endian words, length-prefixed labels, records whose owner points at the question,
 * and a response header for example.com. Each test feeds the result to ReadMxAnswer, which must
 * return the exchange with the lowest preference or nothing.
 */
#include "crash/delivery/dns_mx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

// Most significant byte first, as DNS sends numbers.
std::string Word(uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string Labels(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) {
    name += static_cast<char>(part.size()) + part;
  }
  return name + '\0';
}

// A record whose owner name points at the question (offset 12).
std::string Record(uint16_t type, const std::string& data) {
  // Type, class 1, a zero TTL, then the data length and the data.
  return "\xC0\x0C" + Word(type) + Word(1) + std::string(4, '\0') + Word(data.size()) + data;
}

std::string Mx(uint16_t preference, const std::string& exchange) {
  return Record(15, Word(preference) + exchange);
}

// A header with the query identifier, the given flags, one question, the answer count and no other
// sections, then the question example.com for type 15 in class 1; 0x8180 is a response with
// recursion desired and available.
std::string Answer(const std::vector<std::string>& records, uint16_t flags = 0x8180) {
  std::string datagram = Word(kMxQueryId) + Word(flags) + Word(1) + Word(records.size()) + Word(0) +
                         Word(0) + Labels({"example", "com"}) + Word(15) + Word(1);
  for (const std::string& record : records) {
    datagram += record;
  }
  return datagram;
}

TEST(DnsQuery, AsksForMxRecordsWithRecursion) {
  std::string query = BuildMxQuery("mail.example.com");
  EXPECT_EQ(query, std::string("AA\x01\x00\0\x01\0\0\0\0\0\0", 12) +
                       Labels({"mail", "example", "com"}) + Word(15) + Word(1));
}

TEST(DnsAnswer, LowestPreferenceWinsAndOtherTypesAreSkipped) {
  std::string answer =
      Answer({Record(1, std::string("\x7F\0\0\x01", 4)),
              Mx(20, Labels({"backup", "example", "com"})), Record(16, "\x05hello"),
              Mx(5, Labels({"mx1", "example", "com"})), Mx(10, Labels({"mx2", "example", "com"}))});
  // The records with preferences 20, 5 and 10 are MX; 5 is lowest, and the type 1 and 16 records
  // in between are passed over.
  EXPECT_EQ(ReadMxAnswer(answer), "mx1.example.com");
}

TEST(DnsAnswer, CompressedExchangeNames) {
  // "mx" followed by a pointer to "example.com" in the question.
  std::string answer = Answer({Mx(1, "\x02mx\xC0\x0C")});
  EXPECT_EQ(ReadMxAnswer(answer), "mx.example.com");
  // The exchange name is only a pointer, into the question.
  EXPECT_EQ(ReadMxAnswer(Answer({Mx(1, "\xC0\x0C")})), "example.com");
}

TEST(DnsAnswer, MalformedOrHostileAnswersGiveNothing) {
  const std::string good = Answer({Mx(1, Labels({"mx", "example", "com"}))});
  ASSERT_TRUE(ReadMxAnswer(good));
  struct Case {
    const char* what;
    std::string datagram;
  };
  std::string wrongId = good;
  wrongId[0] = 'B';
  std::string truncated = good.substr(0, good.size() - 3);
  const Case cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 12)},
      {"other identifier", wrongId},
      {"a query, not a response", Answer({Mx(1, Labels({"mx"}))}, 0x0100)},
      {"server failure", Answer({Mx(1, Labels({"mx"}))}, 0x8182)},
      {"record cut short", truncated},
      {"pointer to itself", Answer({Mx(1, "\xC0\x2B")})},
      {"two pointers to each other", Answer({Mx(1, "\xC0\x2D\xC0\x2B")})},
      {"pointer past the end", Answer({Mx(1, "\xFF\xFF")})},
      {"label past the end of the data", Answer({Mx(1,
                                                    "\x3F"
                                                    "abc")})},
      {"reserved label type", Answer({Mx(1,
                                         "\x40"
                                         "abc\0")})},
      {"no MX at all", Answer({Record(1, std::string("\x7F\0\0\x01", 4))})},
      {"more answers announced than present", Answer({}).replace(7, 1, "\x05")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadMxAnswer(c.datagram), std::nullopt) << c.what;
  }
}

TEST(DnsAnswer, ABadExchangeNameSkipsOnlyItsRecord) {
  // The first exchange pointer lands inside the second record instead of on a name; only that
  // record is dropped.
  std::string answer = Answer({Mx(1, "\xC0\x3F"), Mx(7, Labels({"good", "example", "com"}))});
  EXPECT_EQ(ReadMxAnswer(answer), "good.example.com");
}

}  // namespace
}  // namespace tessalo
