#pragma once
// The output folder offered at the first start, when nothing is saved yet.

#include <string>

namespace tessalo {

// `programFolder` when files can be created in it, otherwise the user's
// Documents folder (an ordinary user may not write where programs are installed).
std::string FirstStartOutputFolder(const std::string& programFolder);

// True when a file can be created in the folder; the probe file is gone at once.
bool FolderWritable(const std::string& folder);

// The user's Documents folder with a trailing delimiter, or empty when unknown.
std::string DocumentsFolder();

}  // namespace tessalo
