#pragma once
// Writes skin stores: the archive of named entries and its LZHUF-packed form.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "skin/store/store_format.h"

namespace tessalo::skin::packer {

struct TStoreEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The unpacked archive with the entries in the given order. Reserved bytes and the
// version's extension block are zero. Throws std::invalid_argument for an unknown
// version, more than kMaxStoreEntries entries, or a name that is empty or holds a line
// break, and std::length_error when the archive would not fit a 32-bit length.
std::vector<uint8_t> BuildStoreArchive(std::span<const TStoreEntry> entries,
                                       uint32_t version = kNewestStoreVersion);

// The compressed store: what a skin file holds and what TSkinReader::ReadStore takes.
std::vector<uint8_t> PackSkinStore(std::span<const TStoreEntry> entries,
                                   uint32_t version = kNewestStoreVersion);

}  // namespace tessalo::skin::packer
