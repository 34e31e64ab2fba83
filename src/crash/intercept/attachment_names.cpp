/*
 * Builds the names of a report's attachments and splits the semicolon-separated list of extra
 * files.
 */
#include "crash/intercept/attachment_names.h"

namespace tessalo {

std::string AttachmentName(std::string_view fileName, std::string_view computerName,
                           std::string_view stamp, bool withComputer, bool withTime) {
  const size_t slash = fileName.find_last_of("\\/");
  size_t dot = fileName.rfind('.');
  // A dot counts only after the last path separator: "dir.v2\log" has no extension, so the
  // suffixes go at the end.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    dot = fileName.size();
  }
  std::string name(fileName.substr(0, dot));
  if (withComputer) {
    name += "__";
    name += computerName;
  }
  if (withTime) {
    name += "__";
    name += stamp;
  }
  name += fileName.substr(dot);
  return name;
}

std::vector<std::string> SplitFileList(std::string_view list) {
  std::vector<std::string> names;
  size_t start = 0;
  // The test is <= so that a trailing or empty piece is still examined, and the blank check drops
  // it: "a; ;b" gives a and b.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string_view::npos) {
      end = list.size();
    }
    std::string_view name = list.substr(start, end - start);
    const size_t first = name.find_first_not_of(" \t");
    const size_t last = name.find_last_not_of(" \t");
    if (first != std::string_view::npos) {
      names.emplace_back(name.substr(first, last - first + 1));
    }
    start = end + 1;
  }
  return names;
}

}  // namespace tessalo
