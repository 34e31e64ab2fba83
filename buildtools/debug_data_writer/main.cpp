// debug_data_writer --dwarf <elf-copy> --options <options-block> --exe <pe> [--exe <pe>...]
// Writes the debug-data container of a linked program (its units, routines and lines
// from the DWARF of <elf-copy>, an ELF copy of the exe made by objcopy; the options
// block made by options_block) into the reserved FLDATA resource of each <pe>.
// --dump prints the routines read instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/container_writer.h"
#include "crash/options/options_stream.h"
#include "debug_data_writer/debug_block_builder.h"
#include "debug_data_writer/dwarf_routines.h"
#include "debug_data_writer/elf_symbols.h"
#include "debug_data_writer/pe_resource_slot.h"
#include "debug_data_writer/symbol_ids.h"

namespace {

using namespace tessalo;
using namespace tessalo::writer;

// --dump needs only dwarf; the other fields are read only when writing.
struct TArguments {
  std::filesystem::path dwarf;
  std::filesystem::path options;
  std::vector<std::filesystem::path> exes;
  bool dump = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: debug_data_writer --dwarf <elf-copy> --options <options-block> "
               "--exe <pe> [--exe <pe>...] | --dwarf <elf-copy> --dump\n");
  return 2;
}

// Every option except --dump takes the next argument as its value. A repeated --dwarf or --options
// keeps the last value, while --exe accumulates. Parsing fails on an unknown option, a missing
// value, or no --dwarf, and without --dump it also needs --options and at least one --exe.
bool ParseArguments(int argc, char** argv, TArguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--dump") {
      arguments.dump = true;
      continue;
    }
    if (i + 1 >= argc) {
      return false;
    }
    const std::filesystem::path value = argv[++i];
    if (option == "--dwarf") {
      arguments.dwarf = value;
    } else if (option == "--options") {
      arguments.options = value;
    } else if (option == "--exe") {
      arguments.exes.push_back(value);
    } else {
      return false;
    }
  }
  return !arguments.dwarf.empty() &&
         (arguments.dump || (!arguments.options.empty() && !arguments.exes.empty()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Writes beside the target and renames over it, so a failed write throws before the exe is
  // touched.
  const std::filesystem::path temporary = path.string() + ".fldata-tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  // The stream closes at the block's end; the temporary then takes the target's permissions before
  // replacing it.
  std::filesystem::permissions(temporary, std::filesystem::status(path).permissions());
  std::filesystem::rename(temporary, path);
}

// Days since 1899-12-30; SOURCE_DATE_EPOCH makes the build reproducible.
double BuildDate() {
  double seconds = 0;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    seconds = std::strtod(epoch, nullptr);
  } else {
    seconds = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
  }
  // Seconds become days, and 25569 is the epoch's day count on that scale; for example, 86400
  // seconds give 25570.0.
  return 25569.0 + seconds / 86400.0;
}

void Dump(const std::vector<TRoutineRange>& routines) {
  for (const TRoutineRange& routine : routines) {
    // A free routine prints with an empty owner, as ".name".
    std::printf("%llx-%llx %s.%s\n", static_cast<unsigned long long>(routine.low),
                static_cast<unsigned long long>(routine.high), routine.ownerType.c_str(),
                routine.routine.c_str());
    for (const TCodeSegment& segment : routine.segments) {
      std::printf("  %llx %s:%d\n", static_cast<unsigned long long>(segment.address),
                  segment.file.c_str(), segment.line);
    }
  }
}

int Run(const TArguments& arguments) {
  const std::vector<TRoutineRange> routines = ReadDwarfRoutines(arguments.dwarf);
  if (arguments.dump) {
    Dump(routines);
    return 0;
  }
  // The first exe fixes the image base that segment offsets and symbol addresses are measured
  // from.
  const std::vector<uint8_t> firstExe = ReadFile(arguments.exes.front());
  const TPeLayout layout = ReadPeLayout(firstExe);
  const uint64_t codeBase = layout.imageBase + kCodeOffsetBase;

  TContainerContent content;
  content.buildDate = BuildDate();
  content.symbols = SymbolTableOf(ReadFunctionSymbols(arguments.dwarf), codeBase);
  content.optionsBlock = ReadFile(arguments.options);
  // The header carries the leak switches, so that leak detection can start before
  // anything else of the program runs, without reading the options.
  if (const auto options = ReadOptionsStream(content.optionsBlock, kOptionsVersion)) {
    content.flags[0] = options->leakFlags;
  } else {
    throw std::runtime_error("cannot read the options block " + arguments.options.string());
  }
  // Built after content is filled, because the block's names are enciphered with the password that
  // content holds.
  const TDebugBlock block = BuildDebugBlock(routines, codeBase, content.password);
  content.debugBlock = block.bytes;
  const std::vector<uint8_t> container = WriteContainer(content);

  for (const std::filesystem::path& exe : arguments.exes) {
    std::vector<uint8_t> image = ReadFile(exe);
    // One container is written into every exe, so each must share the first exe's image base.
    if (ReadPeLayout(image).imageBase != layout.imageBase) {
      throw std::runtime_error(exe.string() + " is not a copy of the same program");
    }
    // The slot is found in each image separately, and the container must fit its capacity.
    const TResourceSlot slot = FindResourceSlot(image, kEmbeddedResourceName);
    FillResourceSlot(image, slot, container);
    WriteFile(exe, image);
    std::printf("debug_data_writer: %s: %zu units, %zu routines, %zu symbols, %zu of %zu bytes\n",
                exe.filename().string().c_str(), block.unitCount, block.routineCount,
                content.symbols.size(), container.size(), slot.capacity);
  }
  return 0;
}

}  // namespace

// Exits 2 on bad arguments, 1 on any exception from Run, and otherwise with Run's result.
int main(int argc, char** argv) {
  TArguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    return Usage();
  }
  try {
    return Run(arguments);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "debug_data_writer: %s\n", error.what());
    return 1;
  }
}
