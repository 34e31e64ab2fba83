#pragma once
// Packing a bug report's files into one archive, and pruning the archives that
// could not be sent and were kept in the log folder.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tessalo {

constexpr size_t kKeptArchiveCopies = 10;

// Zips every file under its name without folder, the name in UTF-8; an empty list
// creates no archive. True when the archive was written (files that cannot be read or
// whose name has no UTF-8 form are left out of it).
bool ZipReportFiles(const std::filesystem::path& archive, std::string_view password,
                    const std::vector<std::filesystem::path>& files);

// Keeps the last kKeptArchiveCopies "*.zip" files of the folder in name order (so with
// date-stamped names, the newest) and deletes the others, read-only or not.
void KeepArchiveCopies(const std::filesystem::path& folder);

}  // namespace tessalo
