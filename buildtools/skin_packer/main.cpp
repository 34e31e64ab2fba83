// skin_packer [--framed] <folder> <output-file>
// Packs a skin's source folder (one INI file and its bitmaps) into a compressed skin
// store, the form a skin file has. With --framed the output is the value of the skin
// component's SkinStream property instead: the store preceded by its byte count.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "skin/store/property_framing.h"
#include "skin_packer/skin_folder.h"
#include "skin_packer/store_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: skin_packer [--framed] <folder> <output-file>\n");
  return 2;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    throw std::runtime_error("Cannot write " + path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool framed = !args.empty() && args.front() == "--framed";
  if (framed) {
    args.erase(args.begin());
  }
  if (args.size() != 2) {
    return Usage();
  }
  try {
    using namespace tessalo::skin;
    std::vector<packer::TStoreEntry> entries = packer::ReadSkinFolder(std::string(args[0]));
    std::vector<uint8_t> store = packer::PackSkinStore(entries);
    WriteFile(std::string(args[1]), framed ? WriteSkinStreamProperty(store) : store);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "skin_packer: %s\n", error.what());
    return 1;
  }
  return 0;
}
