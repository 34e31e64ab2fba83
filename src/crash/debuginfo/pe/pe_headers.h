#pragma once
// The few fields of a PE image (PE32 or PE32+) that the debug sources and the export
// list need, read from
// the image as it lies loaded in memory, where a relative address is an offset into it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessalo::dbg {

struct TPeSection {
  std::string name;  // up to 8 characters
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t sizeOfRawData = 0;
};

struct TPeHeaders {
  bool plus = false;  // PE32+: 64-bit code
  uint32_t exportDirectoryAddress = 0;
  uint32_t exportDirectorySize = 0;
  uint32_t debugDirectoryAddress = 0;
  uint32_t debugDirectorySize = 0;
  uint32_t exceptionDirectoryAddress = 0;  // the function table of PE32+ images
  uint32_t exceptionDirectorySize = 0;
  std::vector<TPeSection> sections;
};

// None when the bytes are not a PE image or its headers are cut short.
std::optional<TPeHeaders> ReadPeHeaders(std::span<const uint8_t> image);

const TPeSection* FindSection(const TPeHeaders& headers, std::string_view name);

}  // namespace tessalo::dbg
