#pragma once
// Small text and number routines shared by the window and the tools.
// Texts are 8-bit strings in the system code page; positions count from 1.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessalo {

// The token CRLF becomes a line break; a blank after the token is dropped.
std::string ExpandCrlf(std::string_view text);

// General decimal form (15 significant digits), decimals cut rather than rounded.
// decimalSeparator is the user's locale separator; "," is shown as ".".
// Throws EAssertionFailed("Float number is NAN!") for NaN.
std::string Real2Str(long double value, int decimals, char decimalSeparator);

std::string Int2Str(int64_t value);

struct NumberSeparators {
  char decimal = '.';
  char thousands = ',';
};

// "0 Byte", "1,023 Byte", "1.0 KB", "1.4 MB", "5.0 TB" ...
std::string FormatFileSize(int64_t bytes, NumberSeparators separators);

// Appends "\" unless the path is empty or already ends with one.
std::string Trail(std::string_view path);

// Characters first..last (1-based, both included), clipped to the end of s.
std::string CopyRange(std::string_view s, int first, int last);

}  // namespace tessalo
