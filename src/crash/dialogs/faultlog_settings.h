#pragma once
// The per-user settings of the report dialogs ("Faultlog.ini"): the detailed dialog's
// size, place, state and column widths, and the last e-mail address typed.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessalo {

inline constexpr int kWindowStateNormal = 1;
inline constexpr int kWindowStateMaximized = 3;
inline constexpr int kWindowStateMinimized = 6;

struct TFaultlogSettings {
  int width = 745;
  int height = 468;
  std::optional<int> left;  // none: centred on the work area
  std::optional<int> top;
  int windowState = kWindowStateNormal;
  std::array<int, 6> callStackColumns = {89, 92, 126, 126, 200, 61};
  std::array<int, 7> moduleColumns = {80, 96, 175, 50, 54, 712, 80};
  std::array<int, 8> processColumns = {48, 134, 232, 56, 57, 47, 52, 330};
  std::string email;

  bool operator==(const TFaultlogSettings&) const = default;
};

// Reads one value of a section; none when the key is missing.
using TIniReader =
    std::function<std::optional<std::string>(std::string_view section, std::string_view key)>;
using TIniWriter =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;

// Missing or unreadable values keep their defaults.
TFaultlogSettings ReadFaultlogSettings(const TIniReader& read);

// The detailed dialog's coordinates and columns ("Coordinates").
void WriteFaultlogCoordinates(const TFaultlogSettings& settings, const TIniWriter& write);
// The e-mail address ("User").
void WriteFaultlogEmail(std::string_view email, const TIniWriter& write);

// "Faultlog\Faultlog.ini" under the per-user application-data folder.
std::string FaultlogSettingsFileName(std::string_view applicationDataFolder);

}  // namespace tessalo
