#pragma once
// Faultlog.ini on disk, through the platform's profile functions. Failures to write are
// ignored: the settings are a convenience.

#include <string>

#include "crash/dialogs/faultlog_settings.h"

namespace tessalo {

class TFaultlogIni {
 public:
  explicit TFaultlogIni(std::string fileName) : fileName_(std::move(fileName)) {}
  // The file in its usual place, under the per-user application-data folder.
  static TFaultlogIni InApplicationData();

  TFaultlogSettings Read() const;
  void WriteCoordinates(const TFaultlogSettings& settings) const;
  void WriteEmail(const std::string& email) const;
  const std::string& FileName() const { return fileName_; }

 private:
  TIniWriter Writer() const;
  std::string fileName_;
};

}  // namespace tessalo
