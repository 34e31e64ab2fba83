// Feeds damaged options streams to the reader and arbitrary bytes to the shared block
// decoder. What the reader accepts must survive a write and a second read unchanged.
// An input with an odd first byte is a list of byte patches (offset low, offset high,
// value) to a whole stream, so that damage also reaches the fields far inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "crash/options/options_stream.h"
#include "crash/options/shared_block.h"

namespace {

const std::vector<uint8_t>& WholeStream() {
  static const std::vector<uint8_t> stream = [] {
    tessalo::TFaultOptionsData options;
    options.filters.Add({true, "EInOutError", "%_ExceptMsg%", tessalo::fsAll, tessalo::fdDetailed,
                         tessalo::fhReporter, tessalo::faNone});
    options.mailBody = "body";
    return tessalo::WriteOptionsStream(options);
  }();
  return stream;
}

void CheckStream(std::span<const uint8_t> bytes) {
  std::optional<tessalo::TFaultOptionsData> read =
      tessalo::ReadOptionsStream(bytes, tessalo::kOptionsVersion);
  if (!read) {
    return;
  }
  std::vector<uint8_t> written = tessalo::WriteOptionsStream(*read);
  std::optional<tessalo::TFaultOptionsData> again =
      tessalo::ReadOptionsStream(written, tessalo::kOptionsVersion);
  if (!again || !(*again == *read)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (size > 0 && data[0] % 2 == 1) {
    std::vector<uint8_t> patched = WholeStream();
    for (size_t i = 1; i + 2 < size; i += 3) {
      size_t offset = static_cast<size_t>(data[i] | data[i + 1] << 8) % patched.size();
      patched[offset] = data[i + 2];
    }
    CheckStream(patched);
    return 0;
  }
  CheckStream(bytes);
  if (std::optional<std::span<const uint8_t>> stream = tessalo::DecodeSharedOptionsBlock(bytes)) {
    if (stream->data() < data || stream->data() + stream->size() > data + size) {
      std::abort();
    }
    CheckStream(*stream);
  }
  return 0;
}
