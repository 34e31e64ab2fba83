#pragma once
// Small containers made in the tests: two units of a made-up module, in any layout.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/debuginfo/embedded/container_writer.h"

namespace tessalo::fixtures {

inline constexpr uint64_t kModuleBase = 0x400000;
inline constexpr uint64_t kCodeBase = kModuleBase + 0x1000;

// Unit "main_form" (no extension) at code offsets 0x100..0x15F:
//   0x100 TMainForm.FormCreate line 10, 0x110 line 12, 0x120 line 13,
//   0x130 .btnGenerateClick line 20, 0x140 line 22, 0x150 Trail line 40 to the end.
// Unit "block_cipher.cpp" (one of the reporter's own) at 0x200..0x21F:
//   0x200 DecipherBlock line 5, 0x210 line 7.
std::vector<uint8_t> SampleDebugBlock(uint16_t version, const std::string& password);

// The options stream that the sample containers carry: its smtpServer is "mail.example".
std::vector<uint8_t> SampleOptionsStream();

TContainerContent SampleContent(uint16_t storedVersion, const std::string& password = "");

}  // namespace tessalo::fixtures
