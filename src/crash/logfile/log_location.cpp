/*
 * Builds log file names from string rules alone. LogNameSourceOf gathers the folder, the module
 * path and an optional computer name; LogFileName joins them into the log's name;
 * FallbackLogFileName moves that name under the application-data folder. NameStart splits names at
 * "\", "/" or ":".
 */
#include "crash/logfile/log_location.h"

#include <algorithm>
#include <cctype>

#include "crash/options/option_flags.h"

namespace tessalo {
namespace {

constexpr std::string_view kLogExtension = ".flog";

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         std::equal(tail.begin(), tail.end(), text.end() - tail.size(), [](char a, char b) {
           // The unsigned char cast keeps tolower defined for bytes above 127; the match ignores
           // ASCII case.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

size_t NameStart(std::string_view path) {
  // A colon counts as a separator too, so "C:App.exe" yields the name "App.exe".
  size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, NameStart(path)));
}

std::string NameWithoutExtension(std::string_view path) {
  std::string name(path.substr(NameStart(path)));
  size_t dot = name.rfind('.');
  // Only the last extension is removed: "App.vshost.exe" gives "App.vshost", and a name with no
  // dot is kept whole.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WithTrailingSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
    folder += '\\';
  }
  return folder;
}

void RemoveAll(std::string& text, std::string_view part) {
  // The search restarts at the erase point, because erasing moved the following text there;
  // "App.vshost" becomes "App".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
}

}  // namespace

std::string FileNameSafe(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    // Control characters below 32 are replaced as well as the reserved ones.
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  return safe;
}

TLogNameSource LogNameSourceOf(const TFaultOptionsData& options, std::string_view modulePath,
                               std::string_view computerName,
                               const TEnvironmentSource& environment) {
  TLogNameSource source;
  source.logFolder = ExpandEnvironmentReferences(options.logFolder, environment);
  source.modulePath = std::string(modulePath);
  if (options.reportParts & report_parts::kComputerNameInLogName) {
    source.computerName = std::string(computerName);
  }
  return source;
}

std::filesystem::path XmlCopyName(const std::filesystem::path& logFile,
                                  const std::filesystem::path& folder) {
  return folder / logFile.filename().replace_extension(".xml");
}

std::string LogFileName(const TLogNameSource& source) {
  std::string fileName;
  if (EndsWithIgnoringCase(source.logFolder, kLogExtension)) {
    fileName = source.logFolder;
  } else {
    std::string name = NameWithoutExtension(source.modulePath);
    RemoveAll(name, ".vshost");
    std::string folder = source.logFolder.empty() ? FolderOf(source.modulePath)
                                                  : WithTrailingSeparator(source.logFolder);
    fileName = folder + name + std::string(kLogExtension);
  }
  // Both branches end in ".flog" (in any case for the first), so the computer name goes just
  // before those five characters. For example, module "C:\Prog\App.exe" with no LogFolder and
  // computer "PC1" gives "C:\Prog\App_PC1.flog".
  if (!source.computerName.empty()) {
    fileName.insert(fileName.size() - kLogExtension.size(),
                    "_" + FileNameSafe(source.computerName));
  }
  return fileName;
}

std::string FallbackLogFileName(std::string_view applicationDataFolder, std::string_view modulePath,
                                std::string_view logFileName) {
  // Example: folder "C:\Data", module "C:\Prog\App.exe" and log "D:\Logs\App.flog" give
  // "C:\Data\Faultlog\App\App.flog". Unlike LogFileName, this does not remove ".vshost".
  return WithTrailingSeparator(std::string(applicationDataFolder)) + "Faultlog\\" +
         NameWithoutExtension(modulePath) + "\\" +
         std::string(logFileName.substr(NameStart(logFileName)));
}

}  // namespace tessalo
