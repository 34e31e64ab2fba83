#pragma once
// The names under which a report's files travel.

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

// "__" + computer name and/or "__" + the time as yyyymmddhhnnss before the extension:
// "BugReport.zip" becomes "BugReport__PC__20250105090307.zip".
std::string AttachmentName(std::string_view fileName, std::string_view computerName,
                           std::string_view stamp, bool withComputer, bool withTime);

// The ExtraFiles option split at the list separator, blanks around names dropped.
std::vector<std::string> SplitFileList(std::string_view list);

}  // namespace tessalo
