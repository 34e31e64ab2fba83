/*
 * Loads the debug data embedded in a module. ReadHeader checks the magic, normalizes the version,
 * and reads the date and flags. LoadEmbeddedData then picks the layout by version: separate
 * counted blocks with a password check and a compressed debug stream, one compressed stream, or
 * one plain stream. In each layout the options go to the settings' options object before the debug
 * block is read, and a listing-only load stops right after that. EmbeddedSymbolAddress reads only
 * the header and the symbol table to locate one entry.
 */
#include "crash/debuginfo/embedded/embedded_container.h"

#include "crash/debuginfo/embedded/byte_cursor.h"
#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/debuginfo/embedded/zlib_stream.h"
#include "crash/delivery/codecs/block_cipher.h"
#include "crash/options/fault_module_options.h"
#include "crash/options/options_stream.h"

namespace tessalo {
namespace {

struct THeader {
  uint16_t version = 0;
  double buildDate = 0;
  std::array<uint8_t, 2> flags{};
};

std::optional<THeader> ReadHeader(TByteCursor& cursor) {
  std::optional<uint32_t> magic = cursor.ReadUInt32();
  if (!magic || !IsEmbeddedMagic(*magic)) {
    return std::nullopt;
  }
  std::optional<uint16_t> stored = cursor.ReadUInt16();
  // An unknown stored version fails the header; the date is read only once the version is known.
  std::optional<uint16_t> version = stored ? NormalizedEmbeddedVersion(*stored) : std::nullopt;
  std::optional<double> date = version ? cursor.ReadDouble() : std::nullopt;
  if (!date) {
    return std::nullopt;
  }
  THeader header{*version, *date, {}};
  // Flag bytes exist only from kFlagBytesVersion on; older headers leave them zero.
  if (header.version >= kFlagBytesVersion) {
    std::optional<std::span<const uint8_t>> flags = cursor.ReadSpan(2);
    if (!flags) {
      return std::nullopt;
    }
    header.flags = {(*flags)[0], (*flags)[1]};
  }
  return header;
}

// A 4-byte length followed by that many bytes.
std::optional<std::span<const uint8_t>> ReadCountedBlock(TByteCursor& cursor) {
  std::optional<uint32_t> length = cursor.ReadUInt32();
  // Fails when the length exceeds what remains, with the length itself already consumed.
  return length ? cursor.ReadSpan(*length) : std::nullopt;
}

// The options stream layouts that this program knows; older containers are read in
// the newest one.
uint16_t OptionsVersionFor(uint16_t dataVersion) {
  return dataVersion >= kOldestOptionsVersion ? dataVersion : kOptionsVersion;
}

// Before version 500 the options open the debug stream with no length of their own:
// their extent is what the options reader takes.
std::optional<size_t> LeadingOptionsLength(std::span<const uint8_t> stream) {
  // The stream is parsed in the newest options layout and written back, and the written size is
  // taken as the bytes the options occupied. That holds only if the round trip keeps their size.
  std::optional<TFaultOptionsData> options = ReadOptionsStream(stream, kOptionsVersion);
  if (!options) {
    return std::nullopt;
  }
  return WriteOptionsStream(*options).size();
}

void CheckPassword(std::span<const uint8_t, 4> check, const TEmbeddedLoadSettings& settings,
                   TEmbeddedData& data) {
  // The module's own request is asked first and is given an empty string; answers longer than 255
  // characters are cut to 255.
  data.password.clear();
  if (settings.modulePasswordRequest) {
    data.password = settings.modulePasswordRequest(data.password);
    if (data.password.size() > 255) {
      data.password.resize(255);
    }
  }
  data.passwordValid = PasswordMatches(check, data.password);
  // The main executable stops after its own password; other modules go on to the reporters'
  // requests.
  if (data.passwordValid || settings.isMainExecutable) {
    return;
  }
  // Each reporter request gets the module's answer and is tried in order, and the first matching
  // password wins. An empty request counts as an empty password. With no match, data.password
  // keeps the module's answer and passwordValid stays false.
  for (const TPasswordRequest& request : settings.reporterPasswordRequests) {
    std::string password = request ? request(data.password) : std::string();
    if (PasswordMatches(check, password)) {
      data.password = std::move(password);
      data.passwordValid = true;
      return;
    }
  }
}

// S and the S bytes of the debug block that follow it.
bool ReadDebugBlock(TByteCursor& cursor, TEmbeddedData& data) {
  std::optional<int32_t> size = cursor.ReadInt32();
  if (!size) {
    return false;
  }
  // A zero or negative size means no debug block and still counts as success.
  if (*size <= 0) {
    return true;
  }
  std::optional<std::span<const uint8_t>> block = cursor.ReadSpan(static_cast<size_t>(*size));
  if (!block) {
    return false;
  }
  data.debugBlock.assign(block->begin(), block->end());
  return true;
}

void HandOverOptions(const TEmbeddedLoadSettings& settings, const TEmbeddedData& data) {
  // Without an options object, the options are kept only in data.
  if (settings.options != nullptr) {
    settings.options->ReadFromStream(data.optionsBlock, OptionsVersionFor(data.version));
  }
}

std::optional<TEmbeddedData> LoadSeparateBlocks(TByteCursor& cursor,
                                                const TEmbeddedLoadSettings& settings,
                                                TEmbeddedData data) {
  // The symbol table is only stepped over here; EmbeddedSymbolAddress reads it.
  std::optional<std::span<const uint8_t>> symbols = ReadCountedBlock(cursor);
  std::optional<std::span<const uint8_t>> packedOptions =
      symbols ? ReadCountedBlock(cursor) : std::nullopt;
  if (!packedOptions) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> options = InflateZlibStream(*packedOptions);
  // An empty options stream counts as a failed load.
  if (!options || options->empty()) {
    return std::nullopt;
  }
  data.optionsBlock = std::move(*options);
  HandOverOptions(settings, data);
  // A listing-only load never reaches the password check, so no password is asked for.
  if (settings.listingOnly) {
    return data;
  }
  std::optional<std::span<const uint8_t>> check = cursor.ReadSpan(4);
  if (!check) {
    return std::nullopt;
  }
  CheckPassword(std::span<const uint8_t, 4>(check->data(), 4), settings, data);
  // The compressed debug stream runs to the end of the resource.
  std::optional<std::vector<uint8_t>> rest = InflateZlibStream(cursor.Rest());
  if (!rest) {
    return std::nullopt;
  }
  TByteCursor restCursor(*rest);
  if (!ReadDebugBlock(restCursor, data)) {
    return std::nullopt;
  }
  return data;
}

std::optional<TEmbeddedData> LoadOneStream(std::span<const uint8_t> stream,
                                           const TEmbeddedLoadSettings& settings,
                                           TEmbeddedData data) {
  // Old data has no password check: its names are only XORed.
  data.passwordValid = true;
  // The options' end is found by parsing, and the debug block's size field follows right after it.
  std::optional<size_t> optionsLength = LeadingOptionsLength(stream);
  if (!optionsLength) {
    return std::nullopt;
  }
  data.optionsBlock.assign(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(*optionsLength));
  HandOverOptions(settings, data);
  if (settings.listingOnly) {
    return data;
  }
  TByteCursor cursor(stream.subspan(*optionsLength));
  if (!ReadDebugBlock(cursor, data)) {
    return std::nullopt;
  }
  return data;
}

}  // namespace

bool PasswordMatches(std::span<const uint8_t, 4> check, const std::string& password) {
  std::array<uint8_t, 4> plain{};
  DecipherBuffer(CipherKeyFromPassword(password), check.data(), plain.data(), plain.size());
  // The deciphered bytes are read little-endian, as WriteContainer wrote the magic before
  // enciphering it.
  const uint32_t value =
      plain[0] | plain[1] << 8 | plain[2] << 16 | static_cast<uint32_t>(plain[3]) << 24;
  return IsEmbeddedMagic(value);
}

std::optional<TEmbeddedData> LoadEmbeddedData(std::span<const uint8_t> resource,
                                              const TEmbeddedLoadSettings& settings) {
  TByteCursor cursor(resource);
  std::optional<THeader> header = ReadHeader(cursor);
  if (!header) {
    return std::nullopt;
  }
  TEmbeddedData data;
  data.version = header->version;
  data.buildDate = header->buildDate;
  data.flags = header->flags;
  // Layouts are tried from the newest down, since the version thresholds are checked with >=.
  if (data.version >= kSeparateBlocksVersion) {
    return LoadSeparateBlocks(cursor, settings, std::move(data));
  }
  if (data.version >= kSingleStreamVersion) {
    // Single-stream layouts compress everything after the header into one zlib stream.
    std::optional<std::vector<uint8_t>> stream = InflateZlibStream(cursor.Rest());
    if (!stream) {
      return std::nullopt;
    }
    return LoadOneStream(*stream, settings, std::move(data));
  }
  return LoadOneStream(cursor.Rest(), settings, std::move(data));
}

std::optional<uint64_t> EmbeddedSymbolAddress(std::span<const uint8_t> resource,
                                              uint64_t moduleBase, uint8_t id) {
  // kNoSymbolId never names a symbol.
  if (id == kNoSymbolId) {
    return std::nullopt;
  }
  TByteCursor cursor(resource);
  std::optional<THeader> header = ReadHeader(cursor);
  // Only layouts with separate blocks have a symbol table.
  if (!header || header->version < kSeparateBlocksVersion) {
    return std::nullopt;
  }
  std::optional<std::span<const uint8_t>> table = ReadCountedBlock(cursor);
  if (!table) {
    return std::nullopt;
  }
  TByteCursor entries(*table);
  // Each entry is 9 bytes, so the reads below cannot fail once 9 remain. A shorter tail is
  // ignored, and among duplicate ids the first entry wins.
  while (entries.Remaining() >= 9) {
    uint8_t entryId = *entries.ReadUInt8();
    uint32_t offset = *entries.ReadUInt32();
    entries.Skip(4);
    if (entryId == id) {
      // The stored offset counts from kCodeOffsetBase above the module's base address.
      return moduleBase + kCodeOffsetBase + offset;
    }
  }
  return std::nullopt;
}

}  // namespace tessalo
