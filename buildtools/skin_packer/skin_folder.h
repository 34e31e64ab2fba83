#pragma once
// Gathers a skin's source folder into store entries.

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "skin_packer/store_writer.h"

namespace tessalo::skin::packer {

class ESkinFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder's .ini file and .bmp files (extensions in any case; other files and
// subfolders are left out), named by their lowered file names and sorted by name so
// the same folder always packs to the same bytes. Throws ESkinFolderError unless there
// is exactly one .ini, every .bmp is a bitmap file the program can show (uncompressed), no two
// names differ only in case, and no bitmap's name holds ".ini" (the loader finds the INI text as
// the first entry whose name does).
std::vector<TStoreEntry> ReadSkinFolder(const std::filesystem::path& folder);

}  // namespace tessalo::skin::packer
