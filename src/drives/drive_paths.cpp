/*
 * Converts between drive letters and numbers, and trims paths as plain strings without touching
 * the file system.
 */
#include "drives/drive_paths.h"

#include <cctype>

namespace tessalo {

int DriveNumber(char letter) {
  // 'c' and 'C' both give 3.
  return std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
}

char DriveLetterOf(int driveNumber) {
  return static_cast<char>('A' + driveNumber - 1);
}

std::string DriveRoot(char letter) {
  return std::string(1, letter) + ":\\";
}

std::string WithoutTrailingDelimiter(std::string_view path) {
  if (!path.empty() && path.back() == '\\') {
    path.remove_suffix(1);
  }
  return std::string(path);
}

std::string FolderPartOf(std::string_view path) {
  // For C:\a\b.txt this gives C:\a\, and for C:x it gives C:.
  size_t last = path.find_last_of("\\:");
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

bool EndsInBlank(std::string_view path) {
  return path.size() >= 2 && path.back() == ' ';
}

}  // namespace tessalo
