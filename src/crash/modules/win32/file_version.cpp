/*
 * Reads what the report shows about a file using the Windows version API and file attributes. It
 * gives the fixed file version as four numbers, the FileDescription of the first listed
 * translation, the size, the local last-write time, and the long form of a path with 8.3 parts.
 * Each reader returns its defaults for any part it cannot get.
 */
#include "crash/modules/win32/file_version.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "crash/modules/module_file_name.h"
#include "crash/modules/win32/loaded_image.h"

namespace tessalo {
namespace {

std::string Utf8Of(const wchar_t* text) {
  return PathText(std::filesystem::path(text));
}

}  // namespace

TFileVersionTexts ReadFileVersionTexts(const std::filesystem::path& file) {
  TFileVersionTexts texts;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) {
    return texts;
  }
  std::vector<uint8_t> block(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
    return texts;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
      fixed != nullptr && length >= sizeof(*fixed)) {
    char version[64];
    std::snprintf(version, sizeof(version), "%u.%u.%u.%u", unsigned{HIWORD(fixed->dwFileVersionMS)},
                  unsigned{LOWORD(fixed->dwFileVersionMS)},
                  unsigned{HIWORD(fixed->dwFileVersionLS)},
                  unsigned{LOWORD(fixed->dwFileVersionLS)});
    texts.version = version;
  }
  struct TTranslation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                     reinterpret_cast<void**>(&translation), &length) &&
      translation != nullptr && length >= sizeof(*translation)) {
    wchar_t query[64];
    // The first language and code-page pair names the string table as eight hex digits: 0x0409
    // with 0x04b0 gives "040904b0".
    std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translation->language,
                  translation->codePage);
    wchar_t* description = nullptr;
    if (VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&description), &length) &&
        description != nullptr && length > 0) {
      texts.description = Utf8Of(description);
    }
  }
  return texts;
}

TFileFacts ReadFileFacts(const std::filesystem::path& file) {
  TFileFacts facts;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
    return facts;
  }
  // The high and low halves join into one 64-bit byte count.
  facts.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  FILETIME local{};
  if (FileTimeToLocalFileTime(&data.ftLastWriteTime, &local)) {
    // The local FILETIME's 64-bit count of 100-ns intervals is converted to a day-based date.
    facts.modified =
        FileTimeToDateTime((uint64_t{local.dwHighDateTime} << 32) | local.dwLowDateTime);
  }
  return facts;
}

std::filesystem::path LongPathOf(const std::filesystem::path& file) {
  const std::wstring& name = file.native();
  // Only a name with a tilde can hold an 8.3 part, so others are returned without a file system
  // call.
  if (name.find(L'~') == std::wstring::npos) {
    return file;
  }
  std::wstring longName(MAX_PATH, L'\0');
  DWORD length =
      GetLongPathNameW(name.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
  // When the buffer is too short, GetLongPathNameW returns the size it needs including the
  // terminator, so one retry with that size follows. A failure (0) or a size still too large then
  // falls back to the input.
  if (length > longName.size()) {
    longName.resize(length);
    length = GetLongPathNameW(name.c_str(), longName.data(), length);
  }
  if (length == 0 || length > longName.size()) {
    return file;
  }
  longName.resize(length);
  return longName;
}

}  // namespace tessalo
