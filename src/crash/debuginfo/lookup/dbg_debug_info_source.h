#pragma once
// An external debug source of a module (a map file, TD32 data, a JDBG block) and the
// questions its scanner answers about a code offset.

#include <cstdint>
#include <string>

namespace tessalo {

class TDbgDebugInfoSource;

// One external source's answer about an address.
struct TDbgLocationInfo {
  uint64_t address = 0;
  std::string unitText;     // unit (segment) name as the source knows it
  std::string routineText;  // routine, possibly with unit and class in front, joined by "."
  int32_t linesIntoRoutine = 0;
  int32_t line = 0;
  std::string sourceFile;  // may be empty
  const TDbgDebugInfoSource* source = nullptr;
};

// What every scanner knows about a code offset (module base + 0x1000 + offset).
class TDbgScanner {
 public:
  virtual ~TDbgScanner() = default;
  virtual std::string UnitNameAt(uint32_t offset) const = 0;
  // Also gives the distance of the offset from the routine's start.
  virtual std::string RoutineNameAt(uint32_t offset, uint32_t& distance) const = 0;
  virtual int32_t LineAt(uint32_t offset) const = 0;
  virtual std::string SourceNameAt(uint32_t offset) const = 0;
};

class TDbgDebugInfoSource {
 public:
  explicit TDbgDebugInfoSource(uint64_t moduleBase) : moduleBase_(moduleBase) {}
  virtual ~TDbgDebugInfoSource() = default;
  TDbgDebugInfoSource(const TDbgDebugInfoSource&) = delete;
  TDbgDebugInfoSource& operator=(const TDbgDebugInfoSource&) = delete;

  // Finds and loads the debug information; called once, right after construction.
  virtual bool OpenSource() = 0;
  virtual bool IsUsable() const = 0;
  virtual bool Locate(uint64_t address, TDbgLocationInfo& info) const;

  uint64_t ModuleBase() const { return moduleBase_; }
  // The offset inside the module's code, which starts 0x1000 bytes above its base.
  uint32_t CodeOffsetOf(uint64_t address) const {
    return static_cast<uint32_t>(address - moduleBase_ - kCodeStart);
  }

  static constexpr uint64_t kCodeStart = 0x1000;

 protected:
  // The scanner that answers Locate; none until OpenSource succeeded.
  virtual const TDbgScanner* Scanner() const = 0;

 private:
  uint64_t moduleBase_;
};

}  // namespace tessalo
