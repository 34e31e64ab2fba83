#include "crash/debuginfo/external/whole_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tessalo::dbg {

std::optional<std::vector<uint8_t>> LoadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  try {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.gcount() != static_cast<std::streamsize>(bytes.size())) {
      return std::nullopt;
    }
    return bytes;
  } catch (const std::exception&) {
    // The readers never raise on bad data; a file too big to hold is no source.
    return std::nullopt;
  }
}

}  // namespace tessalo::dbg
