/*
 * Walks a code section instruction by instruction with InstructionLength and reports each place
 * where its boundaries differ from those of an objdump listing. CompareBoundaries keeps one
 * running position. Each listed instruction is either checked against the decoder's length at that
 * position or, when objdump marks it undecodable, stepped over by objdump's length. After a
 * disagreement the position jumps to objdump's address, so the walk recovers and goes on.
 * ReadBinaryFile loads the raw section bytes that the comparison runs over.
 */
#include "boundary_comparison.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "crash/hooking/instruction_length.h"

namespace tessalo::hooking {
namespace {

// Formats an address in lowercase hex with no prefix or padding, for messages; 24 chars hold the
// 16 digits of any 64-bit value.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

TBoundaryComparison CompareBoundaries(std::span<const uint8_t> section, uint64_t sectionAddress,
                                      const TObjdumpListing& listing, TCodeMode mode) {
  TBoundaryComparison result;
  const uint64_t sectionEnd = sectionAddress + section.size();
  uint64_t position = sectionAddress;
  // Set once a lone REX byte has been decoded together with the instruction after it; while set,
  // listed entries that end at or before the position are skipped, because the decoder has already
  // covered their bytes.
  bool absorbed = false;
  for (const TListedInstruction& listed : listing.instructions) {
    if (absorbed && listed.address + listed.length <= position) {
      continue;  // inside an instruction that took a lone REX byte as its prefix
    }
    absorbed = false;
    // An entry beyond the bytes cannot be decoded; it is reported and skipped without moving the
    // position.
    if (listed.address < sectionAddress || listed.address + listed.length > sectionEnd) {
      result.mismatches.push_back("objdump lists " + Hex(listed.address) + " outside the section");
      continue;
    }
    // The decoder's previous length led to a place where objdump shows no boundary; report it and
    // continue from objdump's address.
    if (position != listed.address) {
      result.mismatches.push_back("decoder reached " + Hex(position) +
                                  ", objdump has a boundary at " + Hex(listed.address) + ": " +
                                  listed.text);
      position = listed.address;
    }
    // The decoder sees bytes only up to the next symbol start after the position, or up to the
    // section end, so bytes of the following routine cannot complete a cut-off instruction.
    // Example: symbols at 0x1000 and 0x1010 with the position at 0x100c give a limit of 0x1010 and
    // a 4-byte span.
    auto nextSymbol =
        std::upper_bound(listing.symbolStarts.begin(), listing.symbolStarts.end(), position);
    const uint64_t limit =
        nextSymbol == listing.symbolStarts.end() ? sectionEnd : std::min(*nextSymbol, sectionEnd);
    const auto decoded =
        InstructionLength(section.subspan(position - sectionAddress, limit - position), mode);
    ++result.instructionsCompared;
    // The position jumps past the whole merged instruction, and the skip at the loop top drops the
    // listed pieces inside it; a later entry that starts inside it but ends beyond it is not
    // skipped and fails the position check.
    if (listed.loneRex && decoded.decoded && decoded.length > listed.length) {
      // objdump cuts a REX byte that is followed by another prefix off the instruction;
      // the processor runs them as one. It must still end on objdump's next boundary.
      position += decoded.length;
      absorbed = true;
      continue;
    }
    // Covers '(bad)', '.byte' and a lone REX that the decoder did not merge; objdump's length is
    // followed, and only a successful decode there counts as a disagreement.
    if (listed.undecodable) {
      if (decoded.decoded) {
        result.mismatches.push_back("decoder finds " + std::to_string(decoded.length) +
                                    " bytes at " + Hex(position) + " where objdump has " +
                                    listed.text);
      }
      position += listed.length;
      continue;
    }
    // A failed decode still advances by decoded.length, which the decoder tests expect to be 1 for
    // undefined bytes; the next listed address then resynchronizes the walk.
    if (!decoded.decoded || decoded.length != listed.length) {
      result.mismatches.push_back(
          "at " + Hex(position) + " decoder " +
          (decoded.decoded ? "finds " + std::to_string(decoded.length) + " bytes" : "fails") +
          ", objdump: " + listed.text);
    }
    position += decoded.length;
  }
  // Catches a last instruction that runs past the section end, or a listing that stops before it.
  if (position != sectionEnd) {
    result.mismatches.push_back("walk ends at " + Hex(position) + ", section at " +
                                Hex(sectionEnd));
  }
  return result;
}

// Reads the whole file as raw bytes; an unopenable file throws, so the caller fails instead of
// getting an empty section.
std::vector<uint8_t> ReadBinaryFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot open " + path);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tessalo::hooking
