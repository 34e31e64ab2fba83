#pragma once
// Option texts may name environment variables between two "%" ("%TEMP%\report.txt").
// The reporter publishes variables of its own before sending, so that e-mail subjects
// and bodies can carry them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessalo {

// Where the values come from; tests and the Windows side supply their own.
struct TEnvironmentSource {
  std::function<std::optional<std::string>(const std::string& name)> variable;
  std::function<std::string()> date;  // "yyyy-mm-dd"
  std::function<std::string()> time;  // "hh:nn:ss"
  std::function<std::string()> currentFolder;
};

// The C library's environment, the local clock and the current folder.
TEnvironmentSource StandardEnvironment();

// A reference is a name of letters, digits and "_-.()$" between two "%". A set variable
// gives its value; otherwise "date", "time" and "cd" (any case) give the current date,
// time and folder, and other names give nothing. A "%" that starts no reference stays.
std::string ExpandEnvironmentReferences(std::string_view text, const TEnvironmentSource& source);

}  // namespace tessalo
