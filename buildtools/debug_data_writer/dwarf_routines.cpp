/*
 * Reads routine ranges from an ELF file's DWARF in two passes over the units of version 4 or
 * older. The first pass maps member routine declarations to their class names. The second walks
 * subprograms, names each through its abstract origin or specification chain, and splits each of
 * its address ranges into file and line segments. Line rows come from this program's own
 * .debug_line reader, not from libdw. Code of outermost inlined calls is credited to the line of
 * the call, and file names lose their folders.
 */
#include "debug_data_writer/dwarf_routines.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <gelf.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "debug_data_writer/line_sequences.h"

namespace tessalo::writer {
namespace {

// Owns the descriptor and the libdw handle together; copying is deleted so each is released once.
class TDwarfFile {
 public:
  explicit TDwarfFile(const std::filesystem::path& path) {
    fd_ = open(path.c_str(), O_RDONLY);
    if (fd_ < 0) {
      throw std::runtime_error("cannot open " + path.string());
    }
    dwarf_ = dwarf_begin(fd_, DWARF_C_READ);
    if (dwarf_ == nullptr) {
      // The destructor does not run for a constructor that throws, so the descriptor is closed
      // here.
      close(fd_);
      throw std::runtime_error(path.string() + " holds no DWARF: " + dwarf_errmsg(-1));
    }
  }
  ~TDwarfFile() {
    dwarf_end(dwarf_);
    close(fd_);
  }
  TDwarfFile(const TDwarfFile&) = delete;
  TDwarfFile& operator=(const TDwarfFile&) = delete;

  Dwarf* Handle() const { return dwarf_; }

