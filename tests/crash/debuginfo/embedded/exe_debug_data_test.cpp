// The debug data of the built program: the FLDATA resource of the shipped (stripped)
// Tessalo.exe, read with the container reader, must tell for every routine of the exe
// what addr2line reads from the DWARF of the unstripped copy Tessalo.debug.exe.
//
// Mapping: the container names the routine on the stack, so inlined code is compared
// with addr2line's outermost frame (the last one of -i): its file is the unit, its line
// the line. addr2line's demangled name "ns::Class::Routine<T>(args)" is compared with
// the stored class and routine without template arguments and parameters; a routine
// stored without a class is compared by its routine name alone. Units of the prebuilt
// run-time libraries, and code that has lines but no routine in the DWARF, need not be
// in the container; when they are, they must match.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "crash/debuginfo/embedded/byte_cursor.h"
#include "crash/debuginfo/embedded/embedded_container.h"
#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/debuginfo/embedded/embedded_format.h"
#include "debug_data_writer/pe_resource_slot.h"
#include "demangled_name.h"

namespace tessalo {
namespace {

const std::filesystem::path kBin = TESSALO_WINDOWS_BIN;
const std::string kToolPrefix = "x86_64-w64-mingw32-";

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  char buffer[65536];
  size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, read);
  }
  pclose(pipe);
  return output;
}

struct TFunction {
  uint64_t begin = 0;
  uint64_t end = 0;
};

// The function table (.pdata) as objdump interprets it: every routine of the exe that
// has unwind data, which is every routine of x86-64 code but leaf routines.
std::vector<TFunction> FunctionTable(const std::filesystem::path& exe) {
  std::istringstream lines(RunCommand(kToolPrefix + "objdump -p '" + exe.string() + "'"));
  std::vector<TFunction> functions;
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line.find("The Function Table") != std::string::npos) {
      inTable = true;
      continue;
    }
    if (!inTable) {
      continue;
    }
    std::istringstream fields(line);
    std::string vma;
    std::string begin;
    std::string end;
    if (!(fields >> vma >> begin >> end) || vma.find(':') == std::string::npos) {
      if (line.empty() && !functions.empty()) {
        break;
      }
      continue;
    }
    functions.push_back({std::stoull(begin, nullptr, 16), std::stoull(end, nullptr, 16)});
  }
  return functions;
}

struct TFrame {
  std::string function;
  std::string file;
  int32_t line = 0;
  // Compiled here, from this tree or the compiler's headers; the prebuilt run-time
  // libraries' units (DWARF 5, outside both) are not the program's own.
  bool ownUnit = false;
};

// The outermost frame of each address, by addr2line -a -f -i -C.
std::map<uint64_t, TFrame> OutermostFrames(const std::filesystem::path& exe,
                                           const std::vector<uint64_t>& addresses) {
  const std::filesystem::path list =
      std::filesystem::temp_directory_path() / "fldata_addresses.txt";
  {
    std::ofstream out(list);
    for (uint64_t address : addresses) {
      out << std::hex << address << "\n";
    }
  }
  std::istringstream lines(RunCommand(kToolPrefix + "addr2line -a -f -i -C -e '" + exe.string() +
                                      "' < '" + list.string() + "'"));
  std::filesystem::remove(list);
  std::map<uint64_t, TFrame> frames;
  std::string line;
  uint64_t current = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("0x", 0) == 0) {
      current = std::stoull(line, nullptr, 16);
      continue;
    }
    TFrame frame;
    frame.function = line;
    std::string place;
    std::getline(lines, place);
    const size_t colon = place.rfind(':');
    frame.file = place.substr(0, colon);
    const size_t slash = frame.file.find_last_of('/');
    std::string number = place.substr(colon + 1);
    frame.line = std::isdigit(static_cast<unsigned char>(number[0])) ? std::stoi(number) : 0;
    frame.ownUnit =
        frame.file.rfind(TESSALO_SOURCE_DIR, 0) == 0 || frame.file.rfind("/usr/", 0) == 0;
    if (frame.file.find("/src/crash/") != std::string::npos) {
      frame.file = "hidden:" + frame.file.substr(slash + 1);
    } else if (slash != std::string::npos) {
      frame.file = frame.file.substr(slash + 1);
    }
    frames[current] = frame;  // the last frame of an address is the outermost one
  }
  return frames;
}

bool SameRoutine(const TEmbeddedLocation& location, const std::string& function) {
  return testing::SameRoutine(location.ownerType, location.routineName, function);
}

std::string Shortened(std::string text) {
  if (text.size() > 150) {
    text = text.substr(0, 150) + "...";
  }
  return text;
}

std::string Describe(const std::optional<TEmbeddedLocation>& location) {
  if (!location) {
    return "nothing";
  }
  if (location->detail == TEmbeddedDetail::Module) {
    return "module only";
  }
  return location->unitFile + ":" + std::to_string(location->line) + " " + location->ownerType +
         "." + location->routineName;
}

