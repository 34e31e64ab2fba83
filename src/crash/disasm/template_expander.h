#pragma once
// Expands the templates of one instruction into its text, reading the bytes that the
// marks ask for.
//
// Template language: the mnemonic padded to 8 characters, then the operands, with
// three kinds of marks expanded left to right:
//   "#" + addressing method + operand type + blank, "j" (jump) or "c" (call): an operand;
//   "@" + one to three characters: prefixes, further tables, size-dependent names;
//   "%c": the instruction is shown as data, the rest of its template as a comment.
// The methods, types and "@" marks are listed in template_operands.cpp and
// template_expander.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crash/disasm/byte_reader.h"
#include "crash/disasm/disasm.h"

namespace tessalo::disasm {

class TTemplateExpander {
 public:
  TTemplateExpander(const TDisAsm& disAsm, uint64_t address, std::span<const uint8_t> bytes);

  TDisAsmLine Run();

 private:
  enum class TModRmKind { general, mmx };

  // template_expander.cpp
  void ExpandControl(std::string_view mark);
  size_t ControlMarkLength(std::string_view text) const;
  void PushOpcode(bool twoByte);
  void PushX87(int escape);
  void PushGroup(int group);
  void PushGroupSuffix(int suffix);
  void BecomeData(std::string_view comment);
  std::string Finish();
  std::string DataLine(std::span<const uint8_t> bytes, std::string_view comment) const;

  // template_operands.cpp
  void ExpandOperand(char method, char type, char target);
  int TypeSize(char type) const;
  int ImmediateBytes(char type, int size) const;
  int RegisterSize(int size) const;
  void ExpandModRm(int size, TModRmKind kind);
  void ExpandMemory16(int mod, int rm);
  void ExpandMemory32(int mod, int rm);
  void ExpandAddress(uint64_t value);
  std::string AddressRegister(int index) const;
  void ExpandImmediate(char type, int size);
  void ExpandSignedImmediate(char type, int size);
  void ExpandRelative(char type, int size, char target);
  void ExpandFarPointer(int size);
  void ExpandMemoryOffset(int size);

  int OperandSize() const;
  int ModRm();
  int RegField() { return ((ModRm() >> 3) & 7) | (rex_ & 4 ? 8 : 0); }
  int RexB() const { return rex_ & 1 ? 8 : 0; }
  bool Is64() const { return disAsm_.mode == TDisAsmMode::k64; }

  const TDisAsm& disAsm_;
  uint64_t address_;
  TByteReader reader_;
  // Pending template texts, innermost last.
  std::vector<std::string_view> frames_;
  std::string text_;

  // Prefixes and the opcode.
  bool operandSizePrefix_ = false;
  int addressSize_;
  std::string_view segment_;
  uint8_t rex_ = 0;
  bool default64_ = false;
  uint8_t opcode_ = 0;
  int modRm_ = -1;

  // The memory operand: where its size word would go and whether it shows.
  size_t memoryStart_ = std::string::npos;
  int memorySize_ = 0;
  bool registerOperand_ = false;
  bool forceSizeWord_ = false;

  // A RIP-relative operand gets its target once the instruction's length is known.
  bool ripPending_ = false;
  size_t ripPosition_ = 0;
  int64_t ripDisplacement_ = 0;

  bool asData_ = false;
  std::string dataComment_;
};

}  // namespace tessalo::disasm
