#pragma once
// Drive and folder services of the utility unit: readiness, write protection,
// free space and labels of drives; creating and removing folders; file sizes.
// The drive queries suppress the system's critical-error dialogs while they
// run. Nothing here raises, except DriveIsWriteProtected for a non-letter.

#include <cstdint>
#include <optional>
#include <string>

#include "drives/drive_paths.h"

namespace tessalo {

// True when the drive's total size can be read (drive number 1 is A).
bool DiskPresent(int driveNumber);
bool DriveReady(char letter);
// True when a search of the root folder succeeds or finds nothing.
bool DriveAccessible(char letter);
class TScratchFolder;

// True when the drive answers a temporary file in its root folder with "write
// protected", or refuses it for another reason and then also refuses one in
// the scratch folder, which is created for that (see write_protection.h).
// Throws EAssertionFailed for a character that is not a drive letter.
bool DriveIsWriteProtected(char letter, TScratchFolder& scratch);
// Free bytes available to the user; 0 when the drive is not accessible or not
// ready, -1 when the last query fails.
int64_t DriveFreeBytes(char letter);
// "[label]", in the case of the letter given; "[]" without a readable label.
std::string VolumeLabelOf(char letter);

struct DriveSize {
  int64_t totalBytes = 0;
  int64_t freeBytes = 0;  // available to the calling user
};
// Total and free bytes from one query of the root folder, without readiness checks.
std::optional<DriveSize> QueryDriveSize(int driveNumber);
// Free bytes available to the user, without readiness checks; -1 when the query fails.
int64_t UserFreeBytes(char letter);

bool FolderExists(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceFolder(const std::string& path);
// 0: the folder existed; 1: it was created; -1: it could not be created, and
// the user has been told.
int PrepareFolder(const std::string& path);
// Deletes the folder with everything in it, for good (nothing goes to a
// recycle bin). Refuses drive roots and paths that do not fit the shell's buffer.
bool DeleteFolderTree(const std::string& path);

// True when the file exists; otherwise the user is told.
bool FileExistsMsg(const std::string& name);
// The file's size; -1 on any failure (a missing file is told to the user).
int64_t FileSizeOf(const std::string& name);

}  // namespace tessalo
