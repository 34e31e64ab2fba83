#pragma once
// The shared options block as a named file mapping of the paging file.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "crash/options/shared_block.h"
#include "framework/handles.h"

namespace tessalo {

// The block name of a module of this process.
std::string SharedOptionsBlockNameOf(HMODULE module);

class TSharedOptionsMapping : public TSharedOptionsStore {
 public:
  explicit TSharedOptionsMapping(std::string name) : name_(std::move(name)) {}

  // The first store creates the mapping; this object keeps it open, since a named
  // mapping lives only while someone holds a handle to it.
  bool Store(std::span<const uint8_t> block) override;
  std::vector<uint8_t> Load() override;

  const std::string& Name() const { return name_; }

 private:
  bool EnsureCapacity(size_t size);

  std::string name_;
  UniqueHandle mapping_;
  size_t capacity_ = 0;
};

}  // namespace tessalo
