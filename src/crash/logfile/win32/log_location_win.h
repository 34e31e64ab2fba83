#pragma once
// Where the log file of a module goes on this machine: its first place when a file
// there can be opened for reading and writing, else under the application-data folder.

#include <filesystem>
#include <string>

#include "crash/logfile/log_location.h"

namespace tessalo {

// The shell's per-user application-data folder, else %AppData%, else the root of the
// current drive.
std::filesystem::path ApplicationDataFolder();

// Creates the missing folders of the chosen place. Empty when neither place can hold
// the file: the log is then not written.
std::filesystem::path ChooseLogFile(const TLogNameSource& source);

}  // namespace tessalo
