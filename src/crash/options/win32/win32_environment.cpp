/*
 * Supplies the environment source's callbacks from Win32 calls: variable lookup, local date and
 * time as text, and the current folder. Variables are read with a growing buffer, since the API
 * only reports the needed size after a failed try.
 */
#include "crash/options/win32/win32_environment.h"

#include <windows.h>

#include <cstdio>

namespace tessalo {
namespace {

std::optional<std::string> VariableValue(const std::string& name) {
  std::string value(64, '\0');
  for (;;) {
    // Cleared first, so a 0 result can be told apart: a missing variable sets
    // ERROR_ENVVAR_NOT_FOUND, an empty one leaves no error.
    SetLastError(ERROR_SUCCESS);
    DWORD length =
        GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) {
      // An empty variable also gives 0, but leaves no error.
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return std::string();
    }
    // On success the length excludes the terminator and so is below the buffer size; a value too
    // big returns the needed size instead. A 100-char value first gives 101, the buffer grows to
    // 101, and the retry returns 100.
    if (length < value.size()) {
      value.resize(length);
      return value;
    }
    value.resize(length);  // the size needed, terminator included
  }
}

std::string CurrentFolder() {
  // With no buffer the call returns the size needed, terminator included.
  DWORD length = GetCurrentDirectoryA(0, nullptr);
  if (length == 0) {
    return {};
  }
  std::string folder(length, '\0');
  length = GetCurrentDirectoryA(length, folder.data());
  // The second call returns the length without the terminator, which the resize trims off.
  folder.resize(length);
  return folder;
}

}  // namespace

TEnvironmentSource Win32Environment() {
  TEnvironmentSource source;
  source.variable = VariableValue;
  source.date = [] {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    // Year as four digits, month and day as two, joined by hyphens.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{now.wYear}, unsigned{now.wMonth},
                  unsigned{now.wDay});
    return std::string(text);
  };
  source.time = [] {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    // Hours, minutes and seconds as two digits each, joined by colons.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{now.wHour}, unsigned{now.wMinute},
                  unsigned{now.wSecond});
    return std::string(text);
  };
  source.currentFolder = CurrentFolder;
  return source;
}

}  // namespace tessalo
