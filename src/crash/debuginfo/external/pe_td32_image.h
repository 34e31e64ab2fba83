#pragma once
// Finds a module's TD32 debug information: first through the debug directory of its
// loaded image, then in a ".tds" file beside the module.

#include <memory>
#include <span>

#include "crash/debuginfo/external/module_view.h"
#include "crash/debuginfo/external/td32_scanner.h"

namespace tessalo {

class TDbgPeBorTD32Image {
 public:
  explicit TDbgPeBorTD32Image(const TDbgModuleView& module);

  // A scanner exists and its data passed the signature test.
  bool IsTD32DebugPresent() const { return scanner_ != nullptr; }
  bool IsTD32DebugInImage() const { return inImage_; }
  // Null when no TD32 data was found.
  const TDbgTD32InfoScanner* TD32Scanner() const { return scanner_.get(); }

 private:
  std::unique_ptr<TDbgTD32InfoScanner> scanner_;
  bool inImage_ = false;
};

// The data named by the first entry of the debug directory, when that directory
// starts a section; empty when there is none or it lies outside the image.
std::span<const uint8_t> TD32DataInImage(std::span<const uint8_t> image);

}  // namespace tessalo
