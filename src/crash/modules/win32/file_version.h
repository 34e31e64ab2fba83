#pragma once
// What the report tells about a file: the texts of its version resource, its size and
// its last write.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tessalo {

struct TFileVersionTexts {
  std::string description;  // FileDescription of the first translation
  std::string version;      // file version as "a.b.c.d"; empty without a resource
};

TFileVersionTexts ReadFileVersionTexts(const std::filesystem::path& file);

struct TFileFacts {
  uint64_t size = 0;
  double modified = 0;  // local time, days since 1899-12-30; 0 when unknown
};

TFileFacts ReadFileFacts(const std::filesystem::path& file);

// 8.3 parts ("PROGRA~1") expanded to their long names; the name itself when it has none
// or the file cannot be found.
std::filesystem::path LongPathOf(const std::filesystem::path& file);

}  // namespace tessalo
