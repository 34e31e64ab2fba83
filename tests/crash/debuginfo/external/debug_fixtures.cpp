/*
 * Writes the byte formats that the debug-info readers parse, starting from plain layouts: TD32
 * data with a subsection directory and a trailer, JDBG blocks with delta-packed tables, a shared
 * name area and a checksum, map text, and a PE image laid out as loaded. MakeProgram builds one
 * synthetic program, and the ...Of functions turn it into each format's layout, so tests can ask
 * every reader about the same address. Small helper classes number or place names while the other
 * parts are being written. Each builder therefore writes its name table only after every name has
 * been handed out.
 */
#include "debug_fixtures.h"

#include <cstdarg>
#include <cstdio>
#include <map>

namespace tessalo::test {
namespace {

// Appends little-endian, low byte first; PutU32 does the same for four bytes.
void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// Overwrites a field whose value is known only after later data has been written; the vector must
// already reach at + 1 (at + 3 for SetU32).
void SetU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int index = 0; index < 4; ++index) {
    bytes[at + index] = static_cast<uint8_t>(value >> (8 * index));
  }
}

// Reads four little-endian bytes; the top byte goes through uint32_t so that shifting it by 24
// cannot overflow a signed int.
uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

void PutText(std::vector<uint8_t>& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// ---- TD32 ----

class Td32Names {
 public:
  // Numbers start at 1 and follow first-seen order; a repeated name gets its earlier number and is
  // not stored again, so A, B, A gives 1, 2, 1.
  uint32_t Number(const std::string& name) {
    auto [it, added] = numbers_.emplace(name, static_cast<uint32_t>(order_.size() + 1));
    if (added) {
      order_.push_back(name);
    }
    return it->second;
  }
  // Writes a 32-bit count, then each name in number order as a length byte, its characters and a
  // zero byte, so position i holds number i + 1.
  std::vector<uint8_t> Subsection() const {
    std::vector<uint8_t> bytes;
    PutU32(bytes, static_cast<uint32_t>(order_.size()));
    for (const std::string& name : order_) {
      bytes.push_back(static_cast<uint8_t>(name.size()));
      PutText(bytes, name);
      bytes.push_back(0);
    }
    return bytes;
  }

 private:
  std::map<std::string, uint32_t> numbers_;
  std::vector<std::string> order_;
};

// One module with a single segment entry: segment 1, a zero, then the module's code offset and
// size.
std::vector<uint8_t> ModuleSubsection(const Td32Module& module, uint32_t nameNumber) {
  std::vector<uint8_t> bytes;
  PutU16(bytes, 0);  // overlay
  PutU16(bytes, 0);  // library
  PutU16(bytes, 1);  // segments
  PutU16(bytes, 0);  // style
  PutU32(bytes, nameNumber);
  PutU32(bytes, 0);  // time stamp
  for (int reserved = 0; reserved < 3; ++reserved) {
    PutU32(bytes, 0);
  }
  PutU16(bytes, 1);
  PutU16(bytes, 0);
  PutU32(bytes, module.offset);
  PutU32(bytes, module.size);
  return bytes;
}

// The header of file count, segment count and entry offset takes 8 bytes; the file entry
// (segments, name, table offset, start, end) takes 2 + 4 + 4 + 4 + 4 = 18, so the line table
// starts at 26.
std::vector<uint8_t> SourceSubsection(const Td32SourceFile& source, uint32_t nameNumber) {
  std::vector<uint8_t> bytes;
  PutU16(bytes, 1);  // files
  PutU16(bytes, 1);  // segments
  PutU32(bytes, 8);  // the file entry follows
  PutU16(bytes, 1);  // the file's segments
  PutU32(bytes, nameNumber);
  PutU32(bytes, 8 + 18);  // its line table follows the entry
  PutU32(bytes, source.start);
  PutU32(bytes, source.end);
  PutU16(bytes, 1);  // segment index
  PutU16(bytes, static_cast<uint16_t>(source.lines.size()));
  // The line table holds all code offsets first, then all line numbers in the same order, not
  // pairs.
  for (const auto& [offset, line] : source.lines) {
    PutU32(bytes, offset);
  }
  for (const auto& [offset, line] : source.lines) {
    PutU16(bytes, line);
  }
  return bytes;
}

// Builds a 44-byte record whose first field is 42, the length without that field. 0x0205 marks a
// global procedure and 0x0204 a local one; size, code offset and name number sit at 16, 28 and 40.
void PutProcRecord(std::vector<uint8_t>& bytes, const Td32Proc& proc, uint32_t nameNumber) {
  std::vector<uint8_t> record(44, 0);
  SetU16(record, 0, 42);
  SetU16(record, 2, proc.global ? 0x0205 : 0x0204);
  SetU32(record, 16, proc.size);
  SetU32(record, 28, proc.offset);
  SetU32(record, 40, nameNumber);
  bytes.insert(bytes.end(), record.begin(), record.end());
}

// ---- JDBG ----

void PutPacked(std::vector<uint8_t>& bytes, uint32_t value) {
  // Stores seven bits per byte, lowest first, with 0x80 on every byte but the last: 300 (0x12C)
  // becomes 0xAC, 0x02.
  while (value >= 0x80) {
    bytes.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  bytes.push_back(static_cast<uint8_t>(value));
}

// Written after a table's last delta to end the table.
constexpr uint32_t kTableEnd = 0x7FFFFFFF;

// Maps digits to 1..10, capitals to 11..36, small letters to 37..62 and underscore to 63. This
// leaves 0 free as the terminator; -1 marks a character that cannot be packed.
int PackedValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0' + 1;
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 11;
  }
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 37;
  }
  return c == '_' ? 63 : -1;
}

