// The "#" marks: "#" + addressing method + operand type + hook kind.
// Methods (IA-32 opcode map notation): A direct far address; C, D, T control, debug and
// test register of the reg field; E, M, R register or memory from the mod-reg-rm byte;
// G general register of the reg field; H sign-extended immediate; I immediate;
// J relative displacement; O direct memory offset; P MMX register of the reg field;
// Q MMX register or memory; S segment register; Z (64-bit tables) a register from the
// opcode's low three bits.
// Types: b 1 byte, w 2, d 4, q 8, s 6, t 10, v the operand size, c 1 (2 with 66),
// a 8 (4 with 66), p a far pointer, y the full operand size of an immediate (64-bit
// tables), blank no size.
#include <string>

#include "crash/disasm/operand_text.h"
#include "crash/disasm/template_expander.h"

namespace tessalo::disasm {
namespace {

int64_t SignExtend(uint64_t value, int bytes) {
  if (bytes >= 8) {
    return static_cast<int64_t>(value);
  }
  int shift = 64 - 8 * bytes;
  return static_cast<int64_t>(value << shift) >> shift;
}

std::string NumberedRegister(char letter, int index) {
  return std::string(1, letter) + std::to_string(index);
}

std::string MmxRegister(int index) {
  return "MM" + std::to_string(index & 7);
}

}  // namespace

void TTemplateExpander::ExpandOperand(char method, char type, char target) {
  int size = TypeSize(type);
  if (type == ' ') {
    registerOperand_ = true;
  }
  switch (method) {
    case 'A':
      ExpandFarPointer(size);
      return;
    case 'C':
    case 'D':
    case 'T':
      registerOperand_ = true;
      text_ += NumberedRegister(method, RegField());
      return;
    case 'E':
    case 'M':
    case 'R':
      ExpandModRm(size, TModRmKind::general);
      return;
    case 'Q':
    case 'P':
      // With 66 these opcodes are SSE instructions on XMM registers, which the tables
      // do not hold; showing MMX registers would mislead.
      if (operandSizePrefix_) {
        ModRm();
        BecomeData("");
        return;
      }
      if (method == 'P') {
        registerOperand_ = true;
        text_ += MmxRegister(ModRm() >> 3);
      } else {
        ExpandModRm(size, TModRmKind::mmx);
      }
      return;
    case 'G':
      registerOperand_ = true;
      text_ += RegisterName(RegField(), RegisterSize(size), rex_ != 0);
      return;
    case 'S':
      registerOperand_ = true;
      text_ += SegmentRegisterName((ModRm() >> 3) & 7);
      return;
    case 'Z':
      registerOperand_ = true;
      text_ += RegisterName((opcode_ & 7) | RexB(), RegisterSize(size), rex_ != 0);
      return;
    case 'H':
      ExpandSignedImmediate(type, size);
      return;
    case 'I':
      ExpandImmediate(type, size);
      return;
    case 'J':
      ExpandRelative(type, size, target);
      return;
    case 'O':
      ExpandMemoryOffset(size);
      return;
    default:
      text_ += '#';
      text_ += method;
      text_ += type;
      text_ += target;
      return;
  }
}

int TTemplateExpander::TypeSize(char type) const {
  switch (type) {
    case 'b':
      return 1;
    case 'w':
      return 2;
    case 'd':
      return 4;
    case 'q':
      return 8;
    case 's':
      return 6;
    case 't':
      return 10;
    case 'v':
    case 'y':
      return OperandSize();
    case 'c':
      return operandSizePrefix_ ? 2 : 1;
    case 'a':
      return operandSizePrefix_ ? 4 : 8;
    case 'p':
      // 64-bit mode has no 16-bit address size; its far pointers follow the operand size.
      return (Is64() ? OperandSize() : addressSize_) + 2;
    default:
      return 0;
  }
}

// In 64-bit mode immediates and displacements of operand size 8 take 4 bytes,
// sign-extended; only type y (mov r64, imm64) takes all 8.
int TTemplateExpander::ImmediateBytes(char type, int size) const {
  return type == 'v' && size > 4 ? 4 : size;
}

int TTemplateExpander::RegisterSize(int size) const {
  if (size == 1 || size == 2 || size == 4) {
    return size;
  }
  if (size == 8) {
    return Is64() ? 8 : 4;
  }
  return OperandSize();
}

void TTemplateExpander::ExpandModRm(int size, TModRmKind kind) {
  int modRm = ModRm();
  int mod = modRm >> 6;
  int rm = modRm & 7;
  if (mod == 3) {
    text_ += kind == TModRmKind::mmx ? MmxRegister(rm)
                                     : RegisterName(rm | RexB(), RegisterSize(size), rex_ != 0);
    return;
  }
  memoryStart_ = text_.size();
  memorySize_ = size;
  if (!segment_.empty()) {
    text_ += segment_;
    text_ += ':';
  }
  text_ += '[';
  if (addressSize_ == 2) {
    ExpandMemory16(mod, rm);
  } else {
    ExpandMemory32(mod, rm);
  }
  text_ += ']';
}

void TTemplateExpander::ExpandMemory16(int mod, int rm) {
  static constexpr const char* kBases[] = {"bx+si", "bx+di", "bp+si", "bp+di",
                                           "si",    "di",    "bp",    "bx"};
  if (mod == 0 && rm == 6) {
    text_ += "$" + Hex(reader_.NextValue(2), 4);
    return;
  }
  text_ += kBases[rm];
  if (mod == 1) {
    text_ += SignedHex(SignExtend(reader_.Next(), 1), 1);
  } else if (mod == 2) {
    text_ += "+$" + Hex(reader_.NextValue(2), 4);
  }
}

void TTemplateExpander::ExpandMemory32(int mod, int rm) {
  int base = rm | RexB();
  int index = -1;
  int scale = 0;
  bool noBase = mod == 0 && rm == 5;
  if (rm == 4) {
    int sib = reader_.Next();
    scale = sib >> 6;
    int sibIndex = ((sib >> 3) & 7) | (rex_ & 2 ? 8 : 0);
    index = sibIndex == 4 ? -1 : sibIndex;
    base = (sib & 7) | RexB();
    noBase = mod == 0 && (sib & 7) == 5;
  }
  if (noBase && rm == 5 && Is64()) {
    ripPending_ = true;
    ripPosition_ = text_.size();
    ripDisplacement_ = SignExtend(reader_.NextValue(4), 4);
    return;
  }
  if (noBase) {
    uint64_t value = reader_.NextValue(4);
    if (addressSize_ == 8) {
      value = static_cast<uint64_t>(SignExtend(value, 4));
    }
    ExpandAddress(value);
  } else {
    text_ += AddressRegister(base);
  }
  if (index >= 0) {
    static constexpr const char* kScales[] = {"", "*2", "*4", "*8"};
    text_ += "+" + AddressRegister(index) + kScales[scale];
  }
  if (noBase) {
    return;
  }
  if (mod == 1) {
    text_ += SignedHex(SignExtend(reader_.Next(), 1), 1);
  } else if (mod == 2) {
    uint64_t value = reader_.NextValue(4);
    int64_t signedValue = SignExtend(value, 4);
    if (!Is64() || signedValue >= 0) {
      text_ += '+';
      ExpandAddress(value);
    } else {
      // In 64-bit mode the displacement is signed, and a negative one names no address.
      text_ += "-$" + Hex(0 - static_cast<uint64_t>(signedValue), 4);
    }
  }
}

void TTemplateExpander::ExpandAddress(uint64_t value) {
  std::string text = "$" + Hex(value, 4);
  if (disAsm_.onAddressValue && !reader_.RanOut()) {
    disAsm_.onAddressValue(disAsm_.userValue, value, text);
  }
  text_ += text;
}

std::string TTemplateExpander::AddressRegister(int index) const {
  return RegisterName(index, addressSize_, false);
}

void TTemplateExpander::ExpandImmediate(char type, int size) {
  int bytes = ImmediateBytes(type, size);
  uint64_t value = reader_.NextValue(bytes);
  if (bytes < size) {
    value = static_cast<uint64_t>(SignExtend(value, bytes));
  }
  std::string text = "$" + Hex(value, 2 * size);
  if (disAsm_.onImmediate && !reader_.RanOut()) {
    disAsm_.onImmediate(disAsm_.userValue, size, value, text, 0);
  }
  text_ += text;
}

void TTemplateExpander::ExpandSignedImmediate(char type, int size) {
  int bytes = ImmediateBytes(type, size);
  int64_t value = SignExtend(reader_.NextValue(bytes), bytes);
  std::string text = SignedHex(value, bytes);
  if (disAsm_.onImmediate && !reader_.RanOut()) {
    disAsm_.onImmediate(disAsm_.userValue, bytes, static_cast<uint64_t>(value), text, 1);
  }
  text_ += text;
}

void TTemplateExpander::ExpandRelative(char type, int size, char target) {
  int bytes = ImmediateBytes(type, size);
  int64_t displacement = SignExtend(reader_.NextValue(bytes), bytes);
  // The operand ends the instruction, so its length is known here.
  uint64_t destination = address_ + reader_.Position() + static_cast<uint64_t>(displacement);
  if (!Is64()) {
    destination &= OperandSize() == 2 ? 0xFFFF : 0xFFFFFFFF;
  }
  std::string text = SignedHex(displacement, bytes);
  TDisAsmJumpHook hook = target == 'j'   ? disAsm_.onJumpTarget
                         : target == 'c' ? disAsm_.onCallTarget
                                         : nullptr;
  if (hook && !reader_.RanOut()) {
    hook(disAsm_.userValue, address_, destination, text);
  }
  text_ += text;
}

void TTemplateExpander::ExpandFarPointer(int size) {
  int offsetBytes = size - 2;
  uint64_t offset = reader_.NextValue(offsetBytes);
  uint64_t selector = reader_.NextValue(2);
  text_ += "$" + Hex(selector, 4) + ":$" + Hex(offset, 2 * offsetBytes);
}

void TTemplateExpander::ExpandMemoryOffset(int size) {
  uint64_t offset = reader_.NextValue(addressSize_);
  std::string text;
  if (!segment_.empty()) {
    text += segment_;
    text += ':';
  }
  text += "[$" + Hex(offset, 2 * addressSize_) + "]";
  if (disAsm_.onMemoryOffset && !reader_.RanOut()) {
    disAsm_.onMemoryOffset(disAsm_.userValue, size, offset, text);
  }
  text_ += text;
}

}  // namespace tessalo::disasm
