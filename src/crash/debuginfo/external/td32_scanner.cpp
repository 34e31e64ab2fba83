/*
 * Answers location questions for a code offset by scanning the parsed tables linearly in parse
 * order. The scan finds the module, source module, routine and line entry that hold the offset.
 * The constructor runs the parse, then collects the routine symbols once so that lookups skip
 * other symbol kinds. Routine names are shortened with the unit name found for the same offset.
 */
#include "crash/debuginfo/external/td32_scanner.h"

#include <algorithm>
#include <cctype>

namespace tessalo {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

std::string TD32DisplayName(std::string_view name, std::string_view unitName) {
  if (!name.starts_with('@')) {
    return std::string(name);
  }
  // Only names starting with '@' are changed. The text is cut at '$', and an '@' just before it
  // goes too, so "Unit@Create@$x" leaves "Unit@Create".
  name.remove_prefix(1);
  size_t dollar = name.find('$');
  if (dollar != std::string_view::npos) {
    name = name.substr(0, dollar);
    if (name.ends_with('@')) {
      name.remove_suffix(1);
    }
  }
  std::string display(name);
  std::replace(display.begin(), display.end(), '@', '.');
  // A doubled '@' becomes ".." and is then turned into ".@": "A@@B" becomes "A..B", then "A.@B".
  // The search resumes two characters on, so each pair is handled once.
  for (size_t at = display.find(".."); at != std::string::npos; at = display.find("..", at + 2)) {
    display[at + 1] = '@';
  }
  std::string unitPrefix = std::string(unitName) + ".";
  // The unit name and its dot are matched case-insensitively. An empty unit name removes nothing.
  if (!unitName.empty() && StartsWithNoCase(display, unitPrefix)) {
    display.erase(0, unitPrefix.size());
  }
  return display;
}

TDbgTD32InfoScanner::TDbgTD32InfoScanner(std::span<const uint8_t> data) : TDbgTD32InfoParser(data) {
  Analyse();
  for (const auto& symbol : Symbols()) {
    // The static_cast relies on these two codes being set only by the local and global proc
    // constructors. The pointers refer to records owned by symbols_, which is not changed after
    // the parse.
    if (symbol->symbolType == td32_symbol::kLocalProc ||
        symbol->symbolType == td32_symbol::kGlobalProc) {
      routines_.push_back(static_cast<const TDbgProcSymbolInfo*>(symbol.get()));
    }
  }
}

const TDbgModuleInfo* TDbgTD32InfoScanner::ModuleAt(uint32_t offset) const {
  // A segment's end counts as inside it, yet the first byte of the next module is that
  // module's: a segment that holds the offset strictly goes first.
  const TDbgModuleInfo* atEnd = nullptr;
  for (const TDbgModuleInfo& module : Modules()) {
    for (const TDbgModuleSegment& segment : module.segments) {
      // Subtracting rather than adding offset and size avoids 32-bit overflow. A segment at 0x1000
      // of size 0x200 strictly holds 0x11FF, while 0x1200 only counts as its end.
      if (segment.offset <= offset && offset - segment.offset < segment.size) {
        return &module;
      }
      if (atEnd == nullptr && segment.offset <= offset && offset - segment.offset == segment.size) {
        atEnd = &module;
      }
    }
  }
  return atEnd;
}

const TDbgSourceModuleInfo* TDbgTD32InfoScanner::SourceModuleAt(uint32_t offset) const {
  for (const TDbgSourceModuleInfo& source : SourceModules()) {
    for (const TDbgCodeRange& range : source.ranges) {
      if (range.start <= offset && offset < range.end) {
        return &source;
      }
    }
  }
  return nullptr;
}

const TDbgProcSymbolInfo* TDbgTD32InfoScanner::RoutineAt(uint32_t offset) const {
  for (const TDbgProcSymbolInfo* routine : routines_) {
    if (routine->offset <= offset && offset - routine->offset < routine->size) {
      return routine;
    }
  }
  return nullptr;
}

std::string TDbgTD32InfoScanner::UnitNameAt(uint32_t offset) const {
  const TDbgModuleInfo* module = ModuleAt(offset);
  return module == nullptr ? std::string() : Names(module->nameIndex);
}

std::string TDbgTD32InfoScanner::RoutineNameAt(uint32_t offset, uint32_t& distance) const {
  distance = 0;
  const TDbgProcSymbolInfo* routine = RoutineAt(offset);
  if (routine == nullptr) {
    return {};
  }
  distance = offset - routine->offset;
  return TD32DisplayName(Names(routine->nameIndex), UnitNameAt(offset));
}

int32_t TDbgTD32InfoScanner::LineAt(uint32_t offset) const {
  const TDbgLineInfo* line = LineInfoAt(offset);
  return line == nullptr ? 0 : static_cast<int32_t>(line->lineNo);
}

const TDbgLineInfo* TDbgTD32InfoScanner::LineInfoAt(uint32_t offset) const {
  const TDbgSourceModuleInfo* source = SourceModuleAt(offset);
  if (source == nullptr) {
    return nullptr;
  }
  const std::vector<TDbgLineInfo>& lines = source->lines;
  for (size_t index = 0; index < lines.size(); ++index) {
    const TDbgLineInfo* found = nullptr;
    // An exact entry wins; otherwise the answer is the entry before the first larger offset. With
    // entries at 0x10 and 0x18, offset 0x14 gives the first entry and 0x20 gives nothing. The
    // table is read in stored order.
    if (lines[index].offset == offset) {
      found = &lines[index];
    } else if (index > 0 && lines[index - 1].offset < offset && offset < lines[index].offset) {
      found = &lines[index - 1];
    }
    if (found != nullptr) {
      return found;
    }
  }
  return nullptr;
}

std::string TDbgTD32InfoScanner::SourceNameAt(uint32_t offset) const {
  const TDbgSourceModuleInfo* source = SourceModuleAt(offset);
  return source == nullptr ? std::string() : Names(source->nameIndex);
}

}  // namespace tessalo