// An empty name is not packable, so it falls to the XOR form.
bool Packable(std::string_view name) {
  for (char c : name) {
    if (PackedValue(c) < 0) {
      return false;
    }
  }
  return !name.empty();
}

class JdbgNames {
 public:
  // The name value: its position in the area plus 1; 0 for no name.
  uint32_t Value(const std::string& name) {
    if (name.empty()) {
      return 0;
    }
    // A new name takes the next free position. With "Unit0000" first (8 characters plus
    // terminator, padded to 12 values, 9 bytes) it gets 1 and the next name gets 10. A repeated
    // name returns its first value and adds nothing.
    auto [it, added] = values_.emplace(name, static_cast<uint32_t>(area_.size() + 1));
    if (added) {
      std::vector<uint8_t> encoded = EncodeJdbgName(name);
      area_.insert(area_.end(), encoded.begin(), encoded.end());
    }
    return it->second;
  }
  const std::vector<uint8_t>& Area() const { return area_; }

 private:
  std::map<std::string, uint32_t> values_;
  std::vector<uint8_t> area_;
};

// ---- PE ----

constexpr uint32_t kNtHeaders = 0x80;
constexpr uint32_t kSectionAlignment = 0x1000;

// Rounds up to the 0x1000 section alignment: 0x1100 becomes 0x2000, while 0x2000 stays.
uint32_t AlignUp(size_t value) {
  return static_cast<uint32_t>((value + kSectionAlignment - 1) / kSectionAlignment *
                               kSectionAlignment);
}

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void AppendFormatted(std::string& text, const char* format, ...) {
  // vsnprintf stops at this buffer, so one call appends at most 255 characters.
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  text += line;
}

