#pragma once
// From a compressed skin store to a built skin.

#include <cstdint>
#include <optional>
#include <span>

#include "skin/data/skin_builder.h"
#include "skin/store/skin_reader.h"

namespace tessalo::skin {

// Unpacks the store, finds its INI description (the first entry whose name holds ".ini")
// and builds the skin. Nothing when the store is rejected (reader's LastError tells why,
// after its message handler has shown the old-version text where that applies); a store
// without a description builds from an empty one.
std::optional<TSkinModel> LoadSkin(std::span<const uint8_t> compressedStore,
                                   const TSkinEnvironment& environment,
                                   TSkinReader::TMessageHandler messageHandler,
                                   TStoreError* error = nullptr);

}  // namespace tessalo::skin
