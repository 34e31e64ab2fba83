#pragma once
// Builders of map text, TD32 data, JDBG blocks and loaded PE images for the tests, the
// fuzzers and the benchmark. They write the formats from their layout, independently
// of the readers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessalo::test {

// ---- TD32 ----

struct Td32Module {
  std::string name;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct Td32SourceFile {
  std::string name;
  uint32_t start = 0;
  uint32_t end = 0;                                  // exclusive
  std::vector<std::pair<uint32_t, uint16_t>> lines;  // (code offset, line) in table order
};

struct Td32Proc {
  std::string name;
  uint32_t offset = 0;
  uint32_t size = 0;
  bool global = true;
};

struct Td32Layout {
  std::vector<Td32Module> modules;
  std::vector<Td32SourceFile> sources;
  std::vector<Td32Proc> procs;
  uint16_t entrySize = 12;
  bool directoryPointsToItself = false;
  // Replaces the trailer's offset of the leading signature when not 0.
  uint32_t trailerOffset = 0;
};

std::vector<uint8_t> BuildTd32(const Td32Layout& layout);

// ---- JDBG ----

struct JdbgNamedEntry {
  uint32_t offset = 0;
  std::string name;
};

struct JdbgRoutine {
  uint32_t offset = 0;
  std::string firstName;
  std::string secondName;  // empty: none
};

struct JdbgLine {
  uint32_t offset = 0;
  int32_t line = 0;
};

struct JdbgLayout {
  std::vector<JdbgNamedEntry> units;
  std::vector<JdbgNamedEntry> sources;
  std::vector<JdbgRoutine> routines;
  std::vector<JdbgLine> lines;
  bool withChecksum = true;
};

std::vector<uint8_t> BuildJdbg(const JdbgLayout& layout);
// A name in the block's encoding: packed, "@" plus packed, or the XOR form.
std::vector<uint8_t> EncodeJdbgName(std::string_view name);
// Packs 6-bit characters only, four in three bytes, ended by a 0 character.
std::vector<uint8_t> PackJdbgCharacters(std::string_view name);
// Writes the checksum that matches the block's present bytes.
void StampJdbgChecksum(std::vector<uint8_t>& block);

// ---- PE image as loaded ----

struct PeLayout {
  bool pe32Plus = true;
  std::vector<uint8_t> td32;  // placed behind a debug directory when not empty
  std::vector<uint8_t> jdbg;  // a "JCLDEBUG" section when not empty
  bool debugDirectoryStartsSection = true;
};

std::vector<uint8_t> BuildLoadedImage(const PeLayout& layout);

// ---- One program in all three formats ----

struct FixtureRoutine {
  std::string className;  // may be empty
  std::string name;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct FixtureUnit {
  std::string name;
  std::string fileName;
  uint32_t start = 0;
  uint32_t size = 0;
  std::vector<FixtureRoutine> routines;
  std::vector<std::pair<uint32_t, int32_t>> lines;  // (code offset, line), rising offsets
};

struct FixtureProgram {
  std::vector<FixtureUnit> units;
};

// Units laid out one after the other from offset 0; every routine has its lines at
// every 8th byte and every second routine a class.
FixtureProgram MakeProgram(int unitCount, int routinesPerUnit, int linesPerRoutine);

std::string MapTextOf(const FixtureProgram& program);
Td32Layout Td32LayoutOf(const FixtureProgram& program);
JdbgLayout JdbgLayoutOf(const FixtureProgram& program);

}  // namespace tessalo::test
