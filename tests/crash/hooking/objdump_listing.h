#pragma once
// Reads the instruction boundaries out of a listing of "objdump -d -z --insn-width=16".

#include <cstdint>
#include <string>
#include <vector>

namespace tessalo::hooking {

struct TListedInstruction {
  uint64_t address = 0;
  size_t length = 0;
  bool undecodable = false;  // "(bad)" or a ".byte" line: no instruction there
  std::string text;          // the bytes and the mnemonic, for messages
  // A REX byte shown on its own: the processor ignores it as a prefix of what follows.
  bool loneRex = false;
};

struct TObjdumpListing {
  std::vector<TListedInstruction> instructions;  // in address order
  std::vector<uint64_t> symbolStarts;            // sorted
};

TObjdumpListing ReadObjdumpListing(const std::string& path);

}  // namespace tessalo::hooking
