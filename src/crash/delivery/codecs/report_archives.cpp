#include "crash/delivery/codecs/report_archives.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

#include "crash/delivery/codecs/zip_writer.h"

namespace tessalo {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows matches "*.zip" without regard to case, and lists names in that spirit.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  auto lowerLess = [](char x, char y) { return AsciiLower(x) < AsciiLower(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) {
    return false;
  }
  return a < b;
}

bool HasZipExtension(const std::string& name) {
  static constexpr std::string_view kExtension = ".zip";
  if (name.size() < kExtension.size()) {
    return false;
  }
  std::string tail = name.substr(name.size() - kExtension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(), AsciiLower);
  return tail == kExtension;
}

std::vector<std::string> ZipFileNamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) {
      continue;
    }
    std::string name = it->path().filename().string();
    if (HasZipExtension(name)) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

void DeleteEvenIfReadOnly(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add, error);
  std::filesystem::remove(file, error);
}

}  // namespace

bool ZipReportFiles(const std::filesystem::path& archive, std::string_view password,
                    const std::vector<std::filesystem::path>& files) {
  if (files.empty()) {
    return false;
  }
  try {
    TZipWriter writer(archive, password);
    for (const std::filesystem::path& file : files) {
      writer.AddFile(file, file.filename().string());
    }
    return writer.Close();
  } catch (const std::exception&) {
    return false;  // a name the narrow code page cannot hold
  }
}

void KeepArchiveCopies(const std::filesystem::path& folder) {
  try {
    std::vector<std::string> names = ZipFileNamesIn(folder);
    if (names.size() <= kKeptArchiveCopies) {
      return;
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (size_t i = 0; i < names.size() - kKeptArchiveCopies; ++i) {
      DeleteEvenIfReadOnly(folder / names[i]);
    }
  } catch (const std::exception&) {
    // Pruning is housekeeping: a name that cannot be converted leaves the folder as it is.
  }
}

}  // namespace tessalo
