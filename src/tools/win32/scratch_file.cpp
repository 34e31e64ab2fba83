/*
 * Creates, fills and closes the drive tools' scratch files through ordinary cached writes, and
 * turns each platform failure into EInOutError. Callers create the file, write it with
 * WriteScratchData, then close it with CloseScratchFile so that a failed close is raised, not
 * ignored.
 */
#include "tools/win32/scratch_file.h"

#include "base/errors.h"
#include "drives/write_requests.h"

namespace tessalo {

namespace {
// The run-time's code for a write that wrote less than asked.
constexpr unsigned long kDiskFull = 101;
}  // namespace

UniqueFile CreateScratchFile(const std::string& name) {
  UniqueFile file(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    throw EInOutError(InOutCodeOf(GetLastError()));
  }
  return file;
}

void WriteScratchData(HANDLE file, const uint8_t* buffer, size_t bufferBytes, int64_t totalBytes) {
  // WriteRequests splits totalBytes into requests no larger than the buffer, and every request
  // writes the same buffer from its start, so the file repeats the buffer's content.
  for (uint32_t request : WriteRequests(totalBytes, static_cast<int64_t>(bufferBytes))) {
    DWORD written = 0;
    if (!WriteFile(file, buffer, request, &written, nullptr)) {
      throw EInOutError(InOutCodeOf(GetLastError()));
    }
    // A short write without an error is reported as a full disk.
    if (written != request) {
      throw EInOutError(kDiskFull);
    }
  }
}

void CloseScratchFile(UniqueFile& file) {
  // The handle is released from the owner before closing, so it is closed exactly once whatever
  // CloseHandle returns.
  if (!CloseHandle(file.Release())) {
    throw EInOutError(InOutCodeOf(GetLastError()));
  }
}

}  // namespace tessalo
