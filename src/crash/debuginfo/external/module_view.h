#pragma once
// What an external debug source needs to know of a loaded module. The image is read
// while the source opens and not kept afterwards.

#include <cstdint>
#include <filesystem>
#include <span>

namespace tessalo {

struct TDbgModuleView {
  uint64_t base = 0;               // load address, the module handle; 0 for none
  std::span<const uint8_t> image;  // the loaded image from base on (size of image)
  std::filesystem::path fileName;  // the module's file; empty when unknown
};

}  // namespace tessalo
