// The "@" marks:
//   "@c2" the two-byte map follows; "@ca" ... "@ch" the x87 escapes D8 ... DF;
//   "@ga" ... "@gj" a group's mnemonic; "@h1" ... "@h4" a group's operands;
//   "@pe" ... "@pg" a segment override, "@so" / "@sa" the operand / address size
//   prefix, "@rx" a REX prefix (64-bit mode) - each followed by the next byte's template;
//   "@e" + two register letters: "eax", "ax" or "rax" by operand size;
//   "@o2", "@o4", "@o8" the size letter of half, the whole or twice the operand size,
//   "@oe" an "e" unless the operand size is 2 (cbw, cwde, cdqe);
//   "@m" the memory operand keeps its size word.
#include "crash/disasm/template_expander.h"

#include <algorithm>

#include "crash/disasm/opcode_tables.h"
#include "crash/disasm/operand_text.h"

namespace tessalo::disasm {
namespace {

constexpr size_t kLongestInstruction = 15;

// Opcodes whose operand size is 8 in 64-bit mode without REX.W: the stack and near
// branch instructions.
bool DefaultsTo64(uint8_t opcode, bool twoByte) {
  if (twoByte) {
    return opcode == 0xA0 || opcode == 0xA1 || opcode == 0xA8 || opcode == 0xA9 ||
           (opcode >= 0x80 && opcode <= 0x8F);
  }
  return (opcode >= 0x50 && opcode <= 0x5F) || (opcode >= 0x70 && opcode <= 0x7F) ||
         opcode == 0x68 || opcode == 0x6A || opcode == 0x8F || opcode == 0x9C || opcode == 0x9D ||
         opcode == 0xC2 || opcode == 0xC3 || opcode == 0xC8 || opcode == 0xC9 || opcode == 0xE8 ||
         opcode == 0xE9 || opcode == 0xEB;
}

std::string_view RightTrimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

TTemplateExpander::TTemplateExpander(const TDisAsm& disAsm, uint64_t address,
                                     std::span<const uint8_t> bytes)
    : disAsm_(disAsm),
      address_(address),
      reader_(bytes, kLongestInstruction),
      addressSize_(disAsm.mode == TDisAsmMode::k64 ? 8 : 4) {}

TDisAsmLine TTemplateExpander::Run() {
  if (reader_.Available().empty()) {
    return {};
  }
  PushOpcode(false);
  while (!frames_.empty() && !asData_ && !reader_.RanOut()) {
    std::string_view text = frames_.back();
    if (text.empty()) {
      frames_.pop_back();
      continue;
    }
    if (text[0] == '#' && text.size() >= 4) {
      frames_.back() = text.substr(4);
      ExpandOperand(text[1], text[2], text[3]);
    } else if (text[0] == '@' && ControlMarkLength(text) > 0) {
      size_t length = ControlMarkLength(text);
      frames_.back() = text.substr(length);
      ExpandControl(text.substr(0, length));
    } else if (text.starts_with("%c")) {
      frames_.back() = {};
      BecomeData(text.substr(2));
    } else {
      frames_.back() = text.substr(1);
      text_ += text[0];
    }
  }
  if (reader_.RanOut()) {
    return {DataLine(reader_.Available(), ""), static_cast<int>(reader_.Available().size())};
  }
  int length = static_cast<int>(reader_.Position());
  if (asData_) {
    return {DataLine(reader_.Taken(), dataComment_), length};
  }
  return {Finish(), length};
}

size_t TTemplateExpander::ControlMarkLength(std::string_view text) const {
  if (text.size() < 2) {
    return 0;
  }
  size_t length = text[1] == 'm' ? 2 : text[1] == 'e' ? 4 : 3;
  return text.size() >= length ? length : 0;
}

void TTemplateExpander::ExpandControl(std::string_view mark) {
  char kind = mark[1];
  char detail = mark.size() > 2 ? mark[2] : '\0';
  switch (kind) {
    case 'm':
      forceSizeWord_ = true;
      return;
    case 'e': {
      int size = OperandSize();
      text_ += size == 8 ? "r" : size == 4 ? "e" : "";
      text_ += mark.substr(2);
      return;
    }
    case 'o': {
      int size = OperandSize();
      if (detail == 'e') {
        text_ += size == 2 ? "" : "e";
      } else {
        text_ += SizeLetter(detail == '2' ? size / 2 : detail == '8' ? size * 2 : size);
      }
      return;
    }
    case 'c':
      if (detail == '2') {
        PushOpcode(true);
      } else if (detail >= 'a' && detail <= 'h') {
        PushX87(detail - 'a');
      }
      return;
    case 'g':
      if (detail >= 'a' && detail < 'a' + kGroupCount) {
        PushGroup(detail - 'a');
      }
      return;
    case 'h':
      if (detail >= '1' && detail < '1' + kGroupSuffixCount) {
        PushGroupSuffix(detail - '1');
      }
      return;
    case 'p': {
      static constexpr std::string_view kLetters = "ecsdfg";
      size_t index = kLetters.find(detail);
      if (index != std::string_view::npos) {
        segment_ = SegmentRegisterName(static_cast<int>(index));
      }
      rex_ = 0;
      PushOpcode(false);
      return;
    }
    case 's':
      if (detail == 'o') {
        operandSizePrefix_ = true;
      } else {
        addressSize_ = Is64() ? 4 : 2;
      }
      rex_ = 0;
      PushOpcode(false);
      return;
    case 'r':
      // A REX prefix counts only right before the opcode; a later prefix drops it.
      rex_ = opcode_;
      PushOpcode(false);
      return;
    default:
      text_ += mark;
      return;
  }
}

void TTemplateExpander::PushOpcode(bool twoByte) {
  opcode_ = reader_.Next();
  if (reader_.RanOut()) {
    return;
  }
  default64_ = Is64() && DefaultsTo64(opcode_, twoByte);
  frames_.push_back(twoByte ? TwoByteTemplate(opcode_, disAsm_.mode)
                            : OneByteTemplate(opcode_, disAsm_.mode));
}

void TTemplateExpander::PushX87(int escape) {
  int modRm = ModRm();
  int form = modRm < 0xC0 ? (modRm >> 3) & 7 : 8 + modRm - 0xC0;
  frames_.push_back(kX87Map[escape][form]);
}

void TTemplateExpander::PushGroup(int group) {
  constexpr int kGroupFF = 4;
  int reg = (ModRm() >> 3) & 7;
  if (group == kGroupFF && Is64() && (reg == 2 || reg == 4 || reg == 6)) {
    default64_ = true;  // near call, jmp and push
  }
  frames_.push_back(kGroupMap[group][reg]);
}

void TTemplateExpander::PushGroupSuffix(int suffix) {
  frames_.push_back(kGroupSuffixes[suffix][(ModRm() >> 3) & 7]);
}

void TTemplateExpander::BecomeData(std::string_view comment) {
  asData_ = true;
  dataComment_ = std::string(RightTrimmed(comment));
}

int TTemplateExpander::OperandSize() const {
  if (rex_ & 8) {
    return 8;
  }
  if (default64_) {
    return operandSizePrefix_ ? 2 : 8;
  }
  return operandSizePrefix_ ? 2 : 4;
}

int TTemplateExpander::ModRm() {
  if (modRm_ < 0) {
    modRm_ = reader_.Next();
  }
  return modRm_;
}

std::string TTemplateExpander::Finish() {
  if (ripPending_) {
    uint64_t target = address_ + reader_.Position() + static_cast<uint64_t>(ripDisplacement_);
    if (addressSize_ == 4) {
      target &= 0xFFFFFFFF;
    }
    std::string text = "$" + Hex(target, 4);
    if (disAsm_.onAddressValue) {
      disAsm_.onAddressValue(disAsm_.userValue, target, text);
    }
    text_.insert(ripPosition_, text);
  }
  if (memoryStart_ != std::string::npos && (!registerOperand_ || forceSizeWord_)) {
    text_.insert(memoryStart_, SizeWord(memorySize_));
  }
  return std::string(RightTrimmed(text_));
}

std::string TTemplateExpander::DataLine(std::span<const uint8_t> bytes,
                                        std::string_view comment) const {
  std::string line = "DB      ";
  for (size_t i = 0; i < bytes.size(); ++i) {
    line += (i == 0 ? "$" : ", $") + Hex(bytes[i], 2);
  }
  line += "  //";
  line += comment;
  return line;
}

}  // namespace tessalo::disasm
