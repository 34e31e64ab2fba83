/*
 * Prepares reads past the file cache: a page-aligned buffer from VirtualAlloc, chunk sizes rounded
 * to whole sectors and pages, and an open that falls back to a cached read where the file system
 * refuses FILE_FLAG_NO_BUFFERING. Callers size the buffer with UnbufferedBufferBytes, then a
 * TUnbufferedReader fills it chunk by chunk until ReadNext returns 0 or -1.
 */
#include "tools/win32/unbuffered_reader.h"

#include <algorithm>
#include <new>

namespace tessalo {

namespace {

constexpr size_t kPageBytes = 4096;
constexpr size_t kLargestSector = 65536;

size_t RoundUp(size_t value, size_t unit) {
  // Zero counts as one, so the result is always at least one unit: RoundUp(0, 512) is 512 and
  // RoundUp(5000, 4096) is 8192.
  return (std::max<size_t>(value, 1) + unit - 1) / unit * unit;
}

HANDLE OpenForReading(const std::string& path, DWORD flags) {
  // Sharing for writing lets the file be read while another handle still has it open.
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, flags, nullptr);
}

HANDLE OpenPastTheCache(const std::string& path) {
  HANDLE file = OpenForReading(path, FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
  // File systems that cannot bypass their cache refuse the flag.
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER) {
    file = OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN);
  }
  return file;
}

}  // namespace

TAlignedBuffer::TAlignedBuffer(size_t bytes)
    : data_(static_cast<uint8_t*>(
          VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))),
      size_(bytes) {
  if (data_ == nullptr) {
    throw std::bad_alloc();
  }
}

TAlignedBuffer::~TAlignedBuffer() {
  VirtualFree(data_, 0, MEM_RELEASE);
}

size_t UnbufferedBufferBytes(size_t bytes) {
  // Rounding to the largest sector size keeps the buffer at least as large as any chunk the reader
  // rounds up on any drive.
  return RoundUp(bytes, kLargestSector);
}

TUnbufferedReader::TUnbufferedReader(const std::string& path, const TAlignedBuffer& buffer,
                                     size_t chunkBytes)
    : buffer_(buffer),
      // Sector sizes are powers of two: a multiple of the larger of sector and
      // page is a multiple of both.
      chunkBytes_(
          std::min(RoundUp(chunkBytes, std::max(SectorSizeOf(path), kPageBytes)), buffer.Size())),
      file_(OpenPastTheCache(path)) {}

int64_t TUnbufferedReader::ReadNext() {
  DWORD read = 0;
  if (!ReadFile(file_.Get(), buffer_.Data(), static_cast<DWORD>(chunkBytes_), &read, nullptr)) {
    return -1;
  }
  return read;
}

size_t SectorSizeOf(const std::string& path) {
  char root[MAX_PATH];
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD clusters = 0;
  if (!GetVolumePathNameA(path.c_str(), root, MAX_PATH) ||
      !GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
    // When the volume cannot be queried, 512 bytes is assumed.
    return 512;
  }
  return std::max<size_t>(bytesPerSector, 512);
}

}  // namespace tessalo
