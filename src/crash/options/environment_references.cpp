/*
 * Replaces %name% references in a text with values from a TEnvironmentSource.
 * ExpandEnvironmentReferences scans the text once. For each span between two "%" whose inside
 * passes IsName, it asks ValueOf, which tries the source's variable lookup first and only then the
 * date, time and current-folder providers. StandardEnvironment builds a source from the C
 * library's environment, the local clock read through LocalNow, and the current folder; any
 * provider left empty yields an empty string.
 */
#include "crash/options/environment_references.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace tessalo {
namespace {

bool IsNameCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    return true;
  }
  return c == '_' || c == '-' || c == '.' || c == '(' || c == ')' || c == '$';
}

bool IsName(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    if (!IsNameCharacter(c)) {
      return false;
    }
  }
  return true;
}

// Folds only ASCII capitals, so other bytes must match exactly; texts of different lengths never
// match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
    if (x != y) {
      return false;
    }
  }
  return true;
}

std::string Call(const std::function<std::string()>& provider) {
  return provider ? provider() : std::string();
}

// A set variable wins over the built-in names, so with a variable named time set, "%time%" gives
// its value and not the clock. A lookup that returns nullopt falls through to "date", "time" and
// "cd"; any other unknown name gives an empty string.
std::string ValueOf(const std::string& name, const TEnvironmentSource& source) {
  if (source.variable) {
    if (std::optional<std::string> value = source.variable(name)) {
      return *value;
    }
  }
  if (EqualsIgnoringCase(name, "date")) {
    return Call(source.date);
  }
  if (EqualsIgnoringCase(name, "time")) {
    return Call(source.time);
  }
  if (EqualsIgnoringCase(name, "cd")) {
    return Call(source.currentFolder);
  }
  return {};
}

std::tm LocalNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

}  // namespace

TEnvironmentSource StandardEnvironment() {
  TEnvironmentSource source;
  source.variable = [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
      return std::nullopt;
    }
    return std::string(value);
  };
  source.date = [] {
    std::tm local = LocalNow();
    // 16 bytes hold the 10 characters of "yyyy-mm-dd" plus the terminator, and snprintf never
    // writes past them.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return std::string(text);
  };
  source.time = [] {
    std::tm local = LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(text);
  };
  source.currentFolder = [] {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
  };
  return source;
}

// Example "%%TEMP%": the first "%" closes at index 1 around an empty name, so it is kept and
// scanning resumes at index 1, whose "%" closes at index 6 around "TEMP". An unclosed "%", or one
// whose span holds a blank as in "100% done%", stays as written.
std::string ExpandEnvironmentReferences(std::string_view text, const TEnvironmentSource& source) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      out += text[i++];
      continue;
    }
    size_t close = text.find('%', i + 1);
    if (close == std::string_view::npos || !IsName(text.substr(i + 1, close - i - 1))) {
      // Not a reference: keep the "%" and look again from the next character, which
      // may be the "%" that opens a real reference.
      out += text[i++];
      continue;
    }
    // A reference without a value disappears; scanning resumes after the closing "%", so that "%"
    // never opens another reference.
    out += ValueOf(std::string(text.substr(i + 1, close - i - 1)), source);
    i = close + 1;
  }
  return out;
}

}  // namespace tessalo
