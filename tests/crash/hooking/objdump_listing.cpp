/*
 * Turns objdump disassembly text into instruction boundaries and symbol start addresses. Each line
 * is tried first as an instruction line ("address:\tbytes\tmnemonic") and then as a symbol header
 * ("address <name>:"); any other line is ignored. An instruction line gets its length from its hex
 * byte pairs and its undecodable and loneRex flags from the mnemonic text. Symbol starts are
 * sorted once at the end so that callers can binary-search them.
 */
#include "objdump_listing.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace tessalo::hooking {
namespace {

bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Valid only for characters that passed IsHex; setting bit 0x20 lowercases 'A' to 'F'.
unsigned HexDigit(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Reads hex digits at position; nothing read when there are none.
bool ReadHex(std::string_view line, size_t& position, uint64_t& value) {
  const size_t start = position;
  value = 0;
  while (position < line.size() && IsHex(line[position])) {
    value = value * 16 + HexDigit(line[position]);
    ++position;
  }
  return position > start;
}

// "  140001000:\t48 83 ec 28   \tsub    $0x28,%rsp"
bool ParseInstruction(std::string_view line, TListedInstruction& out) {
  size_t position = line.find_first_not_of(' ');
  if (position == std::string_view::npos || !ReadHex(line, position, out.address) ||
      line.substr(position, 2) != ":\t") {
    return false;
  }
  position += 2;
  const size_t bytesStart = position;
  out.length = 0;
  // Each byte must be two hex digits followed by a space; the loop stops at the tab or anything
  // else before the mnemonic, and the count becomes the instruction's length.
  while (position + 2 < line.size() && IsHex(line[position]) && IsHex(line[position + 1]) &&
         line[position + 2] == ' ') {
    position += 3;
    ++out.length;
  }
  if (out.length == 0) {
    return false;
  }
  const std::string_view bytes = line.substr(bytesStart, position - bytesStart);
  const size_t tab = line.find('\t', position);
  // A line with no tab after the bytes gets an empty mnemonic, so it is neither undecodable nor a
  // lone REX.
  std::string_view mnemonic = tab == std::string_view::npos ? "" : line.substr(tab + 1);
  // A REX byte that objdump shows on its own belongs to an instruction that is cut off.
  const bool loneRex =
      mnemonic.rfind("rex", 0) == 0 && mnemonic.find_first_of(" ,") == std::string_view::npos;
  // Lone REX: the mnemonic starts with "rex" and has no space or comma, so "rex.WX" qualifies but
  // "rex.W mov …" does not.
  out.loneRex = loneRex;
  // A lone REX also counts as undecodable, so when the decoder does not merge it the walk still
  // steps over objdump's single byte.
  out.undecodable = mnemonic.find("(bad)") != std::string_view::npos ||
                    mnemonic.rfind(".byte", 0) == 0 || loneRex;
  out.text = std::string(bytes) + " " + std::string(mnemonic);
  return true;
}

// "0000000140001000 <name>:"
bool ParseSymbol(std::string_view line, uint64_t& address) {
  size_t position = 0;
  // Symbol lines need hex digits from the first column, then " <", and must end in ">:";
  // instruction lines start with spaces and fail the first test.
  return ReadHex(line, position, address) && line.substr(position, 2) == " <" && line.size() >= 2 &&
         line.substr(line.size() - 2) == ">:";
}

}  // namespace

TObjdumpListing ReadObjdumpListing(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    throw std::runtime_error("cannot open " + path);
  }
  TObjdumpListing listing;
  std::string line;
  while (std::getline(file, line)) {
    // Strips the carriage return of CRLF listings; otherwise the ">:" ending of symbol lines would
    // never match.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    TListedInstruction instruction;
    uint64_t symbol = 0;
    if (ParseInstruction(line, instruction)) {
      listing.instructions.push_back(std::move(instruction));
    } else if (ParseSymbol(line, symbol)) {
      listing.symbolStarts.push_back(symbol);
    }
  }
  // The sort lets CompareBoundaries use upper_bound; instructions keep the file's order.
  std::sort(listing.symbolStarts.begin(), listing.symbolStarts.end());
  return listing;
}

}  // namespace tessalo::hooking
