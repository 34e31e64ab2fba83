#include "tools/win32/generated_file_writer.h"

#include <optional>

#include "base/errors.h"
#include "base/random_generator.h"
#include "tools/generation/random_prefetcher.h"

namespace tessalo {

namespace {
// The run-time's code for a write that wrote less than asked.
constexpr unsigned long kDiskFull = 101;
}  // namespace

HANDLE CreateGeneratedFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    throw EInOutError(InOutCodeOf(GetLastError()));
  }
  return file;
}

void WriteChunk(HANDLE file, const uint8_t* data, size_t length) {
  DWORD written = 0;
  if (!WriteFile(file, data, static_cast<DWORD>(length), &written, nullptr)) {
    throw EInOutError(InOutCodeOf(GetLastError()));
  }
  if (written < length) {
    throw EInOutError(kDiskFull);
  }
}

bool WriteFileContent(HANDLE file, const TFileContent& content, const BufferSizeReader& bufferBytes,
                      const ChunkCallback& afterChunk, std::vector<uint8_t>& buffer) {
  // The text mode sizes its chunks once per file, to whole repetitions.
  int64_t textBuffer = content.mode == TContentMode::RepeatedText
                           ? TextChunkBuffer(bufferBytes(), content.text.size())
                           : 0;
  std::optional<TRandomPrefetcher> prefetcher;
  if (content.mode == TContentMode::RandomBytes) {
    prefetcher.emplace();
  }
  uint32_t state = RandomState();
  int64_t written = 0;
  while (written < content.size) {
    int64_t chunkBuffer = content.mode == TContentMode::RepeatedText ? textBuffer : bufferBytes();
    int64_t chunk = NextChunkLength(chunkBuffer, content.size, written);
    written += chunk;
    buffer.resize(static_cast<size_t>(chunk));
    if (prefetcher) {
      prefetcher->Fill(buffer, state);
    } else {
      FillChunk(buffer, content.mode, content.text, state);
    }
    SetRandomState(state);
    WriteChunk(file, buffer.data(), buffer.size());
    if (!afterChunk(written)) {
      return false;
    }
    // Another handler may have drawn from the generator during the pump.
    state = RandomState();
  }
  return true;
}

}  // namespace tessalo
