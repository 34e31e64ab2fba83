#pragma once
// TQuickIni: the skin's INI text, read once and kept as its significant lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "skin/store/memory_stream.h"

namespace tessalo::skin {

class TQuickIni {
 public:
  // Takes the text from the stream's position to its end (the position moves there).
  // Does nothing for a null stream.
  void LoadFromStream(TMemoryStream* stream);
  void LoadFromText(std::string_view text);

  // The first value of key (any letter case) in section, trimmed; defaultValue when the
  // section or key is missing or the first value is empty.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Decimal, or hexadecimal after "$", "0x" or "0X"; defaultValue when that fails.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // Replaces strings with the section names in file order. Throws EAssertionFailed
  // for a null list.
  void ReadSections(std::vector<std::string>* strings) const;
  // The line index of the section's header (any letter case), or -1.
  int SectionIndex(std::string_view section) const;

  // Every kept line, trimmed, in order.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  struct TSection {
    std::string header;  // as written, brackets included
    int lineIndex;
  };

  std::vector<std::string> lines_;
  std::vector<TSection> sections_;
  // Lower-cased header to the first section that has it: a skin with tens of thousands
  // of sections is looked up without a walk per read.
  std::unordered_map<std::string, int> sectionLines_;
};

}  // namespace tessalo::skin
