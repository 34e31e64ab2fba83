/*
 * Helpers that inspect and reset the mapped test drives through the ANSI Win32 calls. ClearDrive
 * takes each name DriveEntries lists in the drive's root, deletes it with RemoveTree, and then
 * empties the trash's files and info folders. The trash is found through XDG_DATA_HOME, whose path
 * becomes a Z: path. SetupsOwn filters out the label file and the trash home, so DriveEntries
 * never lists them and ClearDrive leaves them in place. FolderEntries expects a folder path that
 * ends in a backslash, because it appends the search wildcard directly.
 */
#include "test_drives.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessalo::testing {

namespace {

constexpr char kLabelFile[] = ".windows-label";
constexpr char kTrashHome[] = ".xdg";

bool SetupsOwn(const std::string& name) {
  return name == kLabelFile || name == kTrashHome;
}

std::string TrashFolder() {
  const char* home = std::getenv("XDG_DATA_HOME");
  // With XDG_DATA_HOME "/data" this gives "Z:\\data\\Trash\\"; when it is unset, "/nonexistent"
  // yields a path that FolderEntries finds nothing in.
  std::string folder = std::string("Z:") + (home != nullptr ? home : "/nonexistent") + "/Trash/";
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return folder;
}

// Works depth first: a directory's entries go before the directory itself, because
// RemoveDirectoryA removes only empty directories. A path that does not exist is skipped, and
// failed deletions are ignored.
void RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // The path has no trailing backslash here, so one is added for FolderEntries.
    for (const std::string& name : FolderEntries(path + "\\")) {
      RemoveTree(path + "\\" + name);
    }
    RemoveDirectoryA(path.c_str());
  } else {
    DeleteFileA(path.c_str());
  }
}

}  // namespace

bool IsTestDrive(char letter) {
  // The drive constants are lower case, so 'K' and 'k' both match.
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (char drive : {kScratchDrive, kReadOnlyDrive, kNotReadyDrive, kNoInodeDrive, kPanelDrive}) {
    if (lower == drive) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // With "k:\\" the pattern is "k:\\*"; a folder without a trailing backslash would match the
  // folder's own name instead of its contents.
  std::string pattern = folder + "*";
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  // A missing folder or one with no entries gives an empty list.
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // Sorted so tests can compare against literal vectors.
  std::sort(names.begin(), names.end());
  return names;
}

void ClearDrive(char letter) {
  std::string root = std::string(1, letter) + ":\\";
  for (const std::string& name : DriveEntries(letter)) {
    RemoveTree(root + name);
  }
  for (const char* part : {"files\\", "info\\"}) {
    for (const std::string& name : FolderEntries(TrashFolder() + part)) {
      RemoveTree(TrashFolder() + part + name);
    }
  }
}

std::vector<std::string> DriveEntries(char letter) {
  std::vector<std::string> names = FolderEntries(std::string(1, letter) + ":\\");
  names.erase(std::remove_if(names.begin(), names.end(), SetupsOwn), names.end());
  return names;
}

void WriteTextFile(const std::string& name, const std::string& content) {
  // Binary mode writes the bytes unchanged, without line-end translation.
  std::ofstream file(name, std::ios::binary);
  file << content;
  // A file that could not be opened leaves the stream failed, so the error is raised here.
  if (!file) {
    throw std::runtime_error("cannot write " + name);
  }
}

std::string ReadTextFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

int64_t FreeBytesOf(char letter) {
  ULARGE_INTEGER available{};
  std::string root = std::string(1, letter) + ":\\";
  // Reports the bytes available to the calling user, or -1 when the query fails.
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, nullptr, nullptr)) {
    return -1;
  }
  return static_cast<int64_t>(available.QuadPart);
}

std::vector<std::string> TrashEntries() {
  if (std::getenv("XDG_DATA_HOME") == nullptr) {
    // A test that expects an empty trash then fails with this reason in its output.
    return {"XDG_DATA_HOME is not set"};
  }
  return FolderEntries(TrashFolder() + "files\\");
}

}  // namespace tessalo::testing
