/*
 * Turns our instruction text and objdump's Intel text into TNormalInstruction records so that the
 * test can compare them. Normalise lowers the text, takes objdump's trailing "#" comment as a
 * RIP-relative target, splits off the mnemonic and the comma-separated operands, and has
 * ParseOperand sort each operand into a word, a number, a memory reference or a far address. Only
 * objdump's side then gets the string-instruction, xlat, int3 and mnemonic-alias rewrites. Numbers
 * are kept as a sign and a magnitude and are combined in __int128, so sums and negations of 64-bit
 * values stay exact. Difference compares two records field by field, matching numbers through
 * SameValue, and uses Describe to build its failure text.
 */
#include "objdump_normaliser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string_view>

namespace tessalo::disasm_test {
namespace {

using TWide = __int128;

// The lambda takes unsigned char because std::tolower is undefined for negative char values other
// than EOF.
std::string Lowered(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  std::copy_if(text.begin(), text.end(), std::back_inserter(result),
               [](char c) { return c != ' ' && c != '\t'; });
  return result;
}

// Any 64-bit magnitude fits in 128 bits, so negating it here is exact, even for a magnitude of
// 2^64-1.
TWide Wide(const TNumber& n) {
  return n.negative ? -static_cast<TWide>(n.magnitude) : static_cast<TWide>(n.magnitude);
}

// Splits a 128-bit value back into a sign and a magnitude, and keeps only the low 64 bits of the
// magnitude.
TNumber FromWide(TWide value) {
  return value < 0 ? TNumber{true, static_cast<uint64_t>(-value)}
                   : TNumber{false, static_cast<uint64_t>(value)};
}

// An empty string is rejected, so a bare "$" or "0x" does not count as a number.
bool IsHexDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsDecimalDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "$0f", "+$05", "-0x8", "0x401000", "3".
std::optional<TNumber> ParseNumber(std::string_view text) {
  // A sign comes first, then an optional "$" or "0x" that switches to hex: "$0f" gives 15, "-0x8"
  // gives negative 8, "3" gives decimal 3. A register such as "eax" fails the digit check and
  // gives nullopt.
  TNumber number;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    number.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with("$")) {
    text.remove_prefix(1);
    base = 16;
  } else if (text.starts_with("0x")) {
    text.remove_prefix(2);
    base = 16;
  }
  if (base == 16 ? !IsHexDigits(text) : !IsDecimalDigits(text)) {
    return std::nullopt;
  }
  // std::stoull throws std::out_of_range for a value wider than 64 bits.
  number.magnitude = std::stoull(std::string(text), nullptr, base);
  return number;
}

// Maps objdump's register spelling to ours: "cr0" becomes "c0", "dr7" becomes "d7", "tr6" becomes
// "t6". A word like "cs" is too short to match and comes back unchanged.
std::string RegisterAlias(const std::string& word) {
  if (word == "st") {
    return "st(0)";
  }
  for (std::string_view prefix : {"cr", "dr", "tr"}) {
    if (word.size() > 2 && word.starts_with(prefix) && IsDecimalDigits(word.substr(2))) {
      return word.substr(0, 1) + word.substr(2);
    }
  }
  return word;
}

// The mnemonics that objdump spells differently, by mode.
std::string MnemonicAlias(const std::string& mnemonic, bool is64) {
  // Maps objdump's spelling onto ours, for example "je" to "jz" and "movabs" to "mov". A mnemonic
  // that is not in the table passes through as it is.
  static const std::map<std::string, std::string> kAliases = {
      {"jae", "jnb"},       {"je", "jz"},         {"jne", "jnz"},       {"ja", "jnbe"},
      {"jge", "jnl"},       {"jg", "jnle"},       {"setae", "setnb"},   {"sete", "setz"},
      {"setne", "setnz"},   {"seta", "setnbe"},   {"setge", "setnl"},   {"setg", "setnle"},
      {"cmovae", "cmovnb"}, {"cmove", "cmovz"},   {"cmovne", "cmovnz"}, {"cmova", "cmovnbe"},
      {"cmovge", "cmovnl"}, {"cmovg", "cmovnle"}, {"loopne", "loopnz"}, {"loope", "loopz"},
      {"fwait", "wait"},    {"pusha", "pushad"},  {"popa", "popad"},    {"iret", "iretd"},
      {"movabs", "mov"},
  };
  // "pushf" and "popf" take their size letter from the mode, so "pushf" in 64-bit mode becomes
  // "pushfq".
  if (mnemonic == "pushf" || mnemonic == "popf") {
    return mnemonic + (is64 ? "q" : "d");
  }
  auto found = kAliases.find(mnemonic);
  return found == kAliases.end() ? mnemonic : found->second;
}

bool IsStringInstruction(const std::string& mnemonic) {
  // These are the bare forms objdump prints with explicit operands; Normalise turns each into a
  // lettered form without operands.
  static const std::string_view kNames[] = {"movs", "cmps", "stos", "lods", "scas", "ins", "outs"};
  return std::find(std::begin(kNames), std::end(kNames), mnemonic) != std::end(kNames);
}

// Text that is all blanks gives no operands. Otherwise the text is split at every comma and the
// blanks are dropped: " DWORD PTR [ebp-0x8], eax" (already lowered) gives "dwordptr[ebp-0x8]" and
// "eax". That is why ParseOperand looks for size words joined to "ptr".
std::vector<std::string> SplitOperands(std::string_view text) {
  std::vector<std::string> operands;
  if (WithoutBlanks(text).empty()) {
    return operands;
  }
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      operands.push_back(WithoutBlanks(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  return operands;
}

// Each '+' or '-' starts a new term, and the term keeps that sign. The scan starts at index 1 so
// that a leading sign stays in the first term. Numeric terms are added to the displacement and all
// other terms become registers. For example, "ebp-0x8" gives the register ebp and the number -8,
// and "eax+ecx*1+0x100" gives eax and ecx with 0x100. Without any numeric term, number stays
// empty, and Difference requires both sides to agree on that.
void ParseMemory(std::string_view inner, TNormalOperand& operand) {
  operand.kind = TNormalOperand::TKind::memory;
  std::optional<TWide> sum;
  size_t start = 0;
  for (size_t i = 1; i <= inner.size(); ++i) {
    if (i < inner.size() && inner[i] != '+' && inner[i] != '-') {
      continue;
    }
    std::string term(inner.substr(start, i - start));
    start = i;
    if (std::optional<TNumber> number = ParseNumber(term)) {
      sum = sum.value_or(0) + Wide(*number);
      continue;
    }
    if (!term.empty() && term[0] == '+') {
      term.erase(0, 1);
    }
    if (term.ends_with("*1")) {
      term.resize(term.size() - 2);
    }
    operand.registers.push_back(term);
  }
  if (sum) {
    operand.number = FromWide(*sum);
  }
}

// Strips the size word, then the segment prefix, and then tries memory, objdump's bare
// segment:number, a far pointer and a plain number, in that order. Anything left over is a word.
// The order matters: a colon left in the text after a segment prefix is stripped would otherwise
// be read as a far pointer.
TNormalOperand ParseOperand(std::string text, bool objdump, std::optional<TNumber> ripTarget) {
  TNormalOperand operand;
  for (std::string_view size : {"byte", "word", "dword", "fword", "qword", "tbyte", "xmmword"}) {
    std::string prefix = std::string(size) + "ptr";
    if (text.starts_with(prefix)) {
      // "fword" is recorded as no size word, because ours shows none for 6-byte operands.
      operand.sizeWord = size == "fword" ? "" : std::string(size);
      text.erase(0, prefix.size());
      break;
    }
  }
  for (std::string_view segment : {"es:", "cs:", "ss:", "ds:", "fs:", "gs:"}) {
    if (text.starts_with(segment)) {
      // The segment is stored without its colon, for example "fs".
      operand.segment = segment.substr(0, 2);
      text.erase(0, 3);
      break;
    }
  }
  if (text.starts_with("[") && text.ends_with("]")) {
    std::string inner = text.substr(1, text.size() - 2);
    // Objdump's comment already holds the absolute target, so it replaces the whole bracket,
    // registers and displacement alike. With "eip", 0x140001017 is cut to 0x40001017.
    if (objdump && ripTarget && (inner.starts_with("rip") || inner.starts_with("eip"))) {
      operand.kind = TNormalOperand::TKind::memory;
      operand.number = ripTarget;
      if (inner.starts_with("eip")) {
        operand.number->magnitude &= 0xFFFFFFFF;
      }
      return operand;
    }
    ParseMemory(inner, operand);
    return operand;
  }
  // This applies only when a segment prefix was stripped. "ds:0x401000" becomes the memory operand
  // [0x401000] with ds cleared, while "fs:0x0" keeps fs.
  if (objdump && !operand.segment.empty()) {
    if (std::optional<TNumber> number = ParseNumber(text)) {
      operand.kind = TNormalOperand::TKind::memory;
      operand.number = number;
      if (operand.segment == "ds") {
        operand.segment.clear();
      }
      return operand;
    }
  }
  // "0x1234:0x12345678" or "$1234:$12345678" becomes a selector and an offset. Both halves must
  // parse as numbers, otherwise the text falls through.
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    std::optional<TNumber> selector = ParseNumber(text.substr(0, colon));
    std::optional<TNumber> offset = ParseNumber(text.substr(colon + 1));
    if (selector && offset) {
      operand.kind = TNormalOperand::TKind::far;
      operand.selector = *selector;
      operand.number = offset;
      return operand;
    }
  }
  if (std::optional<TNumber> number = ParseNumber(text)) {
    operand.kind = TNormalOperand::TKind::number;
    operand.number = number;
    return operand;
  }
  // Registers and other words end up here, and only objdump's side is aliased.
  operand.word = objdump ? RegisterAlias(text) : text;
  return operand;
}

TNormalInstruction Normalise(const std::string& rawText, bool objdump, bool is64) {
  std::string text = Lowered(rawText);
  std::optional<TNumber> ripTarget;
  // Objdump's comment, as in "[rip+0x10]        # 0x140001017", gives the target 0x140001017. The
  // text is cut before the "#" so that the comment does not become part of an operand.
  if (size_t hash = text.find('#'); objdump && hash != std::string::npos) {
    ripTarget = ParseNumber(WithoutBlanks(text.substr(hash + 1)));
    text.resize(hash);
  }
  TNormalInstruction instruction;
  // The mnemonic is everything up to the first blank. Objdump pads the gap after it with blanks,
  // which SplitOperands then drops.
  size_t blank = text.find(' ');
  instruction.mnemonic = text.substr(0, blank);
  std::string rest = blank == std::string::npos ? "" : text.substr(blank + 1);
  for (const std::string& operand : SplitOperands(rest)) {
    instruction.operands.push_back(ParseOperand(operand, objdump, ripTarget));
  }
  if (!objdump) {
    return instruction;
  }
  // The size letter comes from the first operand that has a size word: "movs dword ptr
  // es:[edi],dword ptr ds:[esi]" becomes "movsd". kLetters.at throws if that size word is not one
  // of the four listed.
  if (IsStringInstruction(instruction.mnemonic)) {
    static const std::map<std::string, std::string> kLetters = {
        {"byte", "b"}, {"word", "w"}, {"dword", "d"}, {"qword", "q"}};
    for (const TNormalOperand& operand : instruction.operands) {
      if (!operand.sizeWord.empty()) {
        instruction.mnemonic += kLetters.at(operand.sizeWord);
        break;
      }
    }
    instruction.operands.clear();
  } else if (instruction.mnemonic == "xlat") {
    instruction.operands.clear();
  } else if (instruction.mnemonic == "int3") {
    instruction.mnemonic = "int";
    TNormalOperand three;
    three.kind = TNormalOperand::TKind::number;
    three.number = TNumber{false, 3};
    instruction.operands.push_back(three);
  }
  // The alias lookup comes last, so it sees "pushf" and "popf" before any size letter is added,
  // and it sees string mnemonics after their letter is added.
  instruction.mnemonic = MnemonicAlias(instruction.mnemonic, is64);
  return instruction;
}

// Builds failure-message text. Numbers print as a sign and hex, with "-" when there is no number,
// so a memory operand reads like "dword fs[ebp -0x8]".
std::string Describe(const TNormalOperand& operand) {
  auto number = [](const std::optional<TNumber>& n) {
    if (!n) {
      return std::string("-");
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s0x%llx", n->negative ? "-" : "",
                  static_cast<unsigned long long>(n->magnitude));
    return std::string(buffer);
  };
  switch (operand.kind) {
    case TNormalOperand::TKind::word:
      return operand.word;
    case TNormalOperand::TKind::number:
      return number(operand.number);
    case TNormalOperand::TKind::far:
      return number(operand.selector) + ":" + number(operand.number);
    case TNormalOperand::TKind::memory: {
      std::string text = operand.sizeWord + " " + operand.segment + "[";
      for (const std::string& reg : operand.registers) {
        text += reg + " ";
      }
      return text + number(operand.number) + "]";
    }
  }
  // Every TKind value returns inside the switch, so "?" is reached only for a value outside the
  // enum.
  return "?";
}

}  // namespace

// Two values match if they are equal, or if both lie strictly within ±2^bits for some width and
// differ by a multiple of 2^bits. For -1 against 0xffffffff, the widths 8 and 16 fail the range
// check, while at 32 bits the difference -2^32 divides evenly, so they match. The range check
// stops 0x100 from matching 0 at 8 bits. At 16 bits both fit, but 0x100 is not a multiple of
// 0x10000, so they do not match there either.
bool SameValue(const TNumber& a, const TNumber& b) {
  TWide x = Wide(a);
  TWide y = Wide(b);
  if (x == y) {
    return true;
  }
  for (int bits : {8, 16, 32, 64}) {
    // 1 shifted left by 64 is still representable in __int128.
    TWide modulus = static_cast<TWide>(1) << bits;
    bool fit = x > -modulus && x < modulus && y > -modulus && y < modulus;
    if (fit && (x - y) % modulus == 0) {
      return true;
    }
  }
  return false;
}

TNormalInstruction NormaliseOurs(const std::string& text) {
  return Normalise(text, false, false);
}

TNormalInstruction NormaliseObjdump(const std::string& text, bool is64) {
  return Normalise(text, true, is64);
}

std::string Describe(const TNormalInstruction& instruction) {
  std::string text = instruction.mnemonic;
  for (const TNormalOperand& operand : instruction.operands) {
    text += " | " + Describe(operand);
  }
  return text;
}

// Returns the first difference it finds, or nullopt. The checks run in this order: mnemonic and
// operand count, then each operand's fields, then its size word. Each message ends with both
// Describe texts.
std::optional<std::string> Difference(const TNormalInstruction& ours,
                                      const TNormalInstruction& theirs) {
  std::string both = "\n  ours:    " + Describe(ours) + "\n  objdump: " + Describe(theirs);
  if (ours.mnemonic != theirs.mnemonic || ours.operands.size() != theirs.operands.size()) {
    return "mnemonic or operand count differs" + both;
  }
  for (size_t i = 0; i < ours.operands.size(); ++i) {
    const TNormalOperand& a = ours.operands[i];
    const TNormalOperand& b = theirs.operands[i];
    // The register lists must be equal in order. Selectors count only for far operands, because
    // selector stays zero for every other kind.
    bool same = a.kind == b.kind && a.word == b.word && a.segment == b.segment &&
                a.registers == b.registers && a.number.has_value() == b.number.has_value() &&
                (!a.number || SameValue(*a.number, *b.number)) &&
                (a.kind != TNormalOperand::TKind::far || SameValue(a.selector, b.selector));
    if (!same) {
      return "operand " + std::to_string(i + 1) + " differs" + both;
    }
    // When ours shows a size word, objdump must show the same one; objdump showing none also
    // counts as a difference here.
    if (!a.sizeWord.empty() && a.sizeWord != b.sizeWord) {
      return "size word differs" + both;
    }
    if (a.sizeWord.empty() && !b.sizeWord.empty()) {
      // Ours leaves the size word out only beside a register operand.
      bool registerBeside =
          std::any_of(ours.operands.begin(), ours.operands.end(), [&](const TNormalOperand& other) {
            // Comparing addresses leaves out the operand being checked, so only a different
            // operand of ours that is a word, such as the ecx in "mov [eax],ecx", excuses the
            // missing size word.
            return &other != &a && other.kind == TNormalOperand::TKind::word;
          });
      if (!registerBeside) {
        return "size word missing" + both;
      }
    }
  }
  return std::nullopt;
}

}  // namespace tessalo::disasm_test
