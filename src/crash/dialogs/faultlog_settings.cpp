/*
 * Maps TFaultlogSettings to and from INI values through reader and writer callbacks from the
 * caller. Window size, position, state and column widths go in "Coordinates", and the e-mail
 * address goes in "User". Reading starts from the struct's defaults and overwrites only keys that
 * are present and parse as whole integers. Writing skips Left or Top when either is absent, so a
 * later read leaves it unset.
 */
#include "crash/dialogs/faultlog_settings.h"

#include <charconv>

namespace tessalo {
namespace {

constexpr std::string_view kCoordinates = "Coordinates";
constexpr std::string_view kUser = "User";

std::optional<int> ParseInt(std::string_view text) {
  // Only spaces are trimmed: " 12 " parses, while "12px", "+12", an empty text and out-of-range
  // numbers all give none.
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ReadInt(const TIniReader& read, std::string_view key) {
  std::optional<std::string> text = read(kCoordinates, key);
  return text ? ParseInt(*text) : std::nullopt;
}

// A missing or unreadable value leaves the default in place.
void ReadInto(const TIniReader& read, std::string_view key, int& value) {
  if (std::optional<int> stored = ReadInt(read, key)) {
    value = *stored;
  }
}

template <size_t N>
void ReadColumns(const TIniReader& read, std::string_view prefix, std::array<int, N>& widths) {
  for (size_t i = 0; i < N; ++i) {
    // The keys are numbered from 0, such as "Col0" to "Col5", "ColMod0" to "ColMod6", and
    // "ColPro0" to "ColPro7".
    ReadInto(read, std::string(prefix) + std::to_string(i), widths[i]);
  }
}

template <size_t N>
void WriteColumns(const TIniWriter& write, std::string_view prefix,
                  const std::array<int, N>& widths) {
  for (size_t i = 0; i < N; ++i) {
    write(kCoordinates, std::string(prefix) + std::to_string(i), std::to_string(widths[i]));
  }
}

}  // namespace

TFaultlogSettings ReadFaultlogSettings(const TIniReader& read) {
  TFaultlogSettings settings;
  ReadInto(read, "Width", settings.width);
  ReadInto(read, "Height", settings.height);
  // Left and Top stay empty when absent rather than taking a default, which lets placement centre
  // the window.
  settings.left = ReadInt(read, "Left");
  settings.top = ReadInt(read, "Top");
  ReadInto(read, "WindowsState", settings.windowState);
  // Any other stored state, such as 2, is read as normal.
  if (settings.windowState != kWindowStateMaximized &&
      settings.windowState != kWindowStateMinimized) {
    settings.windowState = kWindowStateNormal;
  }
  ReadColumns(read, "Col", settings.callStackColumns);
  ReadColumns(read, "ColMod", settings.moduleColumns);
  ReadColumns(read, "ColPro", settings.processColumns);
  if (std::optional<std::string> email = read(kUser, "Email")) {
    settings.email = *email;
  }
  return settings;
}

void WriteFaultlogCoordinates(const TFaultlogSettings& settings, const TIniWriter& write) {
  write(kCoordinates, "Width", std::to_string(settings.width));
  write(kCoordinates, "Height", std::to_string(settings.height));
  // An unknown position is not written, so no stale key is put in its place.
  if (settings.left) {
    write(kCoordinates, "Left", std::to_string(*settings.left));
  }
  if (settings.top) {
    write(kCoordinates, "Top", std::to_string(*settings.top));
  }
  write(kCoordinates, "WindowsState", std::to_string(settings.windowState));
  WriteColumns(write, "Col", settings.callStackColumns);
  WriteColumns(write, "ColMod", settings.moduleColumns);
  WriteColumns(write, "ColPro", settings.processColumns);
}

void WriteFaultlogEmail(std::string_view email, const TIniWriter& write) {
  write(kUser, "Email", email);
}

std::string FaultlogSettingsFileName(std::string_view applicationDataFolder) {
  std::string name(applicationDataFolder);
  // For example, "C:\Data" becomes "C:\Data\Faultlog\Faultlog.ini". An empty folder gives the
  // relative "Faultlog\Faultlog.ini".
  if (!name.empty() && name.back() != '\\') {
    name += '\\';
  }
  return name + "Faultlog\\Faultlog.ini";
}

}  // namespace tessalo
