/*
 * Turns a skin's source folder into the sorted entry list the store writer takes. It reads each
 * regular .ini and .bmp file whole under its lowered name and checks every bitmap as it is read.
 * After the scan it requires exactly one INI file and no names that clash apart from case. Every
 * failure is thrown as ESkinFolderError naming the path or entry involved.
 */
#include "skin_packer/skin_folder.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

#include "skin/store/ascii_text.h"
#include "skin/store/bmp_header.h"

namespace tessalo::skin::packer {
namespace {

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  // Opening at the end makes tellg the file size. A failed open gives -1 and so the same error as
  // a failed read.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size < 0) {
    throw ESkinFolderError("Cannot read " + path.string());
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.seekg(0);
  // An empty file skips the read and becomes an entry with no bytes.
  if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    throw ESkinFolderError("Cannot read " + path.string());
  }
  return bytes;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::vector<TStoreEntry> ReadSkinFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator files(folder, error);
  if (error) {
    throw ESkinFolderError("Cannot list " + folder.string() + ": " + error.message());
  }
  std::vector<TStoreEntry> entries;
  int iniCount = 0;
  for (const std::filesystem::directory_entry& file : files) {
    if (!file.is_regular_file()) {
      continue;
    }
    // Lowering the name before the extension test makes .INI and .Bmp count too. It also turns
    // names that differ only in case into equal names, which the check after sorting catches.
    std::string name = LowerAscii(file.path().filename().string());
    bool isIni = EndsWith(name, ".ini");
    if (!isIni && !EndsWith(name, ".bmp")) {
      continue;
    }
    TStoreEntry entry{name, ReadWholeFile(file.path())};
    if (isIni) {
      ++iniCount;
    } else if (name.find(".ini") != std::string::npos) {
      throw ESkinFolderError("Bitmap name " + name + " holds \".ini\"");
    } else if (std::optional<TBmpInfo> info = ParseBmpFile(entry.bytes); !info) {
      throw ESkinFolderError(file.path().string() + " is not a usable bitmap file");
    } else if (!IsDrawableCompression(info->compression)) {
      // The skin would load it and then show nothing in its place.
      throw ESkinFolderError(file.path().string() +
                             " is run-length compressed; the skin draws only uncompressed bitmaps");
    }
    entries.push_back(std::move(entry));
  }
  if (iniCount != 1) {
    throw ESkinFolderError(folder.string() + " must hold exactly one .ini file, not " +
                           std::to_string(iniCount));
  }
  std::sort(entries.begin(), entries.end(),
            [](const TStoreEntry& a, const TStoreEntry& b) { return a.name < b.name; });
  // After sorting, equal names sit next to each other, so one adjacent scan finds any pair.
  auto duplicate = std::adjacent_find(
      entries.begin(), entries.end(),
      [](const TStoreEntry& a, const TStoreEntry& b) { return a.name == b.name; });
  if (duplicate != entries.end()) {
    throw ESkinFolderError("Two files are named " + duplicate->name + " apart from case");
  }
  return entries;
}

}  // namespace tessalo::skin::packer
