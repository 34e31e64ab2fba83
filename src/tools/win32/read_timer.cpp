#include "tools/win32/read_timer.h"

#include <windows.h>

#include <mmsystem.h>

#include "base/errors.h"
#include "framework/handles.h"

namespace tessalo {

namespace {

// A multiple of every sector size, as unbuffered reads require.
constexpr DWORD kChunkBytes = 61440;

// Unbuffered reads need a sector-aligned buffer: pages are.
class TAlignedChunk {
 public:
  TAlignedChunk()
      : data_(VirtualAlloc(nullptr, kChunkBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    if (data_ == nullptr) {
      throw std::bad_alloc();
    }
  }
  ~TAlignedChunk() { VirtualFree(data_, 0, MEM_RELEASE); }
  TAlignedChunk(const TAlignedChunk&) = delete;
  TAlignedChunk& operator=(const TAlignedChunk&) = delete;
  void* Data() const { return data_; }

 private:
  void* data_;
};

}  // namespace

TReadTime MeasureReadTime(const std::string& fileName) {
  UniqueFile file(CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr));
  if (!file) {
    return {false, GetLastError(), 0};
  }
  // Each chunk lands in the same buffer: memory stays the same for any file size.
  TAlignedChunk chunk;
  Sleep(0);
  DWORD t0 = timeGetTime();
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), chunk.Data(), kChunkBytes, &read, nullptr)) {
      throw EInOutError(InOutCodeOf(GetLastError()));
    }
    if (read == 0) {
      break;
    }
  }
  DWORD t1 = timeGetTime();
  return {true, 0, static_cast<float>((t1 - t0) * 0.001)};
}

}  // namespace tessalo
