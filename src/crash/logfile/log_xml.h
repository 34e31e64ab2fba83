#pragma once
// The XML copy of the log: a "Doc" element with one "Log" element per stored report,
// its sections read back from the report text.

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

// The captions of thread headings in the call stack (texts 98, 100 and 101 of the
// options), by which the kinds of thread are told apart.
struct TThreadCaptions {
  std::string main = "Main";
  std::string runningThread = "Running Thread";
  std::string callingThread = "Calling Thread";
};

// With a password, protected names in the call stack are deciphered.
std::string LogToXml(const std::vector<std::string>& reports, const TThreadCaptions& captions,
                     std::string_view password);

}  // namespace tessalo
