// libFuzzer entry point: any text loads, keeps only trimmed significant lines, and
// every section header in it can be looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "skin/store/quick_ini.h"

using namespace tessalo::skin;

namespace {

// Every byte at or below the space counts as blank, control characters included; the cast to
// unsigned char keeps bytes above 127 from turning negative and counting as blank.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TQuickIni ini;
  ini.LoadFromText(text);
  const std::vector<std::string>& lines = ini.Lines();
  for (size_t index = 0; index < lines.size(); ++index) {
    // Each kept line must be non-empty, not a ';' comment, trimmed at both ends and free of CR, LF
    // and NUL; the three-character string_view is needed so the embedded NUL is part of the
    // searched set.
    const std::string& line = lines[index];
    if (line.empty() || line[0] == ';' || IsBlank(line.front()) || IsBlank(line.back()) ||
        line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      __builtin_trap();
    }
    // A bracketed line counts as a header, and looking up its inner text must find a section whose
    // index is no greater than this line's position in Lines().
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      int found = ini.SectionIndex(line.substr(1, line.size() - 2));
      if (found < 0 || found > static_cast<int>(index)) {
        __builtin_trap();
      }
    }
    size_t equals = line.find('=');
    if (equals != std::string::npos) {
      // Keys of the first section that has them.
      std::string key = line.substr(0, equals);
      // Results are discarded; these lookups only have to finish without crashing, both in the
      // unnamed section and in a named one.
      for (const std::string& section : {std::string(""), std::string("Buttons")}) {
        ini.ReadString(section, key, "d");
        ini.ReadInteger(section, key, 7);
      }
    }
  }
  std::vector<std::string> sections;
  ini.ReadSections(&sections);
  for (const std::string& section : sections) {
    for (const std::string& line : lines) {
      // For a line with no '=', find gives npos and substr takes the whole line as the key; any
      // value found must come back trimmed.
      std::string value = ini.ReadString(section, line.substr(0, line.find('=')), "");
      if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
