#pragma once
// Scratch files of the drive tools, written through the ordinary cached path.
// Every failure raises EInOutError with the platform's error code.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/handles.h"

namespace tessalo {

// Creates the file, replacing one of the same name.
UniqueFile CreateScratchFile(const std::string& name);
// Writes totalBytes by repeating the buffer, one request per buffer at most.
// A request that writes less than asked is a full disk.
void WriteScratchData(HANDLE file, const uint8_t* buffer, size_t bufferBytes, int64_t totalBytes);
// Closes the file, raising when the close fails.
void CloseScratchFile(UniqueFile& file);

}  // namespace tessalo
