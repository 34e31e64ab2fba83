/*
 * Finds the module's FLDATA resource of type 10 and returns its locked bytes with their size, or
 * an empty span when any step fails.
 */
#include "crash/debuginfo/embedded/win32/fldata_resource.h"

namespace tessalo {

std::span<const uint8_t> FlDataResourceOf(HMODULE module) {
  HRSRC info = FindResourceA(module, kEmbeddedResourceName, MAKEINTRESOURCEA(10));
  if (info == nullptr) {
    return {};
  }
  const DWORD size = SizeofResource(module, info);
  HGLOBAL loaded = LoadResource(module, info);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    return {};
  }
  // No copy is made; the span points into the module's resource data.
  return {static_cast<const uint8_t*>(bytes), size};
}

}  // namespace tessalo
