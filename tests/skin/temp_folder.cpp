/*
 * Gives each test a fresh folder under the system temporary folder, named after the process id and
 * a per-process counter so that folders of one run and of parallel runs do not collide. The folder
 * is removed with its contents when the object is destroyed. Write puts a file into it from bytes
 * or text and returns its path, and ReadFile reads a whole file back as bytes.
 */
#include "temp_folder.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace tessalo::skin::fixtures {

TTempFolder::TTempFolder() {
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("skin_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // Clears anything left behind under the same name before creating the folder empty.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TTempFolder::Write(const std::string& name,
                                         std::span<const uint8_t> bytes) const {
  std::filesystem::path file = path_ / name;
  // The stream is a temporary, closed at the end of the statement, so the file is complete once
  // the path is returned.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::filesystem::path TTempFolder::Write(const std::string& name, const std::string& text) const {
  return Write(
      name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>());
}

}  // namespace tessalo::skin::fixtures
