// options_block [--key N] <options-file> <output-file>
// Writes the crash reporter's options stream of a program from its options file. Texts
// written env(NAME) in the file come from the build's environment, so that passwords
// need not be kept in the source tree. --key overrides the built-in text key, which
// must equal the key the program reads with.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crash/options/options_stream.h"
#include "options_block/options_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: options_block [--key N] <options-file> <output-file>\n");
  return 2;
}

std::optional<uint8_t> ParseKey(const std::string& text) {
  char* end = nullptr;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || value > 255) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  uint8_t key = tessalo::kOptionsTextKey;
  if (args.size() == 4 && args[0] == "--key") {
    std::optional<uint8_t> parsed = ParseKey(args[1]);
    if (!parsed) {
      std::fprintf(stderr, "options_block: the key must be a number from 0 to 255\n");
      return 2;
    }
    key = *parsed;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    return Usage();
  }
  const std::string& inputPath = args[0];
  const std::string& outputPath = args[1];

  std::ifstream input(inputPath, std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "options_block: cannot read %s\n", inputPath.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());

  tessalo::options_block::TOptionsFileError error;
  std::optional<tessalo::TFaultOptionsData> options =
      tessalo::options_block::ParseOptionsFile(text, EnvironmentValue, error);
  if (!options) {
    std::fprintf(stderr, "options_block: %s:%d: %s\n", inputPath.c_str(), error.line,
                 error.message.c_str());
    return 1;
  }

  std::vector<uint8_t> stream = tessalo::WriteOptionsStream(*options, key);
  std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
  output.write(reinterpret_cast<const char*>(stream.data()),
               static_cast<std::streamsize>(stream.size()));
  output.close();
  if (output.fail()) {
    std::fprintf(stderr, "options_block: cannot write %s\n", outputPath.c_str());
    return 1;
  }
  return 0;
}
