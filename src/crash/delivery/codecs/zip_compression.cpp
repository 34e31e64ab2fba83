#include "crash/delivery/codecs/zip_compression.h"

#include <zlib.h>

#include <algorithm>

namespace tessalo {
namespace {

// zlib counts in 32-bit uInt (and uLong is 32 bits on Windows): feed it in slices.
constexpr size_t kSlice = size_t{1} << 30;
constexpr size_t kOutputChunk = 64 * 1024;

}  // namespace

std::optional<std::vector<uint8_t>> RawDeflate(const std::vector<uint8_t>& data) {
  z_stream stream{};
  // Negative window bits: raw deflate, as zip entries hold it.
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  size_t consumed = 0;
  int result = Z_OK;
  // Each call gets fresh output room and either new input or Z_FINISH, so it always
  // progresses; any answer but Z_OK or Z_STREAM_END is a failure.
  while (result == Z_OK) {
    if (stream.avail_in == 0 && consumed < data.size()) {
      size_t slice = std::min(kSlice, data.size() - consumed);
      // zlib takes a non-const pointer but does not write through it.
      stream.next_in = const_cast<Bytef*>(data.data() + consumed);
      stream.avail_in = static_cast<uInt>(slice);
      consumed += slice;
    }
    size_t used = out.size();
    out.resize(used + kOutputChunk);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(kOutputChunk);
    int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
    result = deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
  }
  deflateEnd(&stream);
  if (result != Z_STREAM_END) {
    return std::nullopt;
  }
  return out;
}

uint32_t Crc32Of(const std::vector<uint8_t>& data) {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (size_t offset = 0; offset < data.size(); offset += kSlice) {
    size_t slice = std::min(kSlice, data.size() - offset);
    crc = crc32(crc, data.data() + offset, static_cast<uInt>(slice));
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace tessalo
