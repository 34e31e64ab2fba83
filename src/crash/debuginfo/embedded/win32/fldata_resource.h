#pragma once
// The "FLDATA" resource (raw data) of a loaded module, seen in place: resources of a
// loaded module need no freeing and live as long as the module.

#include <windows.h>

#include <cstdint>
#include <span>

namespace tessalo {

inline constexpr const char* kEmbeddedResourceName = "FLDATA";

// Empty when the module has no such resource.
std::span<const uint8_t> FlDataResourceOf(HMODULE module);

}  // namespace tessalo
