#pragma once
// The lists of the reporter's events as text lines: the form in which they cross to
// other modules of the process, where a list is read and replaced as a whole.

#include <string>
#include <utility>
#include <vector>

namespace tessalo {

using TNameValues = std::vector<std::pair<std::string, std::string>>;

// Each line ends with CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
// Lines end at CR LF, a lone CR or a lone LF; no empty line follows the last break.
std::vector<std::string> SplitLines(const std::string& text);

// "name=value" lines; a line without "=" is a name with an empty value.
std::string NameValueLines(const TNameValues& values);
TNameValues NameValuesOfLines(const std::string& text);

}  // namespace tessalo
