// The one-byte and two-byte entries that read differently in 64-bit mode. Besides the
// marks of the 32-bit tables they use "@rx" (a REX prefix), the method Z (a register
// from the opcode's low three bits, extended by REX.B) and the type y (the full
// operand size, the 8-byte immediate of B8+r with REX.W).
#include <algorithm>

#include "crash/disasm/opcode_tables.h"

namespace tessalo::disasm {
namespace {

struct TOverlayEntry {
  uint8_t opcode;
  const char* templateText;
};

// clang-format off
constexpr TOverlayEntry kOneByte64[] = {
    // Invalid in 64-bit mode.
    {0x06, "%c"}, {0x07, "%c"}, {0x0E, "%c"}, {0x16, "%c"}, {0x17, "%c"}, {0x1E, "%c"},
    {0x1F, "%c"}, {0x27, "%c"}, {0x2F, "%c"}, {0x37, "%c"}, {0x3F, "%c"}, {0x60, "%c"},
    {0x61, "%c"}, {0x62, "%c"}, {0x82, "%c"}, {0x9A, "%c"}, {0xC4, "%c"}, {0xC5, "%c"},
    {0xCE, "%c"}, {0xD4, "%c"}, {0xD5, "%c"}, {0xEA, "%c"},
    {0x40, "@rx"}, {0x41, "@rx"}, {0x42, "@rx"}, {0x43, "@rx"},
    {0x44, "@rx"}, {0x45, "@rx"}, {0x46, "@rx"}, {0x47, "@rx"},
    {0x48, "@rx"}, {0x49, "@rx"}, {0x4A, "@rx"}, {0x4B, "@rx"},
    {0x4C, "@rx"}, {0x4D, "@rx"}, {0x4E, "@rx"}, {0x4F, "@rx"},
    {0x50, "push    #Zv "}, {0x51, "push    #Zv "}, {0x52, "push    #Zv "}, {0x53, "push    #Zv "},
    {0x54, "push    #Zv "}, {0x55, "push    #Zv "}, {0x56, "push    #Zv "}, {0x57, "push    #Zv "},
    {0x58, "pop     #Zv "}, {0x59, "pop     #Zv "}, {0x5A, "pop     #Zv "}, {0x5B, "pop     #Zv "},
    {0x5C, "pop     #Zv "}, {0x5D, "pop     #Zv "}, {0x5E, "pop     #Zv "}, {0x5F, "pop     #Zv "},
    {0x63, "movsxd  #Gv , @m#Ed "},
    {0x91, "xchg    #Zv , @eax"}, {0x92, "xchg    #Zv , @eax"}, {0x93, "xchg    #Zv , @eax"},
    {0x94, "xchg    #Zv , @eax"}, {0x95, "xchg    #Zv , @eax"}, {0x96, "xchg    #Zv , @eax"},
    {0x97, "xchg    #Zv , @eax"},
    {0xB0, "mov     #Zb , #Ib "}, {0xB1, "mov     #Zb , #Ib "}, {0xB2, "mov     #Zb , #Ib "},
    {0xB3, "mov     #Zb , #Ib "}, {0xB4, "mov     #Zb , #Ib "}, {0xB5, "mov     #Zb , #Ib "},
    {0xB6, "mov     #Zb , #Ib "}, {0xB7, "mov     #Zb , #Ib "},
    {0xB8, "mov     #Zv , #Iy "}, {0xB9, "mov     #Zv , #Iy "}, {0xBA, "mov     #Zv , #Iy "},
    {0xBB, "mov     #Zv , #Iy "}, {0xBC, "mov     #Zv , #Iy "}, {0xBD, "mov     #Zv , #Iy "},
    {0xBE, "mov     #Zv , #Iy "}, {0xBF, "mov     #Zv , #Iy "},
    {0xE3, "jrcxz   #Jbj"},
};

constexpr TOverlayEntry kTwoByte64[] = {
    {0x07, "sysret"},
    // Control and debug registers move 64 bits whatever the operand size.
    {0x20, "mov     #Rq , #Cq "}, {0x21, "mov     #Rq , #Dq "},
    {0x22, "mov     #Cq , #Rq "}, {0x23, "mov     #Dq , #Rq "},
    {0x24, "%c"}, {0x26, "%c"},
    {0xC8, "bswap   #Zv "}, {0xC9, "bswap   #Zv "}, {0xCA, "bswap   #Zv "}, {0xCB, "bswap   #Zv "},
    {0xCC, "bswap   #Zv "}, {0xCD, "bswap   #Zv "}, {0xCE, "bswap   #Zv "}, {0xCF, "bswap   #Zv "},
};
// clang-format on

template <size_t N>
const char* FindOverlay(const TOverlayEntry (&overlay)[N], uint8_t opcode) {
  auto found = std::find_if(std::begin(overlay), std::end(overlay),
                            [opcode](const TOverlayEntry& e) { return e.opcode == opcode; });
  return found == std::end(overlay) ? nullptr : found->templateText;
}

}  // namespace

std::string_view OneByteTemplate(uint8_t opcode, TDisAsmMode mode) {
  if (mode == TDisAsmMode::k64) {
    if (const char* text = FindOverlay(kOneByte64, opcode)) {
      return text;
    }
  }
  return kOneByteMap[opcode];
}

std::string_view TwoByteTemplate(uint8_t opcode, TDisAsmMode mode) {
  if (mode == TDisAsmMode::k64) {
    if (const char* text = FindOverlay(kTwoByte64, opcode)) {
      return text;
    }
  }
  return kTwoByteMap[opcode];
}

}  // namespace tessalo::disasm
