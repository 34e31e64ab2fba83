/*
 * Builds a template expander for this one instruction and returns what it produces.
 */
#include "crash/disasm/disasm.h"

#include "crash/disasm/template_expander.h"

namespace tessalo {

TDisAsmLine Disassemble(const TDisAsm& disAsm, uint64_t address, std::span<const uint8_t> bytes) {
  return disasm::TTemplateExpander(disAsm, address, bytes).Run();
}

}  // namespace tessalo
