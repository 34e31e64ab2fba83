/*
 * Reads and writes the faultlog settings file through the Windows private-profile functions. Read
 * hands a key lookup to ReadFaultlogSettings. The write methods hand a writer closure to the
 * shared write functions, after making sure the folder exists.
 */
#include "crash/dialogs/win32/faultlog_ini.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "crash/logfile/win32/log_location_win.h"

namespace tessalo {

TFaultlogIni TFaultlogIni::InApplicationData() {
  // The UTF-8 path bytes are copied unchanged into a narrow string for the ANSI profile calls.
  std::u8string folder = ApplicationDataFolder().u8string();
  return TFaultlogIni(FaultlogSettingsFileName(std::string(folder.begin(), folder.end())));
}

TFaultlogSettings TFaultlogIni::Read() const {
  return ReadFaultlogSettings(
      [this](std::string_view section, std::string_view key) -> std::optional<std::string> {
        // This sentinel default tells an absent key apart from a key present with an empty value.
        // Values longer than 1023 characters come back truncated.
        constexpr char kMissing[] = "\x01missing";
        char value[1024];
        GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), kMissing,
                                 value, sizeof value, fileName_.c_str());
        if (std::string_view(value) == kMissing) {
          return std::nullopt;
        }
        return std::string(value);
      });
}

TIniWriter TFaultlogIni::Writer() const {
  std::error_code ignored;
  // Creates the parent folder before any write so the profile functions can create the file;
  // errors are ignored.
  std::filesystem::create_directories(std::filesystem::path(fileName_).parent_path(), ignored);
  // The closure captures this, so it must be used while the TFaultlogIni lives, as both write
  // methods do.
  return [this](std::string_view section, std::string_view key, std::string_view value) {
    WritePrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                               std::string(value).c_str(), fileName_.c_str());
  };
}

void TFaultlogIni::WriteCoordinates(const TFaultlogSettings& settings) const {
  WriteFaultlogCoordinates(settings, Writer());
}

void TFaultlogIni::WriteEmail(const std::string& email) const {
  WriteFaultlogEmail(email, Writer());
}

}  // namespace tessalo
