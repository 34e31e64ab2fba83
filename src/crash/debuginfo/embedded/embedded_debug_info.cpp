/*
 * Indexes the unit records of an inflated debug block once, at construction, and answers address
 * lookups by walking the line program of the unit whose code range holds the address. Each unit
 * record gives a name read through the name reader, a first line, a code start and size relative
 * to the module's code base, and the length of its line program, which the index keeps as an
 * offset into block_ rather than a copy. A lookup adds each entry's line and address steps to a
 * running position, tracks the routine in force from the entries that open routines, and reports
 * the line whose range holds the address, with the count of lines into the routine taken from
 * RoutineFirstLine.
 */
#include "crash/debuginfo/embedded/embedded_debug_info.h"

#include <algorithm>

#include "crash/debuginfo/embedded/embedded_format.h"
#include "crash/debuginfo/embedded/hidden_units.h"
#include "crash/debuginfo/embedded/line_program.h"

namespace tessalo {
namespace {

// A routine as the program declared it: its split name, and the line and absolute address its
// opening entry moved to; an empty startAddress means no routine has been opened yet.
struct TRoutineInForce {
  TRoutineName name;
  int64_t startLine = 0;
  std::optional<uint64_t> startAddress;
};

}  // namespace

TEmbeddedDebugInfo::TEmbeddedDebugInfo(std::vector<uint8_t> debugBlock, uint16_t version,
                                       std::string_view password, bool passwordValid)
    : block_(std::move(debugBlock)), version_(version), names_(version, password, passwordValid) {
  // Runs in the body, after names_ is built, because reading each unit's name needs the name
  // reader.
  IndexUnits();
}

void TEmbeddedDebugInfo::IndexUnits() {
  TByteCursor cursor(block_);
  // Versions 405..499 put a length-prefixed block before the unit count; it is skipped whole, and
  // a length running past the block leaves the index empty.
  if (version_ >= kLeadingBlockVersion && version_ < kSeparateBlocksVersion) {
    std::optional<uint32_t> skipped = cursor.ReadUInt32();
    if (!skipped || !cursor.Skip(*skipped)) {
      return;
    }
  }
  std::optional<uint32_t> count = cursor.ReadUInt32();
  if (!count) {
    return;
  }
  // A record cut short, or a program length beyond the bytes left, stops the index there and keeps
  // the units read before it, so the stored count never causes reads past the block.
  for (uint32_t i = 0; i < *count; ++i) {
    TEmbeddedUnit unit;
    std::optional<std::string> name = names_.ReadDebugName(cursor, TNameKind::Unit);
    // Each field is read only when the one before it succeeded, so the single check on length
    // covers the whole record.
    std::optional<int32_t> firstLine = name ? cursor.ReadInt32() : std::nullopt;
    std::optional<uint32_t> start = firstLine ? cursor.ReadUInt32() : std::nullopt;
    std::optional<uint32_t> size = start ? cursor.ReadUInt32() : std::nullopt;
    std::optional<uint32_t> length = size ? cursor.ReadUInt32() : std::nullopt;
    if (!length || cursor.Remaining() < *length) {
      return;
    }
    unit.name = std::move(*name);
    unit.firstLine = *firstLine;
    unit.start = *start;
    unit.size = *size;
    // The program starts right after the record's fixed fields; only its position is kept, and the
    // cursor then skips it to reach the next record.
    unit.programOffset = cursor.Position();
    unit.programLength = *length;
    cursor.Skip(*length);
    units_.push_back(std::move(unit));
  }
}

std::string TEmbeddedDebugInfo::UnitFileName(const TEmbeddedUnit& unit) const {
  // The extension is added only when the names can be read and the name has no dot: "Main" becomes
  // "Main.cpp", while "Main.pas" stays as it is.
  if (names_.NamesReadable() && unit.name.find('.') == std::string::npos) {
    return unit.name + kEmbeddedUnitExtension;
  }
  return unit.name;
}

std::optional<TEmbeddedLocation> TEmbeddedDebugInfo::EmbeddedLineLookup(
    uint64_t moduleBase, uint64_t address, const TCodeBytes& code, bool showHiddenUnits) const {
  const uint64_t codeBase = moduleBase + kCodeOffsetBase;
  for (const TEmbeddedUnit& unit : units_) {
    const uint64_t first = codeBase + unit.start;
    // The range is inclusive up to first + size - 1, and a size of 0 is skipped first so that this
    // subtraction cannot wrap. Example: module at 0x400000, start 0x200, size 0x10 covers
    // 0x401200..0x40120F.
    if (unit.size == 0 || address < first || address > first + unit.size - 1) {
      continue;
    }
    std::optional<TEmbeddedLocation> location = WalkUnit(unit, moduleBase, address, code);
    // A walk that finds nothing lets a later unit whose range also holds the address be tried.
    if (!location) {
      continue;
    }
    // A hidden unit still matches, but the result carries only the module detail and the address,
    // so none of the reporter's own source is named.
    if (!showHiddenUnits && IsHiddenUnit(location->unitFile)) {
      TEmbeddedLocation hidden;
      hidden.detail = TEmbeddedDetail::Module;
      hidden.address = address;
      return hidden;
    }
    return location;
  }
  return std::nullopt;
}

std::optional<TEmbeddedLocation> TEmbeddedDebugInfo::WalkUnit(const TEmbeddedUnit& unit,
                                                              uint64_t moduleBase, uint64_t address,
                                                              const TCodeBytes& code) const {
  const uint64_t codeBase = moduleBase + kCodeOffsetBase;
  // The cursor sees only this unit's program, so a damaged entry cannot read into the next record.
  TByteCursor cursor(
      std::span<const uint8_t>(block_).subspan(unit.programOffset, unit.programLength));
  // 64-bit state: a damaged program may step far, and must not overflow doing it.
  int64_t line = unit.firstLine;
  uint64_t offset = unit.start;
  // inForce is the routine the reported line belongs to; lastRead is the one opened most recently,
  // which takes over only once the position has moved past its entry.
  TRoutineInForce inForce;
  TRoutineInForce lastRead;
  std::string lastClass;
  bool found = false;

  while (!cursor.AtEnd()) {
    std::optional<TLineEntry> entry = ReadLineEntry(cursor, version_);
    if (!entry) {
      break;
    }
    const int64_t nextLine = line + entry->lineStep;
    const uint64_t nextOffset = offset + entry->addressStep;
    if (entry->opensRoutine) {
      // The routine's name follows its entry; a name that cannot be read ends the walk as if the
      // program were cut there.
      std::optional<std::string> stored = names_.ReadDebugName(cursor, TNameKind::Routine);
      if (!stored) {
        break;
      }
      lastRead.name = SplitRoutineName(*stored, lastClass);
      lastRead.startLine = nextLine;
      lastRead.startAddress = codeBase + nextOffset;
      // Until some routine is in force, the first one opened is taken at once, even though it
      // starts at the new position.
      if (!inForce.startAddress) {
        inForce = lastRead;
      }
    }
    // The match is tested before moving: the current line covers codeBase + offset up to, but not
    // including, the next position. Example: offset 0x20 with an address step of 4 covers codeBase
    // + 0x20..0x23.
    if (address >= codeBase + offset && address < codeBase + nextOffset) {
      found = true;
      break;
    }
    // Once its entry is passed, the routine that entry opened, if any, is in force at the new
    // position.
    inForce = lastRead.startAddress ? lastRead : inForce;
    line = nextLine;
    offset = nextOffset;
    // Address steps are unsigned, so the offset never shrinks, and once it is past the address no
    // later entry can match.
    if (codeBase + offset > address) {
      return std::nullopt;
    }
  }
  // A program that ends or breaks without a match leaves the last position's line, which reaches
  // to the unit's last byte.
  if (!found) {
    // The last position's line runs to the unit's end.
    if (address < codeBase + offset || address > codeBase + unit.start + unit.size - 1) {
      return std::nullopt;
    }
  }

  TEmbeddedLocation location;
  location.detail = TEmbeddedDetail::Line;
  location.address = address;
  location.unitFile = UnitFileName(unit);
  location.ownerType = inForce.name.ownerType;
  location.routineName = inForce.name.routine;
  location.line = static_cast<int32_t>(line);
  if (inForce.startAddress) {
    // RoutineFirstLine may lower the start line by one, judging by the routine's name and the 4
    // bytes at its start; with no code bytes known, At gives an empty span and only the name
    // decides.
    const int64_t firstLine =
        RoutineFirstLine(inForce.name.routine, static_cast<int32_t>(inForce.startLine),
                         code.At(*inForce.startAddress, 4));
    location.linesIntoRoutine = static_cast<int32_t>(std::max<int64_t>(0, line - firstLine));
  }
  return location;
}

}  // namespace tessalo
