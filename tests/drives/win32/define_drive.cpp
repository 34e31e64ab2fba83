// Wine only: maps a drive letter to a Linux folder through Wine's mount
// manager, as winecfg does, so that running programs list the drive at once.
// A plain dosdevices link is seen by paths but not by GetLogicalDrives until
// the Wine session restarts.
//   define_drive LETTER LINUX_PATH   maps the letter
//   define_drive LETTER              removes the letter

#include <windows.h>

#include <winioctl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Wine's mount manager extension (include/ddk/mountmgr.h of Wine).
struct UnixDrive {
  ULONG size;
  ULONG type;
  ULONG fsType;
  DWORD serial;
  ULONGLONG unixDevice;
  WCHAR letter;
  USHORT mountPointOffset;
  USHORT deviceOffset;
  USHORT labelOffset;
};
constexpr DWORD kDefineUnixDrive =
    CTL_CODE(0x6d, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: define_drive LETTER [LINUX_PATH]\n");
    return 2;
  }
  const char* path = argc == 3 ? argv[2] : nullptr;
  std::vector<char> request(sizeof(UnixDrive) + (path != nullptr ? std::strlen(path) + 1 : 0));
  auto* drive = reinterpret_cast<UnixDrive*>(request.data());
  drive->size = static_cast<ULONG>(request.size());
  drive->type = path != nullptr ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
  drive->letter = static_cast<WCHAR>(argv[1][0] | 0x20);
  if (path != nullptr) {
    std::strcpy(request.data() + sizeof(UnixDrive), path);
    drive->mountPointOffset = sizeof(UnixDrive);
  }
  HANDLE manager =
      CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (manager == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no mount manager (error %lu)\n", GetLastError());
    return 1;
  }
  DWORD returned = 0;
  BOOL ok = DeviceIoControl(manager, kDefineUnixDrive, request.data(),
                            static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
  DWORD error = GetLastError();
  CloseHandle(manager);
  if (!ok) {
    std::fprintf(stderr, "cannot define drive %s: (error %lu)\n", argv[1], error);
    return 1;
  }
  return 0;
}
