/*
 * Builds the fixed-size source line request and its mail slot name. The texts, the line and
 * offset, and the build date are written at set offsets into a zero-filled buffer, and the mail
 * slot name is built from the process id.
 */
#include "crash/dialogs/source_line_request.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tessalo {
namespace {

constexpr size_t kTextSize = 90;

// At most 89 bytes are copied, so the buffer's zero fill always leaves a terminator in each
// 90-byte field.
void PutText(std::vector<uint8_t>& out, size_t at, std::string_view text) {
  size_t length = std::min(text.size(), kTextSize - 1);
  std::memcpy(out.data() + at, text.data(), length);
}

// Writes little-endian, lowest byte first.
void PutInt32(std::vector<uint8_t>& out, size_t at, int32_t value) {
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<uint8_t>(bits >> (8 * i));
  }
}

// Reads a leading number; when none starts the text, gives `missing` instead.
int32_t Digits(std::string_view text, int32_t missing) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end != text.data() ? value : missing;
}

}  // namespace

std::vector<uint8_t> SourceLineRequest(std::string_view unit, std::string_view ownerType,
                                       std::string_view routine, std::string_view lineCell,
                                       double buildDate) {
  std::vector<uint8_t> record(kSourceLineRequestSize, 0);
  PutText(record, kTextSize, unit);
  PutText(record, 2 * kTextSize, ownerType);
  PutText(record, 3 * kTextSize, routine);
  size_t bracket = lineCell.find('[');
  PutInt32(record, 4 * kTextSize, Digits(lineCell.substr(0, bracket), 0));
  int32_t offset =
      bracket == std::string_view::npos ? -1 : Digits(lineCell.substr(bracket + 1), -1);
  PutInt32(record, 4 * kTextSize + 4, offset);
  // The date lands at offset 368 (4 × 90 + 8), filling the record to 376 bytes, in the machine's
  // own byte order.
  std::memcpy(record.data() + 4 * kTextSize + 8, &buildDate, sizeof buildDate);
  return record;
}

std::string SourceLineMailslot(uint32_t processId) {
  return "\\\\.\\mailslot\\Faultlog" + std::to_string(processId);
}

}  // namespace tessalo
