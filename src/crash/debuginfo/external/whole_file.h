#pragma once
// Loads a debug file that lies beside a module.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tessalo::dbg {

// The file's bytes; none when it does not exist or cannot be read.
std::optional<std::vector<uint8_t>> LoadWholeFile(const std::filesystem::path& path);

}  // namespace tessalo::dbg
