#include "crash/stack/call_forms.h"

namespace tessalo {
namespace {

using hooking::TCodeMode;

// The bytes before the return address, counted back from it: At(1) is the last byte of
// the call.
class TBytesBefore {
 public:
  explicit TBytesBefore(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t At(size_t back) const { return back <= bytes_.size() ? bytes_[bytes_.size() - back] : 0; }
  bool Has(size_t back) const { return back <= bytes_.size(); }
  int32_t I32(size_t back) const {  // the four bytes that start `back` bytes before
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
      value |= static_cast<uint32_t>(At(back - i)) << (8 * i);
    }
    return static_cast<int32_t>(value);
  }

 private:
  std::span<const uint8_t> bytes_;
};

bool InRange(uint8_t value, uint8_t low, uint8_t high) {
  return value >= low && value <= high;
}

// ModRM bytes of call forms that name a base register, leaving out the one that needs a
// SIB byte (ESP) and the one that means no base (EBP with no offset).
bool IsCallThroughRegister(uint8_t modRm) {
  return InRange(modRm, 0x10, 0x13) || modRm == 0x16 || modRm == 0x17;
}
bool IsCallThroughRegisterDisp8(uint8_t modRm) {
  return InRange(modRm, 0x50, 0x53) || InRange(modRm, 0x55, 0x57);
}
bool IsCallThroughRegisterDisp32(uint8_t modRm) {
  return InRange(modRm, 0x90, 0x93) || InRange(modRm, 0x95, 0x97);
}

constexpr uint8_t kRexB = 0x41;  // the register is one of r8..r15
constexpr uint8_t kRexW = 0x48;
constexpr int32_t kLargestMemberOffset = 0x4000;

TCallForm Form(TCallKind kind, uint8_t length, uint64_t target = 0) {
  return TCallForm{kind, length, target};
}

// call reg / call [reg] / call [reg + disp8] / call [reg + disp32], without or (64-bit)
// with a REX prefix that picks r8..r15. `rex` is 0 or 1, the prefix's length.
std::optional<TCallForm> RegisterForms(const TBytesBefore& b, size_t rex) {
  auto prefixed = [&](size_t callLength) { return rex == 0 || b.At(callLength + 1) == kRexB; };
  auto length = [&](size_t callLength) { return static_cast<uint8_t>(callLength + rex); };
  if (b.At(2) == 0xFF && InRange(b.At(1), 0xD0, 0xD7) && prefixed(2)) {
    return Form(TCallKind::Register, length(2));
  }
  if (b.At(2) == 0xFF && IsCallThroughRegister(b.At(1)) && prefixed(2)) {
    return Form(TCallKind::Register, length(2));
  }
  // A virtual call: only after a load (mov reg, [...]) just before it, which tells it
  // from data that happens to look the same.
  if (b.At(3) == 0xFF && IsCallThroughRegisterDisp8(b.At(2)) && prefixed(3) &&
      (b.At(5 + rex) == 0x8B || b.At(6 + rex) == 0x8B)) {
    return Form(TCallKind::Register, length(3));
  }
  if (b.At(6) == 0xFF && IsCallThroughRegisterDisp32(b.At(5)) && prefixed(6)) {
    int32_t offset = b.I32(4);
    if (offset >= -kLargestMemberOffset && offset <= kLargestMemberOffset) {
      return Form(TCallKind::Register, length(6));
    }
  }
  return std::nullopt;
}

std::optional<TCallForm> StackPointerForms(const TBytesBefore& b) {
  if (b.At(3) == 0xFF && b.At(2) == 0x14 && b.At(1) == 0x24) {
    return Form(TCallKind::Register, 3);
  }
  if (b.At(4) == 0xFF && b.At(3) == 0x54 && b.At(2) == 0x24) {
    return Form(TCallKind::Register, 4);
  }
  if (b.At(7) == 0xFF && b.At(6) == 0x94 && b.At(5) == 0x24) {
    return Form(TCallKind::Register, 7);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TCallForm> RecognizeCall(std::span<const uint8_t> before, uint64_t returnAddress,
                                       TCodeMode mode) {
  const TBytesBefore b(before);
  const bool bits64 = mode == TCodeMode::Bits64;
  if (!b.Has(CallWindow(mode))) {
    return std::nullopt;
  }
  if (b.At(5) == 0xE8) {
    uint64_t target = returnAddress + static_cast<int64_t>(b.I32(4));
    return Form(TCallKind::Direct, 5, bits64 ? target : static_cast<uint32_t>(target));
  }
  if (bits64) {
    if (auto form = RegisterForms(b, 1)) {
      return form;
    }
  }
  if (auto form = RegisterForms(b, 0)) {
    return form;
  }
  if (auto form = StackPointerForms(b)) {
    return form;
  }
  if (b.At(6) == 0xFF && b.At(5) == 0x15) {
    if (!bits64) {
      return Form(TCallKind::MemoryPointer, 6, static_cast<uint32_t>(b.I32(4)));
    }
    // call [rip + disp32], also written with a REX.W prefix
    uint64_t pointer = returnAddress + static_cast<int64_t>(b.I32(4));
    return Form(TCallKind::MemoryPointer, b.At(7) == kRexW ? 7 : 6, pointer);
  }
  return std::nullopt;
}

}  // namespace tessalo
