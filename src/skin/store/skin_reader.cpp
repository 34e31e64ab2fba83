/*
 * Unpacks a skin store and indexes its entries. ReadStore reads the unpacked length, refuses one
 * above the reader's limit, inflates the rest with TLZH and passes the result to ReadArchive.
 * ReadArchive checks header, version, names and size table against the data before storing
 * anything, then keeps lowered names, sizes, running offsets and a copy of the entry bytes. Every
 * failure goes through Reject, which empties the reader and records why; GetEntry and FindEntry
 * search names_ and copy the match through CopyEntry.
 */
#include "skin/store/skin_reader.h"

#include <algorithm>
#include <cstring>

#include "skin/store/ascii_text.h"
#include "skin/store/byte_order.h"
#include "skin/store/lzh.h"

namespace tessalo::skin {
namespace {

// Lines end at CR LF, a lone CR or a lone LF; a break at the very end starts no line.
// Stops after maxLines + 1 lines: enough to tell that there are too many.
std::vector<std::string> SplitNames(std::string_view text, size_t maxLines) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Empty lines between breaks are kept as empty names: "a\n\nb" gives three names, "a\r\n" gives
  // one.
  while (start < text.size() && lines.size() <= maxLines) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return lines;
}

}  // namespace

bool TSkinReader::ReadStore(std::span<const uint8_t> compressedStore) {
  Clear();
  lastError_ = TStoreError::None;
  if (compressedStore.size() < 4) {
    return Reject(TStoreError::Truncated);
  }
  uint32_t unpackedLength = ReadUInt32Le(compressedStore, 0);
  // The limit also bounds the reserve below, so a declared 4 GB length allocates nothing.
  if (unpackedLength > maxUnpackedSize_) {
    return Reject(TStoreError::TooLarge);
  }

  std::vector<uint8_t> unpacked;
  unpacked.reserve(unpackedLength);
  std::span<const uint8_t> stream = compressedStore.subspan(4);
  size_t position = 0;
  TLZH decoder;
  // A stream that ends early leaves the output short; the resize after the call pads it with zero
  // bytes to the declared length.
  decoder.Decode(
      [&](uint8_t* buffer, size_t count) {
        // Hands out what is left of the stream, and 0 once it is used up.
        size_t n = std::min(count, stream.size() - position);
        if (n > 0) {
          std::memcpy(buffer, stream.data() + position, n);
        }
        position += n;
        return n;
      },
      [&](const uint8_t* bytes, size_t count) {
        unpacked.insert(unpacked.end(), bytes, bytes + count);
      },
      unpackedLength);
  // A damaged stream can end in a match that runs past the length; the length rules.
  unpacked.resize(unpackedLength);
  return ReadArchive(unpacked);
}

bool TSkinReader::ReadArchive(std::span<const uint8_t> unpacked) {
  Clear();
  lastError_ = TStoreError::None;
  if (unpacked.size() < kStoreHeaderSize) {
    return Reject(TStoreError::Truncated);
  }
  TStoreHeader header;
  header.version = ReadUInt32Le(unpacked, 0);
  header.namesLength = static_cast<int32_t>(ReadUInt32Le(unpacked, 4));
  std::copy_n(unpacked.begin() + 8, header.reserved.size(), header.reserved.begin());

  std::optional<size_t> extensionSize = StoreExtensionSize(header.version);
  if (!extensionSize) {
    if (messageHandler_) {
      // The handler runs only for an unknown version, before the reader is emptied.
      messageHandler_(kOlderSkinFileText);
    }
    return Reject(TStoreError::UnknownVersion);
  }
  size_t namesStart = kStoreHeaderSize + *extensionSize;
  // namesStart is compared with the size before being subtracted from it, so no subtraction wraps;
  // version 40000, for example, puts the names at 16 + 80 = 96.
  if (header.namesLength < 0 || namesStart > unpacked.size() ||
      static_cast<size_t>(header.namesLength) > unpacked.size() - namesStart) {
    return Reject(TStoreError::Truncated);
  }
  size_t sizesStart = namesStart + static_cast<size_t>(header.namesLength);
  std::string_view namesText(reinterpret_cast<const char*>(unpacked.data()) + namesStart,
                             static_cast<size_t>(header.namesLength));
  // Names are lowered here so a lookup need only lower its query.
  std::vector<std::string> names = SplitNames(LowerAscii(namesText), kMaxStoreEntries);
  if (names.size() > kMaxStoreEntries) {
    return Reject(TStoreError::TooManyEntries);
  }
  // sizesStart is at most the data size after the check above; each name needs four bytes of size
  // table.
  if (names.size() * 4 > unpacked.size() - sizesStart) {
    return Reject(TStoreError::Truncated);
  }
  size_t dataStart = sizesStart + names.size() * 4;
  // A 64-bit sum of at most 1001 sizes of 32 bits cannot wrap.
  uint64_t total = 0;
  for (size_t index = 0; index < names.size(); ++index) {
    sizes_[index] = ReadUInt32Le(unpacked, sizesStart + 4 * index);
    total += sizes_[index];
  }
  if (total > unpacked.size() - dataStart) {
    return Reject(TStoreError::SizesExceedData);
  }

  header_ = header;
  names_ = std::move(names);
  offsets_.resize(names_.size());
  size_t offset = 0;
  // Offsets are running sums: sizes 10, 0, 5 give offsets 0, 10, 10.
  for (size_t index = 0; index < names_.size(); ++index) {
    offsets_[index] = offset;
    offset += sizes_[index];
  }
  // Bytes after the last entry are kept too; they are never handed out.
  entries_.assign(unpacked.begin() + static_cast<std::ptrdiff_t>(dataStart), unpacked.end());
  return true;
}

bool TSkinReader::Reject(TStoreError error) {
  Clear();
  lastError_ = error;
  return false;
}

void TSkinReader::Clear() {
  header_ = TStoreHeader{};
  names_.clear();
  sizes_.fill(0);
  offsets_.clear();
  entries_.clear();
}

std::span<const uint8_t> TSkinReader::EntryBytes(size_t index) const {
  // at throws std::out_of_range for an index at or past EntryCount, including after a failed read.
  return std::span<const uint8_t>(entries_).subspan(offsets_.at(index), sizes_[index]);
}

void TSkinReader::CopyEntry(size_t index, TMemoryStream& buffer) const {
  std::span<const uint8_t> bytes = EntryBytes(index);
  buffer.Write(bytes.data(), bytes.size());
  // Rewinds so the caller reads the entry from its first byte.
  buffer.SetPosition(0);
}

bool TSkinReader::GetEntry(std::string_view name, TMemoryStream& buffer) const {
  buffer.Clear();
  std::string lowered = LowerAscii(name);
  // With duplicate names, the first in store order wins.
  auto found = std::find(names_.begin(), names_.end(), lowered);
  if (found == names_.end()) {
    return false;
  }
  CopyEntry(static_cast<size_t>(found - names_.begin()), buffer);
  return true;
}

std::optional<std::string> TSkinReader::FindEntry(std::string_view namePart,
                                                  TMemoryStream& buffer) const {
  buffer.Clear();
  auto found = std::find_if(names_.begin(), names_.end(), [&](const std::string& name) {
    // An empty namePart matches the first entry; a part with capitals never matches, since the
    // names are lowered.
    return name.find(namePart) != std::string::npos;
  });
  if (found == names_.end()) {
    return std::nullopt;
  }
  CopyEntry(static_cast<size_t>(found - names_.begin()), buffer);
  return *found;
}

}  // namespace tessalo::skin
