#pragma once
// Reading form values out of a bug tracker's HTML pages, as a browser filling the form
// would. The pages come from the network: every reader stays inside the text and moves
// forward on every step, whatever the markup.

#include <optional>
#include <string>
#include <string_view>

namespace tessalo {

// The value of the first <input> named `name` (any case) whose value is not empty.
std::optional<std::string> InputValue(std::string_view page, std::string_view name);

// The text between <textarea name=...> and </textarea>.
std::optional<std::string> TextAreaValue(std::string_view page, std::string_view name);

// The value of the option marked "selected" in <select name=...>.
std::optional<std::string> SelectedOption(std::string_view page, std::string_view name);

// The value of the option of <select name=...> whose text is `text` (any case, trimmed),
// else the selected option's value.
std::optional<std::string> OptionValue(std::string_view page, std::string_view name,
                                       std::string_view text);

// In the lower-cased page, what follows the n-th (from 1) occurrence of the marker, up to
// a blank, quote, "&", "<", ">" or backslash.
std::string TextAfter(std::string_view page, std::string_view marker, int n = 1);

// True when the page contains the text, compared in lower case.
bool ContainsText(std::string_view page, std::string_view text);

// A title counted as " - <n>" is raised to n + 1; a title without a count is kept.
// Nothing when the count has reached 9999: the issue is left as it is.
std::optional<std::string> RaisedTitle(std::string_view title);

// Letters and digits stay; every other byte becomes "%" and two upper-case hex digits.
std::string UrlEncode(std::string_view text);

// Control characters become blanks, so markers can be searched across lines.
std::string FlattenedBody(std::string_view body);

}  // namespace tessalo
