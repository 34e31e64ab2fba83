#pragma once
// The e-mail address typed in the classic dialog and its place in the report.

#include <string>
#include <string_view>

namespace tessalo {

enum class TEmailCheck { Empty, Accepted, Invalid };

// The address trimmed; one that holds both "@" and "." is accepted.
TEmailCheck CheckEmail(std::string_view trimmedAddress);

std::string TrimmedEmail(std::string_view typed);

// Replaces the value of the report's user e-mail field (the line that starts with
// CR LF "  3.3 "): what follows its ": " up to the line end. A report without that line
// comes back unchanged.
std::string WithReportEmail(std::string_view report, std::string_view address);

}  // namespace tessalo
