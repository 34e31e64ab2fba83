/*
 * Unpacks a compressed store and builds its skin, or returns nothing when the reader rejects the
 * store.
 */
#include "skin/data/skin_loader.h"

#include "skin/store/quick_ini.h"

namespace tessalo::skin {

std::optional<TSkinModel> LoadSkin(std::span<const uint8_t> compressedStore,
                                   const TSkinEnvironment& environment,
                                   TSkinReader::TMessageHandler messageHandler,
                                   TStoreError* error) {
  TSkinReader reader;
  reader.SetMessageHandler(std::move(messageHandler));
  bool read = reader.ReadStore(compressedStore);
  // Written on success too, so the caller always sees this load's result.
  if (error != nullptr) {
    *error = reader.LastError();
  }
  if (!read) {
    return std::nullopt;
  }
  TMemoryStream description;
  // With no .ini entry the stream stays empty, and the skin builds from an empty INI.
  reader.FindEntry(".ini", description);
  TQuickIni ini;
  ini.LoadFromStream(&description);
  return BuildSkin(reader, ini, environment);
}

}  // namespace tessalo::skin
