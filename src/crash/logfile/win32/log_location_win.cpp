/*
 * Picks the log file's path on Windows. Each candidate is probed with an open for reading and
 * writing. The module's first place is tried first, then a fallback under the application-data
 * folder. UTF-8 names are converted to paths, and a name that fails conversion gives no log.
 */
#include "crash/logfile/win32/log_location_win.h"

#include <windows.h>

#include <shlobj.h>

#include <system_error>

#include "framework/handles.h"

namespace tessalo {
namespace {

std::filesystem::path FromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A probe leaves no file behind where there was none.
bool CanOpenForReadingAndWriting(const std::filesystem::path& file) {
  std::error_code error;
  // Missing folders are created and are kept even if the probe then fails. Errors here are
  // ignored, and the open below decides.
  std::filesystem::create_directories(file.parent_path(), error);
  UniqueFile handle(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) {
    return false;
  }
  // After a successful OPEN_ALWAYS, ERROR_ALREADY_EXISTS means the file was there before.
  // Otherwise this call created it.
  bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  // The handle is closed before the delete so that the deletion is not blocked by this open.
  handle.Reset();
  if (created) {
    DeleteFileW(file.c_str());
  }
  return true;
}

}  // namespace

std::filesystem::path ApplicationDataFolder() {
  wchar_t folder[MAX_PATH];
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) &&
      folder[0] != L'\0') {
    return folder;
  }
  DWORD length = GetEnvironmentVariableW(L"AppData", folder, MAX_PATH);
  // A zero length means the variable is unset. A length of MAX_PATH or more is the size a bigger
  // buffer would need, so the buffer holds nothing usable.
  if (length > 0 && length < MAX_PATH) {
    return folder;
  }
  length = GetCurrentDirectoryW(MAX_PATH, folder);
  if (length > 0 && length < MAX_PATH) {
    // For example, a current directory "D:\work\x" gives "D:\".
    return std::filesystem::path(folder).root_path();
  }
  return L"C:\\";
}

std::filesystem::path ChooseLogFile(const TLogNameSource& source) {
  try {
    std::string first = LogFileName(source);
    std::filesystem::path firstPlace = FromUtf8(first);
    if (CanOpenForReadingAndWriting(firstPlace)) {
      return firstPlace;
    }
    std::filesystem::path fallback =
        FromUtf8(FallbackLogFileName(ToUtf8(ApplicationDataFolder()), source.modulePath, first));
    if (CanOpenForReadingAndWriting(fallback)) {
      return fallback;
    }
  } catch (const std::exception&) {
    // A name without a UTF-16 form: no log, as when neither place can be written.
  }
  return {};
}

}  // namespace tessalo
