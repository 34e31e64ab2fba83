#pragma once
// Where a module's log file lies: the rules on names, without touching the disk. Paths
// are Windows paths with "\" as separator.

#include <filesystem>
#include <string>
#include <string_view>

#include "crash/options/environment_references.h"
#include "crash/options/options_data.h"

namespace tessalo {

struct TLogNameSource {
  std::string logFolder;   // the LogFolder option, environment references expanded
  std::string modulePath;  // the module's full file name
  // Put before the extension when ComputerNameInLogName is set; empty otherwise.
  std::string computerName;
};

// The name parts that a module's options give: LogFolder with its environment
// references expanded, and the computer name only with ComputerNameInLogName.
TLogNameSource LogNameSourceOf(const TFaultOptionsData& options, std::string_view modulePath,
                               std::string_view computerName,
                               const TEnvironmentSource& environment);

// The log file's name: the LogFolder (or, without one, the module's folder) and the
// module's name with ".flog"; a LogFolder that ends in ".flog" is the whole name.
std::string LogFileName(const TLogNameSource& source);

// Where the log goes when the first place cannot be written: "Faultlog\<program>\" under
// the application-data folder, with the first place's file name.
std::string FallbackLogFileName(std::string_view applicationDataFolder, std::string_view modulePath,
                                std::string_view logFileName);

// The XML copy: the log's file name with ".xml", in the given (temporary) folder.
std::filesystem::path XmlCopyName(const std::filesystem::path& logFile,
                                  const std::filesystem::path& folder);

// Characters that a file name cannot hold become "_".
std::string FileNameSafe(std::string_view text);

}  // namespace tessalo
