/*
 * Builds and parses the shared options block: a little-endian int32 size that counts the 5-byte
 * header too, the written marker, then the options stream. Decoding checks the marker and the size
 * before handing back a view into the caller's bytes.
 */
#include "crash/options/shared_block.h"

#include <cstdio>

#include "crash/options/stream_bytes.h"

namespace tessalo {
namespace {

constexpr size_t kHeaderSize = 4 + 1;
constexpr uint8_t kWrittenMarker = 1;

}  // namespace

std::string SharedOptionsBlockName(uint32_t processId, uint64_t moduleHandle) {
  // 8 plus 16 hex digits and the terminator take 25 of the 32 chars.
  char name[32];
  std::snprintf(name, sizeof name, "%08X%016llX", static_cast<unsigned>(processId),
                static_cast<unsigned long long>(moduleHandle));
  return name;
}

std::vector<uint8_t> EncodeSharedOptionsBlock(std::span<const uint8_t> optionsStream) {
  TStreamWriter writer;
  // The size counts the header, so a 100-byte stream gives 105.
  writer.WriteInt32(static_cast<int32_t>(kHeaderSize + optionsStream.size()));
  writer.WriteByte(kWrittenMarker);
  writer.WriteBytes(optionsStream);
  return writer.TakeBytes();
}

std::optional<std::span<const uint8_t>> DecodeSharedOptionsBlock(std::span<const uint8_t> block) {
  TStreamReader reader(block);
  std::optional<int32_t> size = reader.ReadInt32();
  std::optional<uint8_t> marker = reader.ReadByte();
  if (!size || !marker || *marker != kWrittenMarker) {
    return std::nullopt;
  }
  // Bytes past the size field are ignored, so a block loaded from a larger page-rounded view
  // decodes the same.
  if (*size < static_cast<int32_t>(kHeaderSize) || static_cast<size_t>(*size) > block.size()) {
    return std::nullopt;
  }
  // The span points into `block`, so it must not outlive it.
  return block.subspan(kHeaderSize, static_cast<size_t>(*size) - kHeaderSize);
}

}  // namespace tessalo
