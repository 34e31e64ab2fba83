#pragma once
// The description of one code address: how much is known about it and what.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

struct TFaultModuleInfo;

// How much a CodeLocation knows, from nothing to the source line.
enum class TLocationDetail : uint8_t { None = 0, Module = 1, Routine = 2, Unit = 3, Line = 4 };

struct CodeLocation {
  TLocationDetail detail = TLocationDetail::None;
  TFaultModuleInfo* module = nullptr;
  uint32_t threadId = 0;
  // The two flag bytes belong to the crash capture: the thread's current stack (1) or its
  // creation stack (0), and whether this is the walk's start address.
  uint8_t running = 0;
  uint8_t isStart = 0;
  uint64_t address = 0;
  std::string unitFile;     // unit file name with its source extension
  std::string ownerType;    // class of the routine, may be empty
  std::string routineName;  // never starts with "@"
  int32_t line = 0;         // 0 when unknown
  int32_t linesIntoRoutine = 0;
};

// The extension given to unit names that come without one (exported and map names).
inline constexpr char kUnitSourceExtension[] = ".cpp";

// Texts of a CodeLocation hold at most this many characters.
inline constexpr size_t kMaxLocationText = 255;

// Stores text cut to kMaxLocationText characters.
void SetLocationText(std::string& field, std::string_view text);

// A routine name never starts with "@": the first character becomes "_".
void ReplaceLeadingAt(std::string& routineName);

}  // namespace tessalo
