/*
 * Lists the 64-bit code around an exception address. It reads up to 70 bytes on each side and
 * finds the first byte from which instruction stepping lands exactly on the exception. From there
 * it keeps at most ten instructions before the exception and ten after, stopping early after the
 * exception at a first byte in 0xC2..0xCB. It disassembles with callbacks that name call and jump
 * targets through the location lookup and preview text that immediates point to. It inserts a
 * comment block wherever the procedure or source line changes, keeps only the blocks from the last
 * procedure change at or before the exception, and aligns the trailing comments into one column.
 */
#include "crash/report/assembler_listing.h"

#include <algorithm>

#include "crash/disasm/disasm.h"
#include "crash/hooking/instruction_length.h"
#include "crash/report/report_formats.h"

namespace tessalo {
namespace {

constexpr uint64_t kReach = 70;  // bytes before and after the exception address
constexpr int kInstructionsAround = 10;
constexpr size_t kPreviewLength = 32;

// Passed to the disassembler callbacks through its user value, so they can read memory and look up
// locations.
struct TListingContext {
  TStackMemory* memory;
  const TLocateCode* locate;
};

// Only the last extension goes: "Vcl.Forms.pas" gives "Vcl.Forms".
std::string UnitWithoutExtension(const std::string& unit) {
  const size_t dot = unit.rfind('.');
  return dot == std::string::npos ? unit : unit.substr(0, dot);
}

// Unit, class and routine joined by ".", empty parts left out.
std::string ProcedureText(const CodeLocation& location) {
  std::string text;
  for (const std::string& part :
       {UnitWithoutExtension(location.unitFile), location.ownerType, location.routineName}) {
    if (!part.empty()) {
      text += text.empty() ? part : "." + part;
    }
  }
  return text;
}

// Leaves the disassembler's own text in place when the target lies in no named routine.
void NameTarget(void* user, uint64_t, uint64_t target, std::string& text) {
  const auto* context = static_cast<const TListingContext*>(user);
  const std::string name = RoutineReference((*context->locate)(target));
  if (!name.empty()) {
    text = name;
  }
}

// Forwards with a source address of 0, which NameTarget ignores.
void NameAddress(void* user, uint64_t value, std::string& text) {
  NameTarget(user, 0, value, text);
}

// Immediates of 4 bytes (and the 8-byte ones of "mov r64, imm64") that point to readable
// memory get a preview of the text there; 8-byte ones that point into a routine its name.
void PreviewString(void* user, int size, uint64_t value, std::string& text, int) {
  // Other immediate sizes get no preview.
  if (size != 4 && size != 8) {
    return;
  }
  auto* context = static_cast<TListingContext*>(user);
  // A 64-bit pointer loaded whole ("mov r64, imm64") is named like a call target.
  if (size == 8) {
    const std::string name = RoutineReference((*context->locate)(value));
    if (!name.empty()) {
      text = name;
      return;
    }
  }
  uint8_t bytes[kPreviewLength] = {};
  // Reads only as many bytes as are readable, so a pointer near the end of a region still gets a
  // shorter preview.
  const size_t readable = context->memory->ReadableBytes(value, kPreviewLength);
  if (readable == 0 || !context->memory->Read(value, bytes, readable)) {
    return;
  }
  std::string preview;
  bool ended = false;
  for (size_t i = 0; i < readable; ++i) {
    if (bytes[i] == 0) {
      ended = true;
      break;
    }
    // Control bytes show as "." and bytes from 128 up are copied unchanged; "..." marks a preview
    // that reached no zero byte within the bytes read.
    preview += bytes[i] < 32 ? '.' : static_cast<char>(bytes[i]);
  }
  text += "  ; '" + preview + "'" + (ended ? "" : "...");
}

struct TInstruction {
  uint64_t address;
  std::string text;
  uint8_t firstByte;
};

// The first byte from which stepping instruction by instruction lands exactly on the
// exception address, with the number of instructions before it.
size_t SynchronisedStart(const std::vector<uint8_t>& code, size_t exceptionOffset,
                         int& instructionsBefore) {
  // Tries each start from the lowest address. Undecodable bytes still advance by their length but
  // are not counted. If stepping from 0 goes 0, 3, 8 past an exception at 7, start 1 is tried
  // next. Starting at the exception itself always lands, with 0 before.
  for (size_t start = 0; start <= exceptionOffset; ++start) {
    size_t at = start;
    int count = 0;
    while (at < exceptionOffset) {
      const auto length =
          hooking::InstructionLength(std::span(code).subspan(at), hooking::TCodeMode::Bits64);
      count += length.decoded ? 1 : 0;
      at += length.length;
    }
    if (at == exceptionOffset) {
      instructionsBefore = count;
      return start;
    }
  }
  instructionsBefore = 0;
  return exceptionOffset;
}

// Drops the first instructions so that at most ten stand before the exception address.
size_t SkipToTenBefore(const std::vector<uint8_t>& code, size_t start, int instructionsBefore) {
  // With 14 instructions before, 4 decoded ones are stepped over.
  for (int skip = instructionsBefore - kInstructionsAround; skip > 0;) {
    const auto length =
        hooking::InstructionLength(std::span(code).subspan(start), hooking::TCodeMode::Bits64);
    skip -= length.decoded ? 1 : 0;
    start += length.length;
  }
  return start;
}

// Puts the comments of all lines (from the first ";" that does not start the line) in
// one column, two after the longest instruction part.
void AlignComments(std::vector<std::string>& lines) {
  size_t column = 0;
  const auto commentAt = [](const std::string& line) {
    // Searched from index 1, so a comment at the very start of a line is not taken.
    const size_t at = line.find("  ;", 1);
    return at == std::string::npos || line.starts_with(";") ? std::string::npos : at;
  };
  for (const std::string& line : lines) {
    if (!line.starts_with(";")) {
      const size_t at = commentAt(line);
      // Lines without a comment still push the column out to their full length.
      column = std::max(column, at == std::string::npos ? line.size() : at);
    }
  }
  for (std::string& line : lines) {
    const size_t at = commentAt(line);
    if (at != std::string::npos) {
      // The two spaces before ";" are replaced by padding. For "A  ; x" with column 5, at is 1 and
      // the padding is 6, so ";" lands at column 7, that is column + 2.
      line = line.substr(0, at) + std::string(column + 2 - at, ' ') + line.substr(at + 2);
    }
  }
}

}  // namespace

std::string RoutineReference(const CodeLocation& location) {
  // Locations coarser than a routine, or with no routine name, give nothing.
  if (location.detail < TLocationDetail::Routine || location.routineName.empty()) {
    return {};
  }
  std::string text = ProcedureText(location);
  // The line is added only when the routine offset is above 1.
  if (location.linesIntoRoutine > 1) {
    text += " (Line=" + std::to_string(location.line) + ")";
  }
  return text;
}

std::vector<std::string> AssemblerListing(uint64_t exceptionAddress, TStackMemory& memory,
                                          const TLocateCode& locate) {
  // Clamped at 0 so that an address below 70 does not wrap.
  uint64_t first = exceptionAddress >= kReach ? exceptionAddress - kReach : 0;
  // Skips unreadable bytes forward, so the listing starts at the first readable byte before the
  // exception.
  while (first < exceptionAddress && memory.ReadableBytes(first, 1) == 0) {
    ++first;
  }
  // Asks for everything from `first` through 70 bytes past the exception, so for an exception at
  // 0x1000 it asks for 141 bytes starting at 0xFBA.
  const size_t span = memory.ReadableBytes(first, exceptionAddress - first + kReach + 1);
  // The readable run must include the exception byte itself.
  if (span <= exceptionAddress - first) {
    return {};
  }
  std::vector<uint8_t> code(span);
  if (!memory.Read(first, code.data(), code.size())) {
    return {};
  }
  const size_t exceptionOffset = exceptionAddress - first;
  int before = 0;
  size_t at = SynchronisedStart(code, exceptionOffset, before);
  at = SkipToTenBefore(code, at, before);

  TListingContext context{&memory, &locate};
  TDisAsm disAsm;
  disAsm.mode = TDisAsmMode::k64;
  disAsm.onCallTarget = NameTarget;
  disAsm.onJumpTarget = NameTarget;
  disAsm.onAddressValue = NameAddress;
  disAsm.onImmediate = PreviewString;
  disAsm.userValue = &context;

  std::vector<std::string> lines;
  std::string lastProcedure;
  std::string lastLine;
  bool anyLocation = false;
  // Set only for procedure changes at or before the exception, so earlier blocks and their
  // instructions are cut at the end.
  size_t keepFrom = 0;  // the comment block of the last procedure change up to the exception
  int after = 0;
  while (at < code.size()) {
    const uint64_t address = first + at;
    const CodeLocation location = locate(address);
    if (location.detail >= TLocationDetail::Routine) {
      const std::string procedure = ProcedureText(location) + " ";
      const std::string lineText = "Line=" + std::to_string(location.line) +
                                   " - Offset=" + std::to_string(location.linesIntoRoutine);
      // The first located instruction always counts as a change, so the listing opens with a full
      // header.
      const bool procedureChanged = !anyLocation || procedure != lastProcedure;
      if (procedureChanged || lineText != lastLine) {
        if (procedureChanged && address <= exceptionAddress) {
          keepFrom = lines.size();
        }
        std::string comment = procedureChanged ? procedure + "(" + lineText + ")" : lineText;
        if (!lines.empty()) {
          // A lone ";" separates blocks; the one in front of the kept first block is removed after
          // the cut.
          lines.push_back(";");
        }
        lines.push_back("; " + comment);
        lines.push_back("; " + std::string(comment.size(), '-'));
      }
      anyLocation = true;
      lastProcedure = procedure;
      lastLine = lineText;
    }
    const auto length =
        hooking::InstructionLength(std::span(code).subspan(at), hooking::TCodeMode::Bits64);
    const TDisAsmLine instruction = Disassemble(disAsm, address, std::span(code).subspan(at));
    std::string line = HexText(address, 16) + "  " + instruction.text;
    if (address == exceptionAddress) {
      // Joins an existing comment from the disassembler rather than starting a second one.
      line += line.find("  ; ") == std::string::npos ? "  ; <-- EXCEPTION" : " <-- EXCEPTION";
    }
    lines.push_back(std::move(line));
    const uint8_t opcode = code[at];
    // Falls back to the disassembler's length, at least 1, so an undecodable byte never stalls the
    // loop.
    at += length.decoded ? length.length : std::max(instruction.length, 1);
    // The exception instruction itself is not counted among the ten after it.
    if (address > exceptionAddress) {
      ++after;
      if (after >= kInstructionsAround || (opcode >= 0xC2 && opcode <= 0xCB)) {
        break;
      }
    }
  }
  // Drops everything before the header block of the procedure the exception lies in; with no
  // located procedure at or before it, keepFrom stays 0 and nothing is dropped.
  lines.erase(lines.begin(), lines.begin() + keepFrom);
  if (!lines.empty() && lines.front() == ";") {
    lines.erase(lines.begin());
  }
  // Aligned only after the cut, so dropped lines do not widen the column.
  AlignComments(lines);
  return lines;
}

}  // namespace tessalo
