#pragma once
// A module's image as the loader mapped it, read through its own headers.

#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessalo {

// The image from its base up to its size of image, but never beyond the readable
// committed memory of its allocation; empty when the headers are damaged.
std::span<const uint8_t> LoadedImageOf(HMODULE module);

// Bytes from base on that are committed, readable and of the allocation at base.
size_t MappedImageSize(const void* base);

// The module's file; empty when the module is no longer loaded.
std::filesystem::path ModuleFileName(HMODULE module);

// A path as UTF-8 text and back.
std::string PathText(const std::filesystem::path& path);
std::filesystem::path TextPath(std::string_view text);

// Whether the image's file header marks it as a library.
bool IsLibraryImage(std::span<const uint8_t> image);

// Whether the loader has bound the image's imports, so its code may be called: an image
// mapped without resolving them still holds the name table's entries in its address table.
bool ImportsResolved(std::span<const uint8_t> image);

}  // namespace tessalo
