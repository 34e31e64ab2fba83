#pragma once
// Writes the content of one generated file, chunk by chunk, one write request
// per chunk. The generation run and its benchmark both use it.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tools/generation/chunk_source.h"
#include "tools/generation/content_plan.h"

namespace tessalo {

struct TFileContent {
  int64_t size = 0;
  TContentMode mode = TContentMode::RandomBytes;
  std::string text;  // read once per file
};

// The buffer size in bytes, read before every chunk (it may change during a run).
using BufferSizeReader = std::function<int64_t()>;
// Called after every chunk with the bytes written so far; false stops the file.
using ChunkCallback = std::function<bool(int64_t written)>;

// Creates (or replaces) the file for writing; throws EInOutError.
HANDLE CreateGeneratedFile(const std::string& path);

// Writes exactly `length` bytes in one request; a short or failed write throws
// EInOutError ("Disk full" when the disk ran out of space).
void WriteChunk(HANDLE file, const uint8_t* data, size_t length);

// Writes the content; returns false when `afterChunk` stopped it. `chunks`
// lives for the whole run, so what it prepared carries over from file to file.
bool WriteFileContent(HANDLE file, const TFileContent& content, const BufferSizeReader& bufferBytes,
                      const ChunkCallback& afterChunk, TChunkSource& chunks);

}  // namespace tessalo
