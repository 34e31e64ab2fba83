// libFuzzer entry point: the page readers take any text, stay inside it and end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crash/delivery/tracker/tracker_form.h"
#include "crash/delivery/tracker/tracker_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view page(reinterpret_cast<const char*>(data), size);
  // The first bytes choose the name asked for, so it can match what the page holds.
  size_t nameLength = size > 0 ? data[0] % 8 : 0;
  std::string_view name = page.substr(size > 0 ? 1 : 0, nameLength);
  tessalo::InputValue(page, name);
  tessalo::TextAreaValue(page, name);
  tessalo::SelectedOption(page, name);
  tessalo::OptionValue(page, name, name);
  tessalo::TextAfter(page, name, 2);
  tessalo::RaisedTitle(page);
  tessalo::RedirectPath("/base/page.php", page);
  tessalo::SplitTrackerAddress(page);
  return 0;
}
