#pragma once
// The DNS datagrams of a mail-exchanger lookup (RFC 1035): the question we send and a
// reader of the answer that trusts none of its lengths.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessalo {

inline constexpr uint16_t kMxQueryId = 0x4141;

// Header with recursion desired, one question of type MX, class IN. Labels longer than
// 63 characters are cut, since a length byte cannot say more.
std::string BuildMxQuery(std::string_view domain, uint16_t id = kMxQueryId);

// The exchange host of the MX record with the lowest preference. A truncated, looping or
// otherwise malformed answer, or one without MX records, gives nothing.
std::optional<std::string> ReadMxAnswer(std::string_view datagram, uint16_t id = kMxQueryId);

}  // namespace tessalo
