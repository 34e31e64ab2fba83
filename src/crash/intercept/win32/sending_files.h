#pragma once
// The files a report travels with: written into the temporary folder before sending,
// packed into "BugReport.zip", and deleted again afterwards.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "crash/options/options_data.h"

namespace tessalo {

struct TSendingInput {
  const TFaultOptionsData& options;
  const std::string& report;
  std::filesystem::path logPath;  // where the log lies; may be empty
  std::string screenshotPath;     // empty when no screenshot goes
  bool forMailBody = false;       // the report travels in the mail body instead
  std::function<void(std::vector<std::string>&)> addFiles;  // the attached-files event
};

class TSendingFiles {
 public:
  explicit TSendingFiles(const TSendingInput& input);
  ~TSendingFiles();
  TSendingFiles(const TSendingFiles&) = delete;
  TSendingFiles& operator=(const TSendingFiles&) = delete;

  const std::vector<std::filesystem::path>& Attachments() const { return attachments_; }
  // Packs the attachments into "BugReport.zip" in the temporary folder; empty on failure.
  std::filesystem::path PackArchive();
  // The archive that could not be sent goes beside the log under its display name; at
  // most ten such archives are kept there.
  void KeepArchive(const std::filesystem::path& logFolder);

 private:
  std::filesystem::path Temporary(const std::string& name);

  const TSendingInput& input_;
  std::string computer_;
  std::string stamp_;
  std::vector<std::filesystem::path> attachments_;
  std::vector<std::filesystem::path> temporary_;
  std::filesystem::path archive_;
};

}  // namespace tessalo
