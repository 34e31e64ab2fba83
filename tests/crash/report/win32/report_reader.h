#pragma once
// Reads a report text back the way a person reading it would: its sections by heading,
// its fields by number, the rows of its tables.

#include <string>
#include <vector>

namespace tessalo::test {

std::vector<std::string> LinesOf(const std::string& text);

// The value of field "2.7"; empty when the report has no such line.
std::string FieldValue(const std::string& report, const std::string& number);

// The headings (lines ending in ":" that stand over a dash line), in order.
std::vector<std::string> Headings(const std::string& report);

// The cells of every table row (between "|") of the section under `heading`.
std::vector<std::vector<std::string>> TableRows(const std::string& report,
                                                const std::string& heading);

}  // namespace tessalo::test
