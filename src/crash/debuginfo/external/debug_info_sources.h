#pragma once
// The three external debug sources of a module, each opened from the module's loaded
// image or from a file beside it, and the choice among them.

#include <memory>

#include "crash/debuginfo/external/jdbg_scanner.h"
#include "crash/debuginfo/external/map_scanner.h"
#include "crash/debuginfo/external/module_view.h"
#include "crash/debuginfo/external/pe_td32_image.h"
#include "crash/debuginfo/lookup/dbg_debug_info_source.h"

namespace tessalo {

// Base of the three: keeps what OpenSource reads from. The image is let go once the
// source is open.
class TDbgExternalSource : public TDbgDebugInfoSource {
 protected:
  explicit TDbgExternalSource(const TDbgModuleView& module)
      : TDbgDebugInfoSource(module.base), module_(module) {}
  const TDbgModuleView& ModuleView() const { return module_; }
  void ForgetImage() { module_.image = {}; }

  // Constructs a source and opens it, as the description's virtual constructor does.
  template <typename Source>
  static std::unique_ptr<Source> CreateOpened(Source* source) {
    std::unique_ptr<Source> opened(source);
    opened->OpenSource();
    opened->ForgetImage();
    return opened;
  }

 private:
  TDbgModuleView module_;
};

// The map file beside the module (its name with ".map"); usable when that file exists.
class TDbgDebugInfoMap : public TDbgExternalSource {
 public:
  static std::unique_ptr<TDbgDebugInfoMap> Create(const TDbgModuleView& module);
  bool OpenSource() override;
  bool IsUsable() const override { return scanner_ != nullptr; }
  const TDbgMapScanner* MapScanner() const { return scanner_.get(); }

 protected:
  using TDbgExternalSource::TDbgExternalSource;
  const TDbgScanner* Scanner() const override { return scanner_.get(); }

 private:
  std::unique_ptr<TDbgMapScanner> scanner_;
};

// TD32 data in the loaded image or in a ".tds" file; usable when its signatures pass.
class TDbgDebugInfoTD32 : public TDbgExternalSource {
 public:
  static std::unique_ptr<TDbgDebugInfoTD32> Create(const TDbgModuleView& module);
  bool OpenSource() override;
  bool IsUsable() const override;
  const TDbgPeBorTD32Image* Image() const { return image_.get(); }

 protected:
  using TDbgExternalSource::TDbgExternalSource;
  const TDbgScanner* Scanner() const override;

 private:
  std::unique_ptr<TDbgPeBorTD32Image> image_;
};

// A JDBG block in the "JCLDEBUG" section of the loaded image or in a ".jdbg" file;
// usable when its header and checksum pass.
class TDbgDebugInfoJedy : public TDbgExternalSource {
 public:
  static std::unique_ptr<TDbgDebugInfoJedy> Create(const TDbgModuleView& module);
  bool OpenSource() override;
  bool IsUsable() const override { return scanner_ != nullptr && scanner_->ValidFormat(); }
  const TDbgBinDebugScanner* BinScanner() const { return scanner_.get(); }

 protected:
  using TDbgExternalSource::TDbgExternalSource;
  const TDbgScanner* Scanner() const override { return IsUsable() ? scanner_.get() : nullptr; }

 private:
  std::unique_ptr<TDbgBinDebugScanner> scanner_;
};

// The first usable source in the order map, TD32, JDBG; null when none is.
std::unique_ptr<TDbgDebugInfoSource> CreateExternalDebugSource(const TDbgModuleView& module);

}  // namespace tessalo
