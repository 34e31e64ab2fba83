/*
 * Wraps zlib. It inflates one stream into a vector that grows in 64 KiB chunks up to the caller's
 * limit, and it deflates a buffer at level 9 in one call. TInflater pairs inflateInit with
 * inflateEnd, so every early return releases the stream.
 */
#include "crash/debuginfo/embedded/zlib_stream.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace tessalo {
namespace {

class TInflater {
 public:
  TInflater() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~TInflater() {
    if (ok_) {
      inflateEnd(&stream_);
    }
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  bool Ok() const { return ok_; }
  z_stream& Stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

std::optional<std::vector<uint8_t>> InflateZlibStream(std::span<const uint8_t> stream,
                                                      size_t limit) {
  // avail_in is a uInt, so larger input could not be handed to zlib in one go.
  if (stream.size() > UINT_MAX) {
    return std::nullopt;
  }
  TInflater inflater;
  if (!inflater.Ok()) {
    return std::nullopt;
  }
  z_stream& z = inflater.Stream();
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());

  std::vector<uint8_t> output;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    // Reaching the limit before the stream ends fails instead of returning cut output. Example: a
    // limit of 100 KiB allows one 64 KiB chunk and then one of 36 KiB.
    if (output.size() >= limit) {
      return std::nullopt;
    }
    size_t chunk = std::min(kChunk, limit - output.size());
    size_t used = output.size();
    output.resize(used + chunk);
    z.next_out = output.data() + used;
    z.avail_out = static_cast<uInt>(chunk);
    int result = inflate(&z, Z_NO_FLUSH);
    // Shrinks the vector to what inflate wrote, so only real output is kept or returned.
    output.resize(used + (chunk - z.avail_out));
    if (result == Z_STREAM_END) {
      return output;
    }
    // Z_BUF_ERROR with input left means no progress is possible: the stream is cut.
    if (result != Z_OK) {
      return std::nullopt;
    }
    // Room left after Z_OK means the input ran out before the stream ended.
    if (z.avail_out != 0) {
      return std::nullopt;
    }
  }
}

std::vector<uint8_t> DeflateZlibStream(std::span<const uint8_t> data) {
  // compressBound gives room enough for compress2's worst case, and compress2 then sets size to
  // the bytes it wrote.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> output(size);
  if (compress2(output.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not compress the block");
  }
  output.resize(size);
  return output;
}

}  // namespace tessalo
