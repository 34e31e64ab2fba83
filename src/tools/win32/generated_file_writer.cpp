#include "tools/win32/generated_file_writer.h"

#include "base/errors.h"
#include "base/random_generator.h"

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
                      const ChunkCallback& afterChunk, TChunkSource& chunks) {
  // The text mode sizes its chunks once per file, to whole repetitions.
  int64_t textBuffer = content.mode == TContentMode::RepeatedText
                           ? TextChunkBuffer(bufferBytes(), content.text.size())
                           : 0;
  uint32_t state = RandomState();
  int64_t written = 0;
  while (written < content.size) {
    int64_t chunkBuffer = content.mode == TContentMode::RepeatedText ? textBuffer : bufferBytes();
    int64_t chunk = NextChunkLength(chunkBuffer, content.size, written);
    written += chunk;
    const uint8_t* bytes =
        chunks.Next(static_cast<size_t>(chunk), content.mode, content.text, state);
    SetRandomState(state);
    WriteChunk(file, bytes, static_cast<size_t>(chunk));
    if (!afterChunk(written)) {
      return false;
    }
    // Another handler may have drawn from the generator during the pump.
    state = RandomState();
  }
  return true;
}

}  // namespace tessalo
