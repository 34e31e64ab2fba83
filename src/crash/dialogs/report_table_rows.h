#pragma once
// The rows of one of the report's text tables (modules, processes), as the detailed
// dialog's lists show them: the cells of each "|...|" row after the heading row, trimmed.

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

// `heading` is the table's title line without its ":" ("Modules Information"). Empty when
// the report has no such table.
std::vector<std::vector<std::string>> ReportTableRows(std::string_view report,
                                                      std::string_view heading);

}  // namespace tessalo
