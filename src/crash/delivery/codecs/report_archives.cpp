#include "crash/delivery/codecs/report_archives.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "crash/delivery/codecs/zip_writer.h"

namespace tessalo {
namespace {

using NativeChar = std::filesystem::path::value_type;
using NativeName = std::filesystem::path::string_type;  // wide on Windows: no code page loss

NativeChar AsciiLower(NativeChar c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<NativeChar>(c - 'A' + 'a') : c;
}

// Windows matches "*.zip" without regard to case, and names are ordered in that spirit.
bool LessIgnoringCase(const NativeName& a, const NativeName& b) {
  auto lowerLess = [](NativeChar x, NativeChar y) { return AsciiLower(x) < AsciiLower(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) {
    return false;
  }
  return a < b;
}

bool HasZipExtension(const NativeName& name) {
  static const NativeName kExtension = std::filesystem::path(".zip").native();
  if (name.size() < kExtension.size()) {
    return false;
  }
  return std::equal(kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
                    [](NativeChar x, NativeChar y) { return x == AsciiLower(y); });
}

std::vector<NativeName> ZipFileNamesIn(const std::filesystem::path& folder) {
  std::vector<NativeName> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) {
      continue;
    }
    NativeName name = it->path().filename().native();
    if (HasZipExtension(name)) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

// UTF-8, so that no name depends on the code page. Nothing for a name that has no UTF-8
// form (a wide name with a lone surrogate): that file is left out, the others stay.
std::optional<std::string> Utf8FileNameOf(const std::filesystem::path& file) {
  try {
    std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
      std::optional<std::string> name = Utf8FileNameOf(file);
      if (name) {
        writer.AddFile(file, *name);
      }
    }
    return writer.Close();
  } catch (const std::exception&) {
    return false;
  }
}

void KeepArchiveCopies(const std::filesystem::path& folder) {
  try {
    std::vector<NativeName> names = ZipFileNamesIn(folder);
    if (names.size() <= kKeptArchiveCopies) {
      return;
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    for (size_t i = 0; i < names.size() - kKeptArchiveCopies; ++i) {
      DeleteEvenIfReadOnly(folder / names[i]);
    }
  } catch (const std::exception&) {
    // Pruning is housekeeping: on failure the folder stays as it is.
  }
}

}  // namespace tessalo
