#pragma once
// The drives that test_drives.sh maps into the test prefix, and helpers to
// look at them.

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::testing {

constexpr char kScratchDrive = 'k';  // 24 MiB, labelled "Tessalo Test", holds the trash
constexpr char kReadOnlyDrive = 'r';
constexpr char kNotReadyDrive = 'n';
constexpr char kNoInodeDrive = 'i';  // room for one folder, not for a file in it
constexpr char kPanelDrive = 'p';    // 1 GiB with 256 MiB + 4 KiB taken
constexpr int64_t kPanelDriveBytes = int64_t{1} << 30;
constexpr int64_t kPanelDriveTakenBytes = (int64_t{256} << 20) + 4096;

// One of the drives above (either case).
bool IsTestDrive(char letter);

// Removes everything from the drive but the test setup's own: its label file
// and the trash folder, which is emptied.
void ClearDrive(char letter);
// The names in a folder, without "." and "..", sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
// The names in the drive's root folder but the test setup's own.
std::vector<std::string> DriveEntries(char letter);
// Writes a small file with the given content.
void WriteTextFile(const std::string& name, const std::string& content);
std::string ReadTextFile(const std::string& name);
// Free bytes of the drive as the platform reports them.
int64_t FreeBytesOf(char letter);
// What lies in the trash of the test processes (XDG_DATA_HOME); nothing should.
std::vector<std::string> TrashEntries();

}  // namespace tessalo::testing
