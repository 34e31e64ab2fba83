#pragma once
// Parser of TD32 debug information: checks the signatures and walks the subsection
// directories into modules, source modules with their line tables, names and symbols.
// Damaged data ends the walk where it becomes unreadable; nothing is raised.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crash/debuginfo/external/td32_symbols.h"

namespace tessalo {

namespace td32_subsection {
inline constexpr uint16_t kModule = 0x120;
inline constexpr uint16_t kAlignSymbols = 0x125;
inline constexpr uint16_t kSourceModule = 0x127;
inline constexpr uint16_t kNames = 0x130;
}  // namespace td32_subsection

struct TDbgModuleSegment {
  uint16_t segment = 0;
  uint16_t flags = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct TDbgModuleInfo {
  uint32_t nameIndex = 0;
  std::vector<TDbgModuleSegment> segments;
};

struct TDbgLineInfo {
  uint32_t lineNo = 0;
  uint32_t offset = 0;
};

struct TDbgCodeRange {
  uint32_t start = 0;
  uint32_t end = 0;  // exclusive
};

struct TDbgSourceModuleInfo {
  uint32_t nameIndex = 0;
  std::vector<TDbgLineInfo> lines;  // in table order
  std::vector<TDbgCodeRange> ranges;
};

// "FB09" or "FB0A" at both ends, the trailing one followed by the offset of the
// leading one from the end.
bool IsTD32DebugInfoValid(std::span<const uint8_t> data);

class TDbgTD32InfoParser {
 public:
  virtual ~TDbgTD32InfoParser() = default;
  TDbgTD32InfoParser(const TDbgTD32InfoParser&) = delete;
  TDbgTD32InfoParser& operator=(const TDbgTD32InfoParser&) = delete;

  // The signature test passed.
  bool ValidData() const { return validData_; }
  // Why the walk stopped early; empty when it did not.
  const std::string& ParseError() const { return parseError_; }

  // Names count from 1; 0 and unknown numbers give an empty name.
  const std::string& Names(uint32_t index) const;
  size_t NameCount() const { return names_.size() - 1; }
  const std::vector<TDbgModuleInfo>& Modules() const { return modules_; }
  const std::vector<TDbgSourceModuleInfo>& SourceModules() const { return sourceModules_; }
  const std::vector<std::unique_ptr<TDbgSymbolInfo>>& Symbols() const { return symbols_; }

 protected:
  // Runs the signature test only; the most derived constructor calls Analyse.
  explicit TDbgTD32InfoParser(std::span<const uint8_t> data);

  // Walks the directories and hands each subsection to its handler. The data is
  // not kept afterwards.
  void Analyse();

  virtual void AnalyseNames(std::span<const uint8_t> subsection);
  virtual void AnalyseAlignSymbols(std::span<const uint8_t> subsection);
  virtual void AnalyseModules(std::span<const uint8_t> subsection);
  virtual void AnalyseSourceModules(std::span<const uint8_t> subsection);

  // Each subsection costs its size and each kept item one unit. Real data never
  // needs twice as many units as it has bytes; damaged data that points many times
  // at the same bytes runs out instead of growing without bound.
  bool Spend(uint64_t units);
  void Fail(std::string error);

 private:
  void AnalyseDirectory(uint32_t directoryOffset, uint32_t& nextDirectory);
  void AnalyseSourceFile(std::span<const uint8_t> subsection, uint32_t fileOffset);

  std::span<const uint8_t> data_;
  bool validData_ = false;
  uint64_t budget_ = 0;
  std::string parseError_;
  std::vector<std::string> names_{std::string()};
  std::vector<TDbgModuleInfo> modules_;
  std::vector<TDbgSourceModuleInfo> sourceModules_;
  std::vector<std::unique_ptr<TDbgSymbolInfo>> symbols_;
};

}  // namespace tessalo
