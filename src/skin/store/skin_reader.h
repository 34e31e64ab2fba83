#pragma once
// TSkinReader: unpacks a compressed skin store and hands out its entries by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skin/store/memory_stream.h"
#include "skin/store/store_format.h"

namespace tessalo::skin {

// Shown when a store has a version the reader does not know.
inline constexpr char kOlderSkinFileText[] =
    "This is Older Skin File\rPlease update to new version !";

// Why the last ReadStore failed.
enum class TStoreError {
  None,
  TooLarge,         // the unpacked length is above the reader's limit
  Truncated,        // header, extension block, names or size table run past the data
  UnknownVersion,   // the only failure that shows kOlderSkinFileText
  TooManyEntries,   // more names than kMaxStoreEntries
  SizesExceedData,  // the entry sizes add up to more than the bytes present
};

class TSkinReader {
 public:
  // Receives the text of a message box; the Win32 layer shows it, tests record it.
  using TMessageHandler = std::function<void(const std::string& text)>;

  // Damaged or hostile stores can declare up to 4 GB; a real one is well under 1 MB.
  static constexpr uint32_t kDefaultMaxUnpackedSize = 64u << 20;

  explicit TSkinReader(uint32_t maxUnpackedSize = kDefaultMaxUnpackedSize)
      : maxUnpackedSize_(maxUnpackedSize) {}

  void SetMessageHandler(TMessageHandler handler) { messageHandler_ = std::move(handler); }

  // Replaces what the reader holds with the store's entries. On failure nothing is kept
  // and LastError() tells why.
  bool ReadStore(std::span<const uint8_t> compressedStore);
  // The same for a store that is already unpacked.
  bool ReadArchive(std::span<const uint8_t> unpacked);

  // Empties buffer, then fills it with the first entry named name (any letter case) and
  // rewinds it. Returns false, leaving buffer empty, when there is none.
  bool GetEntry(std::string_view name, TMemoryStream& buffer) const;
  // Like GetEntry for the first entry whose lowered name contains namePart (compared
  // as given); returns that entry's name.
  std::optional<std::string> FindEntry(std::string_view namePart, TMemoryStream& buffer) const;

  TStoreError LastError() const { return lastError_; }
  const TStoreHeader& Header() const { return header_; }
  size_t EntryCount() const { return names_.size(); }
  // Entry names, lowered, in store order.
  const std::vector<std::string>& Names() const { return names_; }
  std::span<const uint8_t> EntryBytes(size_t index) const;

 private:
  bool Reject(TStoreError error);
  void Clear();
  void CopyEntry(size_t index, TMemoryStream& buffer) const;

  uint32_t maxUnpackedSize_;
  TMessageHandler messageHandler_;
  TStoreError lastError_ = TStoreError::None;
  TStoreHeader header_;
  std::vector<std::string> names_;
  std::array<uint32_t, kMaxStoreEntries> sizes_{};
  std::vector<size_t> offsets_;  // where each entry starts in entries_
  std::vector<uint8_t> entries_;
};

}  // namespace tessalo::skin
