// libFuzzer entry point: any input either parses or throws FormParseError.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/definition/form_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    tessalo::form::ObjectNode root = tessalo::form::ParseFormDefinition(text);
    // A parsed tree always has a located, named root.
    if (root.line < 1 || root.name.empty() || root.className.empty()) {
      __builtin_trap();
    }
  } catch (const tessalo::form::FormParseError& error) {
    // The named line must exist in the input.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (error.Line() < 1 || error.Line() > lines) {
      __builtin_trap();
    }
  }
  return 0;
}
