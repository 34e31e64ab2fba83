#pragma once
// The CPU section: the x86-64 registers of the captured context in two columns, then the
// stack beside a dump of the memory at the exception address.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "crash/options/customized_texts.h"

namespace tessalo {

enum TRegister {
  rgRax,
  rgRbx,
  rgRcx,
  rgRdx,
  rgRsi,
  rgRdi,
  rgRbp,
  rgRsp,
  rgR8,
  rgR9,
  rgR10,
  rgR11,
  rgR12,
  rgR13,
  rgR14,
  rgR15,
  rgRip,
  rgCount
};

struct TCpuState {
  bool captured = false;  // registers unknown otherwise
  std::array<uint64_t, rgCount> registers{};
  // 16 stack slots from the stack pointer, and 256 bytes from the exception address;
  // either empty when it was not readable.
  std::vector<uint8_t> stackBytes;
  std::vector<uint8_t> codeBytes;
  uint64_t exceptionAddress = 0;
};

inline constexpr size_t kDumpLines = 16;
inline constexpr size_t kStackDumpBytes = kDumpLines * 8;
inline constexpr size_t kCodeDumpBytes = kDumpLines * 16;

std::string CpuSection(const TCpuState& cpu, const TCustomizedTexts& texts);

}  // namespace tessalo
