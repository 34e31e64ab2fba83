/*
 * Builds the MX question datagram and reads the reply without trusting any count or length in it.
 * ReadMxAnswer checks the header, steps over the echoed questions, then walks every answer record
 * and keeps the MX exchange with the lowest preference. DatagramReader does every bounds-checked
 * read of words and compressed names, so each malformed case ends in std::nullopt instead of a
 * read past the end.
 */
#include "crash/delivery/dns_mx.h"

#include <algorithm>
#include <cstddef>

namespace tessalo {
namespace {

constexpr uint16_t kTypeMx = 15;
constexpr uint16_t kClassIn = 1;
constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxNameLength = 255;
// More jumps than a name of 255 bytes could need means the pointers loop.
constexpr int kMaxPointerJumps = 128;

// Writes the high byte first, the network order of every DNS field.
void PutWord(std::string& out, uint16_t value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 0xFF);
}

class DatagramReader {
 public:
  explicit DatagramReader(std::string_view bytes) : bytes_(bytes) {}

  bool Word(size_t at, uint16_t& value) const {
    if (at + 2 > bytes_.size()) {
      return false;
    }
    value = static_cast<uint16_t>(Byte(at) << 8 | Byte(at + 1));
    return true;
  }

  // Reads the name at `at`; `end` is where the record goes on after the name as it is
  // written in place (a pointer ends it there).
  bool Name(size_t at, std::string& name, size_t& end) const {
    name.clear();
    bool jumped = false;
    int jumps = 0;
    while (true) {
      if (at >= bytes_.size()) {
        return false;
      }
      uint8_t length = Byte(at);
      if (length == 0) {
        if (!jumped) {
          end = at + 1;
        }
        return true;
      }
      // Both top bits set mark a compression pointer: its low six bits and the next byte give an
      // offset from the datagram start, so C0 0C points to offset 12, the first question name.
      // Only the first pointer fixes `end`, since later names lie elsewhere in the datagram.
      if ((length & 0xC0) == 0xC0) {
        if (at + 2 > bytes_.size() || ++jumps > kMaxPointerJumps) {
          return false;
        }
        if (!jumped) {
          end = at + 2;
        }
        jumped = true;
        at = static_cast<size_t>(length & 0x3F) << 8 | Byte(at + 1);
        continue;
      }
      // Top bits 01 or 10 are not label types and are refused, as is a label running past the
      // datagram.
      if ((length & 0xC0) != 0 || at + 1 + length > bytes_.size()) {
        return false;
      }
      if (!name.empty()) {
        name += '.';
      }
      name.append(bytes_.substr(at + 1, length));
      if (name.size() > kMaxNameLength) {
        return false;
      }
      at += 1 + length;
    }
  }

 private:
  uint8_t Byte(size_t at) const { return static_cast<uint8_t>(bytes_[at]); }

  std::string_view bytes_;
};

}  // namespace

std::string BuildMxQuery(std::string_view domain, uint16_t id) {
  std::string query;
  PutWord(query, id);
  PutWord(query, 0x0100);
  PutWord(query, 1);
  PutWord(query, 0);
  PutWord(query, 0);
  PutWord(query, 0);
  // Each dot-separated piece becomes a length byte plus its text; empty pieces from doubled or
  // trailing dots are skipped, so "mail.example.com." gives 4 mail 7 example 3 com and the closing
  // zero byte.
  size_t start = 0;
  while (start < domain.size()) {
    size_t end = domain.find('.', start);
    if (end == std::string_view::npos) {
      end = domain.size();
    }
    std::string_view label = domain.substr(start, std::min<size_t>(end - start, 63));
    if (!label.empty()) {
      query += static_cast<char>(label.size());
      query += label;
    }
    start = end + 1;
  }
  query += '\0';
  PutWord(query, kTypeMx);
  PutWord(query, kClassIn);
  return query;
}

std::optional<std::string> ReadMxAnswer(std::string_view datagram, uint16_t id) {
  DatagramReader reader(datagram);
  // Id, flags, question count and answer count are the first four words; a datagram shorter than
  // the full 12-byte header is refused even when these fit.
  uint16_t answerId = 0, flags = 0, questions = 0, answers = 0;
  if (!reader.Word(0, answerId) || !reader.Word(2, flags) || !reader.Word(4, questions) ||
      !reader.Word(6, answers) || datagram.size() < kHeaderSize) {
    return std::nullopt;
  }
  // Only a response to our question, without an error code, is read.
  if (answerId != id || (flags & 0x8000) == 0 || (flags & 0x000F) != 0) {
    return std::nullopt;
  }
  size_t at = kHeaderSize;
  std::string name;
  // Each echoed question is a name plus 4 bytes of type and class, passed over unread.
  for (uint16_t i = 0; i < questions; ++i) {
    if (!reader.Name(at, name, at) || at + 4 > datagram.size()) {
      return std::nullopt;
    }
    at += 4;
  }
  std::optional<std::string> best;
  uint16_t bestPreference = 0;
  for (uint16_t i = 0; i < answers; ++i) {
    uint16_t type = 0, recordClass = 0, dataLength = 0;
    // An answer record is name, type, class, a 4-byte TTL, the data length at +8 and the data at
    // +10.
    if (!reader.Name(at, name, at) || !reader.Word(at, type) || !reader.Word(at + 2, recordClass) ||
        !reader.Word(at + 8, dataLength)) {
      return std::nullopt;
    }
    size_t data = at + 10;
    if (data + dataLength > datagram.size()) {
      return std::nullopt;
    }
    at = data + dataLength;
    // Skipped records still move `at` on; MX data needs at least 3 bytes, the 2-byte preference
    // and one name byte, which also keeps the unchecked Word read below in range.
    if (type != kTypeMx || recordClass != kClassIn || dataLength < 3) {
      continue;
    }
    uint16_t preference = 0;
    std::string exchange;
    size_t nameEnd = 0;
    reader.Word(data, preference);
    // The exchange name must start inside the record; a pointer may lead elsewhere.
    if (!reader.Name(data + 2, exchange, nameEnd) || nameEnd > at || exchange.empty()) {
      continue;
    }
    // The strict comparison keeps the first of equal preferences: 20, 10, 10 choose the second
    // record.
    if (!best || preference < bestPreference) {
      best = exchange;
      bestPreference = preference;
    }
  }
  return best;
}

}  // namespace tessalo
