/*
 * Asks Windows about drives, folders and files, turning off the critical-error box around drive
 * queries so empty media fail quietly. Write protection is judged by creating and deleting a
 * temporary file in the root, and, when NeedsScratchFolderProbe asks for it, in a scratch folder;
 * CountsAsWriteProtected combines the two errors. ForceFolder creates missing parent folders
 * recursively, and DeleteFolderTree hands the removal to the shell.
 */
#include "drives/win32/drive_services.h"

#include <windows.h>

#include <shellapi.h>

#include <cctype>
#include <cstring>

#include "base/errors.h"
#include "base/win32/vorm_tpu.h"
#include "drives/win32/critical_errors_suppressed.h"
#include "drives/win32/scratch_folder.h"
#include "drives/write_protection.h"
#include "framework/handles.h"

namespace tessalo {

namespace {

constexpr size_t kNameBufferSize = 261;
// The shell's source buffer; the path must leave room for the double terminator.
constexpr size_t kShellPathBufferSize = 256;

std::optional<DriveSize> QueryRoot(const std::string& root) {
  ULARGE_INTEGER available{};
  ULARGE_INTEGER total{};
  // Free bytes are those available to the calling user, not the volume's total free space.
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, nullptr)) {
    return std::nullopt;
  }
  return DriveSize{static_cast<int64_t>(total.QuadPart), static_cast<int64_t>(available.QuadPart)};
}

// 0 when a temporary file can be created and removed in the folder; otherwise
// the platform's answer.
unsigned long WriteProbeError(const std::string& folder) {
  char name[kNameBufferSize] = {};
  SetLastError(ERROR_SUCCESS);
  // The name comes back even when no file was made (Wine): the delete tells.
  GetTempFileNameA(folder.c_str(), "RWRO", 0, name);
  DWORD createError = GetLastError();
  if (createError == ERROR_WRITE_PROTECT) {
    return createError;
  }
  if (name[0] != '\0' && DeleteFileA(name)) {
    return ERROR_SUCCESS;
  }
  DWORD deleteError = GetLastError();
  if (createError != ERROR_SUCCESS) {
    return createError;
  }
  return deleteError != ERROR_SUCCESS ? deleteError : ERROR_ACCESS_DENIED;
}

}  // namespace

bool DiskPresent(int driveNumber) {
  TCriticalErrorsSuppressed quiet;
  std::optional<DriveSize> size = QueryRoot(DriveRoot(DriveLetterOf(driveNumber)));
  int64_t total = size ? size->totalBytes : -1;
  // True exactly when the size query succeeded.
  return total != -1;
}

bool DriveReady(char letter) {
  return DiskPresent(DriveNumber(letter));
}

bool DriveAccessible(char letter) {
  DWORD code;
  {
    TCriticalErrorsSuppressed quiet;
    WIN32_FIND_DATAA found;
    std::string pattern = DriveRoot(letter) + "*.*";
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      code = ERROR_SUCCESS;
    } else {
      code = GetLastError();
    }
  }
  // An empty root reports file-not-found and still counts as accessible; other errors, such as no
  // medium, do not.
  return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES;
}

bool DriveIsWriteProtected(char letter, TScratchFolder& scratch) {
  TCriticalErrorsSuppressed quiet;
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // The letter is upper-cased only for this check; the probes below use it as given.
  if (upper < 'A' || upper > 'Z') {
    throw EAssertionFailed("Invalid drive specification");
  }
  unsigned long rootError = WriteProbeError(DriveRoot(letter));
  unsigned long folderError = ERROR_SUCCESS;
  if (NeedsScratchFolderProbe(rootError)) {
    folderError = scratch.Create();
    if (folderError == ERROR_SUCCESS) {
      folderError = WriteProbeError(scratch.Path());
    }
  }
  return CountsAsWriteProtected(rootError, folderError);
}

int64_t DriveFreeBytes(char letter) {
  if (!DriveAccessible(letter) || !DriveReady(letter)) {
    // Gives 0 for a drive that cannot be read, and -1 only when it passed both checks and the size
    // query still fails.
    return 0;
  }
  TCriticalErrorsSuppressed quiet;
  std::optional<DriveSize> size = QueryRoot(DriveRoot(letter));
  return size ? size->freeBytes : -1;
}

std::string VolumeLabelOf(char letter) {
  TCriticalErrorsSuppressed quiet;
  char label[kNameBufferSize] = {};
  if (!GetVolumeInformationA(DriveRoot(letter).c_str(), label, kNameBufferSize, nullptr, nullptr,
                             nullptr, nullptr, 0)) {
    label[0] = '\0';
  }
  DWORD length = static_cast<DWORD>(std::strlen(label));
  // The label takes the letter's case: 'c' gives a lower-case label and 'C' an upper-case one.
  if (static_cast<unsigned char>(letter) >= 'a') {
    CharLowerBuffA(label, length);
  } else {
    CharUpperBuffA(label, length);
  }
  return std::string("[") + label + "]";
}

std::optional<DriveSize> QueryDriveSize(int driveNumber) {
  TCriticalErrorsSuppressed quiet;
  return QueryRoot(DriveRoot(DriveLetterOf(driveNumber)));
}

int64_t UserFreeBytes(char letter) {
  std::optional<DriveSize> size = QueryDriveSize(DriveNumber(letter));
  return size ? size->freeBytes : -1;
}

bool FolderExists(const std::string& path) {
  if (EndsInBlank(path)) {
    return false;
  }
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ForceFolder(const std::string& path) {
  if (path.empty()) {
    return false;
  }
  std::string folder = WithoutTrailingDelimiter(path);
  if (folder.size() < 3 || FolderExists(folder)) {
    return true;
  }
  std::string parent = FolderPartOf(folder);
  if (parent == folder) {
    return true;
  }
  return ForceFolder(parent) && CreateDirectoryA(folder.c_str(), nullptr);
}

int PrepareFolder(const std::string& path) {
  if (FolderExists(path)) {
    return 0;
  }
  if (ForceFolder(path)) {
    return 1;
  }
  MsgError("Cannot create directory!\r\n" + path);
  return -1;
}

bool DeleteFolderTree(const std::string& path) {
  try {
    std::string folder = WithoutTrailingDelimiter(path);
    // Refuses a bare drive such as C:, and any path without room for the shell's two terminating
    // zero bytes.
    if (folder.size() <= 2 || folder.size() + 2 > kShellPathBufferSize) {
      return false;
    }
    // The zero-filled buffer already holds both terminators after the copied path.
    char source[kShellPathBufferSize] = {};
    std::memcpy(source, folder.data(), folder.size());
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = nullptr;
    operation.wFunc = FO_DELETE;
    operation.pFrom = source;
    operation.pTo = nullptr;
    // No FOF_ALLOWUNDO: scratch data must give its space back, not wait in a bin.
    operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT;
    return SHFileOperationA(&operation) == 0;
  } catch (...) {
    return false;
  }
}

bool FileExistsMsg(const std::string& name) {
  DWORD attributes = GetFileAttributesA(name.c_str());
  // A directory counts as a missing file here, and the user is told about it.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return true;
  }
  ShowMsg(name.empty() ? std::string("No file specified!")
                       : "File \"" + name + "\" does not exist");
  return false;
}

int64_t FileSizeOf(const std::string& name) {
  if (!FileExistsMsg(name)) {
    return -1;
  }
  // Sharing for both read and write lets a file that another program has open still be measured.
  UniqueFile file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.Get(), &size)) {
    return -1;
  }
  return size.QuadPart;
}

}  // namespace tessalo
