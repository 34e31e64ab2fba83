/*
 * Makes a new, uniquely named folder under the system temp directory, writes test files into it,
 * and deletes it along with its contents when the object goes away.
 */
#include "temp_folder.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tessalo::test {

TempFolder::TempFolder() {
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // create_directory returns false when the path already exists, so a clash moves on to the next
  // suffix. After 100 clashes, construction throws.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = std::filesystem::temp_directory_path() /
            ("tessalo-dbg-" + std::to_string(stamp) + "-" + std::to_string(attempt));
    if (std::filesystem::create_directory(path_)) {
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::Write(std::string_view name, std::string_view text) const {
  std::ofstream file(path_ / name, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace tessalo::test