 private:
  int fd_ = -1;
  Dwarf* dwarf_ = nullptr;
};

std::string BaseName(const char* path) {
  // A null path gives an empty name; otherwise everything up to the last '/' or '\' is dropped.
  std::string text = path != nullptr ? path : "";
  size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

template <typename Visit>
void ForEachChild(Dwarf_Die* parent, Visit visit) {
  Dwarf_Die child;
  if (dwarf_child(parent, &child) != 0) {
    return;
  }
  do {
    visit(&child);
  } while (dwarf_siblingof(&child, &child) == 0);
}

// Units of DWARF 4 and older. The program is built with -gdwarf-4; DWARF 5 comes only
// with the prebuilt run-time libraries, whose line tables the platform's tools and
// libdw do not read alike, and which are not the program's own units.
template <typename Visit>
void ForEachUnit(Dwarf* dwarf, Visit visit) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  size_t headerSize = 0;
  Dwarf_Half version = 0;
  while (dwarf_next_unit(dwarf, offset, &next, &headerSize, &version, nullptr, nullptr, nullptr,
                         nullptr, nullptr) == 0) {
    Dwarf_Die unit;
    // The unit's DIE lies headerSize bytes past the header's offset; units of version 5 are passed
    // over.
    if (version <= 4 && dwarf_offdie(dwarf, offset + headerSize, &unit) != nullptr) {
      visit(&unit);
    }
    offset = next;
  }
}

bool IsClassTag(int tag) {
  return tag == DW_TAG_class_type || tag == DW_TAG_structure_type || tag == DW_TAG_union_type;
}

// Member routine declarations (by DIE offset) and the class that declares them; nested
// classes are named Outer::Inner.
using TClassOfMember = std::unordered_map<Dwarf_Off, std::string>;

// Subprograms directly inside a named class are recorded under that name. For example, struct A {
// struct B { void f(); }; } records f as "A::B". An anonymous class passes an empty name, so its
// members go unrecorded. Namespaces, routines and lexical blocks restart with no class.
void CollectMembers(Dwarf_Die* die, const std::string& className, TClassOfMember& members) {
  ForEachChild(die, [&](Dwarf_Die* child) {
    const int tag = dwarf_tag(child);
    if (tag == DW_TAG_subprogram && !className.empty()) {
      members[dwarf_dieoffset(child)] = className;
    } else if (IsClassTag(tag)) {
      const char* name = dwarf_diename(child);
      std::string nested = name == nullptr     ? std::string()
                           : className.empty() ? std::string(name)
                                               : className + "::" + name;
      CollectMembers(child, nested, members);
    } else if (tag == DW_TAG_namespace || tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block) {
      CollectMembers(child, std::string(), members);
    }
  });
}

// The section the units' line tables are in.
std::span<const uint8_t> LineSection(Dwarf* dwarf) {
  Elf* elf = dwarf_getelf(dwarf);
  size_t namesIndex = 0;
  if (elf == nullptr || elf_getshdrstrndx(elf, &namesIndex) != 0) {
    return {};
  }
  for (Elf_Scn* section = elf_nextscn(elf, nullptr); section != nullptr;
       section = elf_nextscn(elf, section)) {
    GElf_Shdr header;
    if (gelf_getshdr(section, &header) == nullptr) {
      continue;
    }
    const char* name = elf_strptr(elf, namesIndex, header.sh_name);
    Elf_Data* data = name != nullptr && std::string(name) == ".debug_line"
                         ? elf_getdata(section, nullptr)
                         : nullptr;
    if (data != nullptr && data->d_buf != nullptr) {
      return {static_cast<const uint8_t*>(data->d_buf), data->d_size};
    }
  }
  return {};
}

// The unit's line rows in force, sorted by address; its sequences are read apart (see
// line_sequences.h).
std::vector<TSequenceRow> LineRowsOf(Dwarf_Die* unit, std::span<const uint8_t> lineSection) {
  Dwarf_Attribute attribute;
  Dwarf_Word offset = 0;
  if (dwarf_attr(unit, DW_AT_stmt_list, &attribute) == nullptr ||
      dwarf_formudata(&attribute, &offset) != 0) {
    return {};
  }
  const auto sequences = ReadLineSequences(lineSection, offset);
  if (!sequences) {
    throw std::runtime_error("damaged line table at .debug_line+" + std::to_string(offset));
  }
  return RowsInForce(*sequences);
}

struct TInlinedCall {
  uint64_t low = 0;
  uint64_t high = 0;
  std::string file;
  int32_t line = 0;
};

std::optional<Dwarf_Word> UnsignedAttribute(Dwarf_Die* die, unsigned name) {
  Dwarf_Attribute attribute;
  Dwarf_Word value = 0;
  if (dwarf_attr(die, name, &attribute) == nullptr || dwarf_formudata(&attribute, &value) != 0) {
    return std::nullopt;
  }
  return value;
}

template <typename Visit>
void ForEachRange(Dwarf_Die* die, Visit visit) {
  Dwarf_Addr base = 0;
  Dwarf_Addr start = 0;
  Dwarf_Addr end = 0;
  ptrdiff_t offset = 0;
  // dwarf_ranges returns the next offset while ranges remain; empty ranges are skipped.
  while ((offset = dwarf_ranges(die, offset, &base, &start, &end)) > 0) {
    if (end > start) {
      visit(start, end);
    }
  }
}

// The outermost inlined calls of a routine, with the place of each call.
void CollectInlinedCalls(Dwarf_Die* die, Dwarf_Files* files, size_t fileCount,
                         std::vector<TInlinedCall>& calls) {
  // Does not descend into inlined subroutines, so calls nested in an inlined call stay part of it;
  // lexical, try and catch blocks are searched through.
  ForEachChild(die, [&](Dwarf_Die* child) {
    const int tag = dwarf_tag(child);
    if (tag == DW_TAG_inlined_subroutine) {
      std::optional<Dwarf_Word> file = UnsignedAttribute(child, DW_AT_call_file);
      std::optional<Dwarf_Word> line = UnsignedAttribute(child, DW_AT_call_line);
      std::string fileName;
      // A missing or out-of-range call file leaves the name empty, and the builder then treats
      // that code as having no line information.
      if (file && files != nullptr && *file < fileCount) {
        fileName = BaseName(dwarf_filesrc(files, *file, nullptr, nullptr));
      }
      // A call with several ranges yields one entry per range, each with the call's place.
      ForEachRange(child, [&](uint64_t low, uint64_t high) {
        calls.push_back({low, high, fileName, static_cast<int32_t>(line.value_or(0))});
      });
    } else if (tag == DW_TAG_lexical_block || tag == DW_TAG_try_block ||
               tag == DW_TAG_catch_block) {
      CollectInlinedCalls(child, files, fileCount, calls);
    }
  });
}

// Follows DW_AT_abstract_origin and DW_AT_specification to the routine's declaration.
void NameOf(Dwarf_Die* die, const TClassOfMember& members, TRoutineRange& range) {
  // Follows at most 8 references. The class comes from any step that is a recorded member
  // declaration, and the last such step wins. The name is the first one met. For example, an
  // out-of-line A::f definition whose specification is the declaration inside A gets "A" and "f".
  Dwarf_Die current = *die;
  for (int depth = 0; depth < 8; ++depth) {
    if (auto found = members.find(dwarf_dieoffset(&current)); found != members.end()) {
      range.ownerType = found->second;
    }
    if (range.routine.empty() && dwarf_diename(&current) != nullptr) {
      range.routine = dwarf_diename(&current);
    }
    Dwarf_Attribute attribute;
    Dwarf_Die next;
    if ((dwarf_attr(&current, DW_AT_abstract_origin, &attribute) == nullptr &&
         dwarf_attr(&current, DW_AT_specification, &attribute) == nullptr) ||
        dwarf_formref_die(&attribute, &next) == nullptr) {
      break;
    }
    current = next;
  }
}

// File names by index of a unit's file table, without folders.
using TFileNames = std::vector<std::string>;

std::vector<TCodeSegment> SegmentsOf(uint64_t low, uint64_t high,
                                     const std::vector<TSequenceRow>& rows, const TFileNames& files,
                                     const std::vector<TInlinedCall>& calls) {
  // Splits the range at its start, at every line row inside it, and at the clipped start and end
  // of each overlapping inlined call. Each point takes the first inlined call covering it, or else
  // the row in force. Example: range 0x100-0x140, rows 0x100 a.cpp:5 and 0x120 a.cpp:6, and a call
  // at 0x110-0x118 from a.cpp:5. The points are 0x100, 0x110, 0x118 and 0x120. Because equal
  // neighbours merge, they give only 0x100 a.cpp:5 and 0x120 a.cpp:6.
  std::vector<uint64_t> points = {low};
  auto rowsFrom =
      std::lower_bound(rows.begin(), rows.end(), low,
                       [](const TSequenceRow& row, uint64_t a) { return row.address < a; });
  for (auto row = rowsFrom; row != rows.end() && row->address < high; ++row) {
    points.push_back(row->address);
  }
  for (const TInlinedCall& call : calls) {
    if (call.low < high && call.high > low) {
      points.push_back(std::max(call.low, low));
      if (call.high < high) {
        points.push_back(call.high);
      }
    }
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());

  std::vector<TCodeSegment> segments;
  for (uint64_t point : points) {
    TCodeSegment segment{point, {}, 0};
    auto call = std::find_if(calls.begin(), calls.end(), [&](const TInlinedCall& c) {
      return c.low <= point && point < c.high;
    });
    if (call != calls.end()) {
      segment.file = call->file;
      segment.line = call->line;
    } else if (const TSequenceRow* row = RowAt(rows, point)) {
      // A row whose file index is outside the unit's file table gets an empty name.
      segment.file = row->file < files.size() ? files[row->file] : std::string();
      segment.line = row->line;
    }
    if (!segments.empty() && segments.back().file == segment.file &&
        segments.back().line == segment.line) {
      continue;
    }
    segments.push_back(std::move(segment));
  }
  return segments;
}

void CollectRoutines(Dwarf_Die* die, const std::vector<TSequenceRow>& rows,
                     const TFileNames& fileNames, Dwarf_Files* files, size_t fileCount,
                     const TClassOfMember& members, std::vector<TRoutineRange>& routines) {
  ForEachChild(die, [&](Dwarf_Die* child) {
    const int tag = dwarf_tag(child);
    if (tag == DW_TAG_subprogram) {
      std::vector<TInlinedCall> calls;
      bool collected = false;
      TRoutineRange named;
      ForEachRange(child, [&](uint64_t low, uint64_t high) {
        // The name and the inlined calls are gathered once, on the first range, and every range of
        // the routine gets a copy.
        if (!collected) {
          CollectInlinedCalls(child, files, fileCount, calls);
          NameOf(child, members, named);
          collected = true;
        }
        TRoutineRange range = named;
        range.low = low;
        range.high = high;
        range.segments = SegmentsOf(low, high, rows, fileNames, calls);
        routines.push_back(std::move(range));
      });
      // Routines of local classes (lambdas among them) may be nested in their routine.
      CollectRoutines(child, rows, fileNames, files, fileCount, members, routines);
    } else if (tag == DW_TAG_namespace || IsClassTag(tag) || tag == DW_TAG_lexical_block) {
      // Classes and namespaces are searched so that definitions written inside class bodies are
      // found.
      CollectRoutines(child, rows, fileNames, files, fileCount, members, routines);
    }
  });
}

void SortByAddress(std::vector<TRoutineRange>& routines) {
  // A stable sort keeps DWARF order among equal starts; the builder then drops every range after
  // the first at that start as an overlap.
  std::stable_sort(routines.begin(), routines.end(),
                   [](const TRoutineRange& a, const TRoutineRange& b) { return a.low < b.low; });
}

}  // namespace

std::vector<TRoutineRange> ReadDwarfRoutines(const std::filesystem::path& elfFile) {
  TDwarfFile file(elfFile);
  TClassOfMember members;
  // Every unit's members are mapped before any routine is named, so a specification can be
  // resolved whichever unit its declaration is in.
  ForEachUnit(file.Handle(), [&](Dwarf_Die* unit) { CollectMembers(unit, {}, members); });

  const std::span<const uint8_t> lineSection = LineSection(file.Handle());
  std::vector<TRoutineRange> routines;
  ForEachUnit(file.Handle(), [&](Dwarf_Die* unit) {
    const std::vector<TSequenceRow> rows = LineRowsOf(unit, lineSection);
    Dwarf_Files* files = nullptr;
    size_t fileCount = 0;
    // Without a file table, rows and inlined calls find no file names.
    if (dwarf_getsrcfiles(unit, &files, &fileCount) != 0) {
      files = nullptr;
      fileCount = 0;
    }
    TFileNames fileNames;
    for (size_t i = 0; i < fileCount; ++i) {
      fileNames.push_back(BaseName(dwarf_filesrc(files, i, nullptr, nullptr)));
    }
    CollectRoutines(unit, rows, fileNames, files, fileCount, members, routines);
  });
  SortByAddress(routines);
  return routines;
}

}  // namespace tessalo::writer
