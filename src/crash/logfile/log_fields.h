#pragma once
// Fields of a stored report, found by number ("2.7"): the line "  2.7 Label   : value",
// whose value may go on over lines that begin with a space.

#include <optional>
#include <string>
#include <string_view>

namespace tessalo {

// A value as a field line shows it: line breaks made CR LF, ": " made ":_", a blank
// line made ".", every line after the first begun with one space.
std::string StoredFieldValueText(std::string_view value);

// The value as it was given: the inverse of StoredFieldValueText.
std::string FieldValueFromText(std::string_view text);

// Nothing when the report has no line for the field (it was hidden).
std::optional<std::string> ReadField(std::string_view report, std::string_view number);

// Replaces the value of the field in place. A field without a line gets one at the end
// of its group, its label padded like the group's last line. False when the group
// has no field line to place it after.
bool WriteField(std::string& report, std::string_view number, std::string_view value,
                std::string_view label);

}  // namespace tessalo