class ExeDebugData : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kBin / "Tessalo.exe") ||
        !std::filesystem::exists(kBin / "Tessalo.debug.exe")) {
      GTEST_SKIP() << "the Windows build's Tessalo.exe is not in " << kBin;
    }
    image_ = ReadFile(kBin / "Tessalo.exe");
    const writer::TResourceSlot slot = writer::FindResourceSlot(image_, "FLDATA");
    resource_ = std::span<const uint8_t>(image_).subspan(slot.fileOffset, slot.capacity);
    imageBase_ = writer::ReadPeLayout(image_).imageBase;
  }

  std::vector<uint8_t> image_;
  std::span<const uint8_t> resource_;
  uint64_t imageBase_ = 0;
};

TEST_F(ExeDebugData, ShippedExeIsStrippedAndCarriesTheContainer) {
  EXPECT_EQ(RunCommand(kToolPrefix + "objdump -h '" + (kBin / "Tessalo.exe").string() +
                       "' | grep -c debug_"),
            "0\n");
  std::optional<TEmbeddedData> data = LoadEmbeddedData(resource_);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->version, kEmbeddedVersion);
  EXPECT_TRUE(data->passwordValid) << "the program's names are enciphered under the empty password";
  EXPECT_FALSE(data->debugBlock.empty());
  // The program's own options, as the options tool writes them.
  EXPECT_FALSE(data->optionsBlock.empty());
  // The resource's recorded size is the container's: its last zlib stream ends there.
  TByteCursor cursor(resource_);
  ASSERT_TRUE(cursor.Skip(16));
  for (int block = 0; block < 2; ++block) {
    std::optional<uint32_t> length = cursor.ReadUInt32();
    ASSERT_TRUE(length && cursor.Skip(*length));
  }
  ASSERT_TRUE(cursor.Skip(4));
  z_stream z{};
  ASSERT_EQ(inflateInit(&z), Z_OK);
  std::vector<uint8_t> out(64u << 20);
  z.next_in = const_cast<Bytef*>(cursor.Rest().data());
  z.avail_in = static_cast<uInt>(cursor.Remaining());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the container";
  inflateEnd(&z);

  // Symbol 0 is the entry point.
  const std::string symbol =
      RunCommand(kToolPrefix + "nm '" + (kBin / "Tessalo.debug.exe").string() +
                 "' | grep ' T WinMainCRTStartup$'");
  ASSERT_FALSE(symbol.empty());
  EXPECT_EQ(EmbeddedSymbolAddress(resource_, imageBase_, 0), std::stoull(symbol, nullptr, 16));
}

TEST_F(ExeDebugData, EveryRoutineAnswersAsAddr2lineDoes) {
  std::optional<TEmbeddedData> data = LoadEmbeddedData(resource_);
  ASSERT_TRUE(data.has_value());
  const TEmbeddedDebugInfo info(*data);

  const std::vector<TFunction> functions = FunctionTable(kBin / "Tessalo.debug.exe");
  ASSERT_GT(functions.size(), 100u);
  std::vector<uint64_t> addresses;
  for (const TFunction& function : functions) {
    const uint64_t length = function.end - function.begin;
    for (uint64_t offset : {uint64_t{0}, length / 3, length * 2 / 3, length - 1}) {
      addresses.push_back(function.begin + offset);
    }
  }
  const std::map<uint64_t, TFrame> frames = OutermostFrames(kBin / "Tessalo.debug.exe", addresses);
  ASSERT_EQ(frames.size(), std::set<uint64_t>(addresses.begin(), addresses.end()).size());

  size_t known = 0;
  size_t hidden = 0;
  size_t failures = 0;
  for (const auto& [address, frame] : frames) {
    const std::optional<TEmbeddedLocation> location = info.EmbeddedLineLookup(imageBase_, address);
    std::string expected;
    bool matches = false;
    if (frame.file == "??" || frame.line == 0) {
      // No line known: the container must not claim one.
      matches = !location || location->line == 0;
      expected = "no line";
    } else if (frame.file.rfind("hidden:", 0) == 0) {
      ++hidden;
      // As below, code whose routine addr2line does not know need not be in the container.
      matches = (!location && frame.function == "??") ||
                (location && location->detail == TEmbeddedDetail::Module &&
                 location->unitFile.empty() && location->line == 0);
      expected = "module only";
    } else {
      ++known;
      // The reader gives a unit name without "." the source extension.
      const std::string unitFile = frame.file.find('.') == std::string::npos
                                       ? frame.file + kEmbeddedUnitExtension
                                       : frame.file;
      expected = unitFile + ":" + std::to_string(frame.line) + " " + frame.function;
      // Code whose routine addr2line does not know either need not be in the container.
      matches = (!location && (!frame.ownUnit || frame.function == "??")) ||
                (location && location->detail == TEmbeddedDetail::Line &&
                 location->unitFile == unitFile && location->line == frame.line &&
                 SameRoutine(*location, frame.function));
    }
    if (!matches && ++failures <= 40) {
      ADD_FAILURE() << std::hex << address << ": expected " << Shortened(expected) << ", got "
                    << Shortened(Describe(location));
    }
  }
  EXPECT_EQ(failures, 0u) << "of " << frames.size() << " addresses";
  EXPECT_GT(known, frames.size() / 4) << "too few addresses have line information";
  std::printf("%zu addresses compared, %zu with lines, %zu in hidden units\n", frames.size(), known,
              hidden);
}

}  // namespace
}  // namespace tessalo