// A section as it sits in the loaded image: its name, its virtual address and its bytes.
struct PeSection {
  std::string name;
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<uint8_t> BuildTd32(const Td32Layout& layout) {
  Td32Names names;
  struct Entry {
    uint16_t type;
    uint32_t offset;
    uint32_t size;
  };
  std::vector<Entry> entries;
  std::vector<uint8_t> bytes;
  // The 32-bit field after this signature gets the directory's offset once every subsection is in
  // place.
  PutText(bytes, "FB09");
  PutU32(bytes, 0);  // directory offset, set below
  // Records each subsection's type, its offset from the start and its size, for the directory
  // written at the end.
  auto add = [&](uint16_t type, const std::vector<uint8_t>& subsection) {
    entries.push_back(
        {type, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(subsection.size())});
    bytes.insert(bytes.end(), subsection.begin(), subsection.end());
  };
  for (const Td32Module& module : layout.modules) {
    add(0x120, ModuleSubsection(module, names.Number(module.name)));
  }
  for (const Td32SourceFile& source : layout.sources) {
    add(0x127, SourceSubsection(source, names.Number(source.name)));
  }
  // The symbols subsection is a 32-bit signature followed by records, each beginning with its
  // length and type.
  std::vector<uint8_t> symbols;
  PutU32(symbols, 1);  // signature of the symbols
  for (const Td32Proc& proc : layout.procs) {
    PutProcRecord(symbols, proc, names.Number(proc.name));
  }
  // A data symbol and a constant, which the lookup passes over.
  std::vector<uint8_t> data(20, 0);
  // Each 20-byte record states 18, its length less the length field, so stepping by length reaches
  // the next record.
  SetU16(data, 0, 18);
  SetU16(data, 2, 0x0202);
  symbols.insert(symbols.end(), data.begin(), data.end());
  std::vector<uint8_t> constant(20, 0);
  SetU16(constant, 0, 18);
  SetU16(constant, 2, 0x0003);
  symbols.insert(symbols.end(), constant.begin(), constant.end());
  add(0x125, symbols);
  // The names subsection must come after modules, sources and procedures have numbered every name;
  // written earlier it would miss them.
  add(0x130, names.Subsection());
  add(0x999, std::vector<uint8_t>(4, 0xEE));  // a type the parser skips

  // The directory follows the subsections. Its 16-byte header holds header size, entry size, entry
  // count, the self-pointer field and a zero. The entries are always written as 12 bytes;
  // entrySize only changes the size the header states.
  uint32_t directory = static_cast<uint32_t>(bytes.size());
  SetU32(bytes, 4, directory);
  PutU16(bytes, 16);
  PutU16(bytes, layout.entrySize);
  PutU32(bytes, static_cast<uint32_t>(entries.size()));
  // Holds the directory's own offset when directoryPointsToItself is set, and 0 otherwise.
  PutU32(bytes, layout.directoryPointsToItself ? directory : 0);
  PutU32(bytes, 0);
  for (const Entry& entry : entries) {
    PutU16(bytes, entry.type);
    PutU16(bytes, 0);
    PutU32(bytes, entry.offset);
    PutU32(bytes, entry.size);
  }
  PutText(bytes, "FB0A");
  // By default this offset equals the full length once the field is added, so stepping back that
  // far from the end reaches "FB09" at 0. For example, 200 bytes before this field give 204.
  PutU32(bytes, layout.trailerOffset != 0 ? layout.trailerOffset
                                          : static_cast<uint32_t>(bytes.size() + 4));
  return bytes;
}

// Every character must have a packed value, as both callers check with Packable. The values plus a
// 0 terminator are padded with zeros to a multiple of four. Each four 6-bit values form one 24-bit
// group, stored as three little-endian bytes. "ab" gives 37, 38, 0, 0, then the group 37 + 38 * 64
// = 0x9A5, then the bytes A5 09 00.
std::vector<uint8_t> PackJdbgCharacters(std::string_view name) {
  std::vector<int> values;
  for (char c : name) {
    values.push_back(PackedValue(c));
  }
  values.push_back(0);
  while (values.size() % 4 != 0) {
    values.push_back(0);
  }
  std::vector<uint8_t> bytes;
  for (size_t at = 0; at < values.size(); at += 4) {
    uint32_t group = values[at] | values[at + 1] << 6 | values[at + 2] << 12 |
                     static_cast<uint32_t>(values[at + 3]) << 18;
    bytes.push_back(static_cast<uint8_t>(group));
    bytes.push_back(static_cast<uint8_t>(group >> 8));
    bytes.push_back(static_cast<uint8_t>(group >> 16));
  }
  return bytes;
}

std::vector<uint8_t> EncodeJdbgName(std::string_view name) {
  // A packed first byte of 1 or 2 would read as a marker: names starting "0" or "1"
  // take the XOR form.
  if (name.size() > 1 && name[0] == '@' && Packable(name.substr(1))) {
    // Marker byte 2, then the name without its '@', packed.
    std::vector<uint8_t> bytes{2};
    std::vector<uint8_t> packed = PackJdbgCharacters(name.substr(1));
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
  }
  if (Packable(name) && name[0] != '0' && name[0] != '1') {
    return PackJdbgCharacters(name);
  }
  // Marker byte 1, then each character XORed with 0xAA, then a zero byte.
  std::vector<uint8_t> bytes{1};
  for (char c : name) {
    bytes.push_back(static_cast<uint8_t>(c) ^ 0xAA);
  }
  bytes.push_back(0);
  return bytes;
}

// The field at 29 is cleared first so an old value is not summed. Only whole 4-byte words count,
// so the block should be padded to a multiple of four, as BuildJdbg does. The sum wraps modulo
// 2^32.
void StampJdbgChecksum(std::vector<uint8_t>& block) {
  SetU32(block, 29, 0);
  uint32_t sum = 0;
  for (size_t at = 0; at + 4 <= block.size(); at += 4) {
    sum += GetU32(block, at);
  }
  // With the field holding C, the words add up to sum + (C rotated left by 8), and
  // the reader wants that less C, rotated right by 8, to be C: so C is the sum.
  SetU32(block, 29, sum);
}

// The 34-byte header holds "JDBG" and a 1 at byte 4. The offsets of the units, sources, routines,
// lines and name area sit at 5, 9, 13, 17 and 21, the checksum at 29 and its flag at 33.
std::vector<uint8_t> BuildJdbg(const JdbgLayout& layout) {
  JdbgNames names;
  std::vector<uint8_t> bytes(34, 0);
  bytes[0] = 'J', bytes[1] = 'D', bytes[2] = 'B', bytes[3] = 'G', bytes[4] = 1;
  // Writes (offset, name) entries as deltas from the previous entry, both starting at 0, and
  // returns where the table began. Repeated names give falling values, e.g. 1 after 10, whose
  // delta wraps to 0xFFFFFFF7 and takes five packed bytes.
  auto namedTable = [&](const std::vector<JdbgNamedEntry>& entries) {
    uint32_t start = static_cast<uint32_t>(bytes.size());
    uint32_t offset = 0, name = 0;
    for (const JdbgNamedEntry& entry : entries) {
      uint32_t value = names.Value(entry.name);
      PutPacked(bytes, entry.offset - offset);
      PutPacked(bytes, value - name);
      offset = entry.offset, name = value;
    }
    PutPacked(bytes, kTableEnd);
    return start;
  };
  // The table is written first, and only then is its start patched into the header.
  SetU32(bytes, 5, namedTable(layout.units));
  SetU32(bytes, 9, namedTable(layout.sources));
  SetU32(bytes, 13, static_cast<uint32_t>(bytes.size()));
  uint32_t offset = 0, first = 0, second = 0;
  // Each routine takes three deltas: code offset, first name, and second name, with an empty
  // second name giving value 0.
  for (const JdbgRoutine& routine : layout.routines) {
    uint32_t firstValue = names.Value(routine.firstName);
    uint32_t secondValue = names.Value(routine.secondName);
    PutPacked(bytes, routine.offset - offset);
    PutPacked(bytes, firstValue - first);
    PutPacked(bytes, secondValue - second);
    offset = routine.offset, first = firstValue, second = secondValue;
  }
  PutPacked(bytes, kTableEnd);
  SetU32(bytes, 17, static_cast<uint32_t>(bytes.size()));
  offset = 0;
  uint32_t line = 0;
  for (const JdbgLine& entry : layout.lines) {
    PutPacked(bytes, entry.offset - offset);
    // Line numbers go through uint32_t, so a falling line still gives a wrapping delta.
    PutPacked(bytes, static_cast<uint32_t>(entry.line) - line);
    offset = entry.offset, line = static_cast<uint32_t>(entry.line);
  }
  PutPacked(bytes, kTableEnd);
  SetU32(bytes, 21, static_cast<uint32_t>(bytes.size()));
  // The name area is appended only after every table has placed its names.
  bytes.insert(bytes.end(), names.Area().begin(), names.Area().end());
  // Padding to a multiple of four lets the checksum cover every byte.
  while (bytes.size() % 4 != 0) {
    bytes.push_back(0);
  }
  if (layout.withChecksum) {
    // The flag is set before stamping so that the checksum covers it.
    bytes[33] = 1;
    StampJdbgChecksum(bytes);
  }
  return bytes;
}

// Each section's bytes sit at its virtual address, and no file offsets are written.
std::vector<uint8_t> BuildLoadedImage(const PeLayout& layout) {
  std::vector<PeSection> sections;
  // .text at 0x1000 holds 0x100 bytes of 0xC3.
  sections.push_back({".text", 0x1000, std::vector<uint8_t>(0x100, 0xC3)});
  uint32_t debugDirectory = 0;
  if (!layout.td32.empty()) {
    // The directory entry first, the data 0x40 bytes into the section.
    PeSection debug{".debug", 0x2000, std::vector<uint8_t>(0x40, 0)};
    // Fills one 28-byte debug directory entry: type at 12, data size at 16, data address at 20.
    // The address 0x2040 lies right behind the 0x40 bytes.
    SetU32(debug.bytes, 12, 2);  // type: CodeView
    SetU32(debug.bytes, 16, static_cast<uint32_t>(layout.td32.size()));
    SetU32(debug.bytes, 20, debug.address + 0x40);
    debug.bytes.insert(debug.bytes.end(), layout.td32.begin(), layout.td32.end());
    // With debugDirectoryStartsSection false the pointer lands 0x10 bytes in. The type field of
    // the entry read there falls on zero bytes instead of the CodeView entry's.
    debugDirectory = debug.address + (layout.debugDirectoryStartsSection ? 0 : 0x10);
    sections.push_back(std::move(debug));
  }
  if (!layout.jdbg.empty()) {
    // Starts at the next 0x1000 boundary after the last section; behind .text alone, 0x1100 rounds
    // to 0x2000.
    uint32_t address = AlignUp(sections.back().address + sections.back().bytes.size());
    sections.push_back({"JCLDEBUG", address, layout.jdbg});
  }

  // The optional header is 240 bytes for PE32+ and 224 for PE32, and its data directories start
  // 112 or 96 bytes in.
  uint32_t optionalSize = layout.pe32Plus ? 240 : 224;
  std::vector<uint8_t> image(AlignUp(sections.back().address + sections.back().bytes.size()), 0);
  image[0] = 'M', image[1] = 'Z';
  // e_lfanew at 0x3C points to the NT headers at 0x80; after "PE" and two zero bytes, the file
  // header starts at 0x84.
  SetU32(image, 0x3C, kNtHeaders);
  image[kNtHeaders] = 'P', image[kNtHeaders + 1] = 'E';
  uint32_t fileHeader = kNtHeaders + 4;
  SetU16(image, fileHeader, layout.pe32Plus ? 0x8664 : 0x14C);
  SetU16(image, fileHeader + 2, static_cast<uint16_t>(sections.size()));
  SetU16(image, fileHeader + 16, static_cast<uint16_t>(optionalSize));
  uint32_t optional = fileHeader + 20;
  SetU16(image, optional, layout.pe32Plus ? 0x20B : 0x10B);
  // Declares 16 data directories of eight bytes each. The debug directory is index 6, given the
  // size 28 of one entry.
  SetU32(image, optional + (layout.pe32Plus ? 108 : 92), 16);
  uint32_t debugEntry = optional + (layout.pe32Plus ? 112 : 96) + 6 * 8;
  if (debugDirectory != 0) {
    SetU32(image, debugEntry, debugDirectory);
    SetU32(image, debugEntry + 4, 28);
  }
  // Section headers follow the optional header, 40 bytes each: name (up to 8 bytes), virtual size,
  // virtual address and aligned raw size.
  uint32_t header = optional + optionalSize;
  for (const PeSection& section : sections) {
    std::copy(section.name.begin(), section.name.end(), image.begin() + header);
    SetU32(image, header + 8, static_cast<uint32_t>(section.bytes.size()));
    SetU32(image, header + 12, section.address);
    SetU32(image, header + 16, AlignUp(section.bytes.size()));
    std::copy(section.bytes.begin(), section.bytes.end(), image.begin() + section.address);
    header += 40;
  }
  return image;
}

// For MakeProgram(3, 4, 4) a routine covers 32 bytes and a unit 128, so unit 1 starts at 128 and
// its routine 1 at 160. Lines start at 20 in each unit and skip 3 after a routine: routine 0 has
// 20 to 23, routine 1 has 27 to 30.
FixtureProgram MakeProgram(int unitCount, int routinesPerUnit, int linesPerRoutine) {
  FixtureProgram program;
  uint32_t offset = 0;
  constexpr uint32_t kBytesPerLine = 8;
  for (int unit = 0; unit < unitCount; ++unit) {
    char name[32];
    std::snprintf(name, sizeof name, "Unit%04d", unit);
    FixtureUnit fixture{name, std::string(name) + ".pas", offset, 0, {}, {}};
    int32_t line = 20;
    for (int routine = 0; routine < routinesPerUnit; ++routine) {
      char routineName[32];
      std::snprintf(routineName, sizeof routineName, "Routine%d", routine);
      char className[32];
      std::snprintf(className, sizeof className, "TClass%d", routine / 2);
      uint32_t size = kBytesPerLine * static_cast<uint32_t>(linesPerRoutine);
      // Only even routines get a class: routine 0 gets TClass0 and routine 2 gets TClass1.
      fixture.routines.push_back({routine % 2 == 0 ? className : "", routineName, offset, size});
      for (int index = 0; index < linesPerRoutine; ++index) {
        fixture.lines.push_back({offset + kBytesPerLine * index, line++});
      }
      line += 3;  // blank lines and the header of the next routine
      offset += size;
    }
    fixture.size = offset - fixture.start;
    program.units.push_back(std::move(fixture));
  }
  return program;
}

// The code length in the segment table is the end of the last unit, or 0 with no units.
std::string MapTextOf(const FixtureProgram& program) {
  std::string text;
  uint32_t codeSize =
      program.units.empty() ? 0 : program.units.back().start + program.units.back().size;
  AppendFormatted(text, "\r\n Start         Length     Name                   Class\r\n");
  AppendFormatted(text, " 0001:00401000 %08XH .text                   CODE\r\n", codeSize);
  AppendFormatted(text, " 0002:00500000 00001000H .data                   DATA\r\n\r\n\r\n");
  AppendFormatted(text, "Detailed map of segments\r\n\r\n");
  for (const FixtureUnit& unit : program.units) {
    AppendFormatted(text, " 0001:%08X %08X C=CODE     S=.text    G=(none)   M=%s ACBP=A9\r\n",
                    unit.start, unit.size, unit.name.c_str());
  }
  AppendFormatted(
      text,
      " 0002:00000000 00000010 C=DATA     S=.data    G=DGROUP   M=Unit0000 ACBP=A9\r\n\r\n\r\n");
  // Both public listings write routines in the same order, unit by unit, as unit, optional class
  // and routine joined by dots. Each listing ends with one data symbol in segment 0002.
  for (const char* order : {"Name", "Value"}) {
    AppendFormatted(text, "  Address         Publics by %s\r\n\r\n", order);
    for (const FixtureUnit& unit : program.units) {
      for (const FixtureRoutine& routine : unit.routines) {
        std::string full = unit.name + "." +
                           (routine.className.empty() ? "" : routine.className + ".") +
                           routine.name;
        AppendFormatted(text, " 0001:%08X       %s\r\n", routine.offset, full.c_str());
      }
    }
    AppendFormatted(text, " 0002:00000004       Unit0000.SomeVariable\r\n\r\n\r\n");
  }
  for (const FixtureUnit& unit : program.units) {
    AppendFormatted(text, "Line numbers for %s(%s) segment .text\r\n\r\n", unit.name.c_str(),
                    unit.fileName.c_str());
    // Writes four (line, address) pairs per row; a row ends after every fourth pair and after the
    // last one.
    for (size_t index = 0; index < unit.lines.size(); ++index) {
      AppendFormatted(text, "%6d 0001:%08X", unit.lines[index].second, unit.lines[index].first);
      text += (index % 4 == 3 || index + 1 == unit.lines.size()) ? "\r\n" : " ";
    }
    text += "\r\n";
  }
  AppendFormatted(text, "Bound resource files\r\n\r\nProgram entry point at 0001:%08X\r\n", 0u);
  return text;
}

// Each unit becomes one module and one source file with an exclusive end, and line numbers are
// narrowed to 16 bits. Routines become global procedures named like
// "@Unit0000@TClass0@Routine0$qqrv", or without the class part.
Td32Layout Td32LayoutOf(const FixtureProgram& program) {
  Td32Layout layout;
  for (const FixtureUnit& unit : program.units) {
    layout.modules.push_back({unit.name, unit.start, unit.size});
    Td32SourceFile source{unit.fileName, unit.start, unit.start + unit.size, {}};
    for (const auto& [offset, line] : unit.lines) {
      source.lines.push_back({offset, static_cast<uint16_t>(line)});
    }
    layout.sources.push_back(std::move(source));
    for (const FixtureRoutine& routine : unit.routines) {
      std::string decorated = "@" + unit.name + "@" +
                              (routine.className.empty() ? "" : routine.className + "@") +
                              routine.name + "$qqrv";
      layout.procs.push_back({decorated, routine.offset, routine.size, true});
    }
  }
  return layout;
}

// A routine with a class stores the class as its first name and the routine as its second; one
// without a class stores its own name first and none second.
JdbgLayout JdbgLayoutOf(const FixtureProgram& program) {
  JdbgLayout layout;
  for (const FixtureUnit& unit : program.units) {
    layout.units.push_back({unit.start, unit.name});
    layout.sources.push_back({unit.start, unit.fileName});
    for (const FixtureRoutine& routine : unit.routines) {
      if (routine.className.empty()) {
        layout.routines.push_back({routine.offset, routine.name, ""});
      } else {
        layout.routines.push_back({routine.offset, routine.className, routine.name});
      }
    }
    for (const auto& [offset, line] : unit.lines) {
      layout.lines.push_back({offset, line});
    }
  }
  return layout;
}

}  // namespace tessalo::test
