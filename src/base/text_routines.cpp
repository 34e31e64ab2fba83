/*
 * Formats numbers and file sizes, and slices text for display. GeneralForm builds a 15-digit
 * general notation from printf's exponent form, and Real2Str cuts it to a count of decimals.
 * FormatFileSize picks the largest binary unit the size reaches and groups the whole part with
 * GroupThousands. The locale separators arrive as parameters, so none of these routines calls a
 * system API.
 */
#include "base/text_routines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"

namespace tessalo {

namespace {

// Copies the text between hits, then the replacement for each hit; the search resumes after the
// hit, so a replacement is never rescanned. Example: "aXbX" with X replaced by YZ gives "aYZbYZ".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos;
       pos = hit + from.size()) {
    result.append(text.substr(pos, hit - pos));
    result.append(to);
  }
  result.append(text.substr(pos));
  return result;
}

// Inserts the thousands separator into a run of digits with an optional sign.
std::string GroupThousands(std::string_view digits, char separator) {
  // The sign is kept apart so that it never counts as a digit when grouping.
  std::string sign;
  if (!digits.empty() && digits.front() == '-') {
    sign = "-";
    digits.remove_prefix(1);
  }
  std::string result;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that has a multiple of three digits after it: "1234567"
    // gives "1,234,567", while "123" gets none.
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      result += separator;
    }
    result += digits[i];
  }
  return sign + result;
}

// Shortest general form with at most 15 significant digits.
std::string GeneralForm(double value, char decimalSeparator) {
  // Negative zero also compares equal here, so it shows as "0" rather than "-0". Infinities have
  // no digits to take apart.
  if (value == 0) {
    return "0";
  }
  if (std::isinf(value)) {
    return value < 0 ? "-INF" : "INF";
  }
  char buffer[64];
  // One digit before the point and 14 after give 15 significant digits, already rounded by printf.
  // The mantissa and exponent are then rebuilt in the form chosen below.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string_view text(buffer);
  std::string sign;
  if (text.front() == '-') {
    sign = "-";
    text.remove_prefix(1);
  }
  size_t ePos = text.find('e');
  int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
  std::string digits;
  for (char c : text.substr(0, ePos)) {
    if (c != '.') {
      digits += c;
    }
  }
  // Trailing zeros carry no value: 1234.5 prints as "1.23450000000000e+03", which leaves digits
  // "12345" and exponent 3.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }

  std::string result = sign;
  // Very small or very large magnitudes keep scientific form with an "E": 1e15 gives "1E15" and
  // 0.000012 gives "1.2E-5".
  if (exponent < -4 || exponent >= 15) {
    result += digits.substr(0, 1);
    if (digits.size() > 1) {
      result += decimalSeparator;
      result += digits.substr(1);
    }
    result += 'E';
    result += std::to_string(exponent);
    return result;
  }
  // For exponents -1 to -4, zeros go between the point and the digits: 0.00012 has exponent -4 and
  // gives "0.00012".
  if (exponent < 0) {
    result += '0';
    result += decimalSeparator;
    result.append(static_cast<size_t>(-exponent - 1), '0');
    result += digits;
    return result;
  }
  // whole is the count of digits before the point. When the digits run out first, zeros fill the
  // gap, so 1.2e5 gives "120000".
  size_t whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    result += digits;
    result.append(whole - digits.size(), '0');
    return result;
  }
  // Otherwise the digits split at whole: "12345" with exponent 3 gives "1234" and "5".
  result += digits.substr(0, whole);
  result += decimalSeparator;
  result += digits.substr(whole);
  return result;
}

}  // namespace

std::string ExpandCrlf(std::string_view text) {
  std::string step1 = ReplaceAll(text, "CRLF ", "CRLF");
  std::string step2 = ReplaceAll(step1, " CRLF ", "CRLF");
  return ReplaceAll(step2, "CRLF", "\r\n");
}

std::string Real2Str(long double value, int decimals, char decimalSeparator) {
  // NaN has no general form and is reported as an assertion failure.
  if (std::isnan(value)) {
    throw EAssertionFailed("Float number is NAN!");
  }
  // The value is narrowed to double, so precision beyond a double is lost before formatting.
  std::string s = GeneralForm(static_cast<double>(value), decimalSeparator);
  // With a comma separator, the point is restored so that the cut below finds it. A result with no
  // point is returned as it is.
  for (char& c : s) {
    if (c == ',') {
      c = '.';
    }
  }
  size_t point = s.find('.');
  if (point == std::string::npos) {
    return s;
  }
  // Keeps decimals characters after the point and drops the rest without rounding: "3.14159" with
  // 2 gives "3.14". A negative count keeps just the point.
  return s.substr(0, point + 1 + static_cast<size_t>(decimals < 0 ? 0 : decimals));
}

std::string Int2Str(int64_t value) {
  return std::to_string(value);
}

std::string FormatFileSize(int64_t bytes, NumberSeparators separators) {
  // Zero is handled on its own. Any other value under 1 KB, negative ones included, falls through
  // to the byte count below.
  if (bytes == 0) {
    return "0 Byte";
  }
  struct Unit {
    double size;
    const char* name;
  };
  static constexpr Unit kUnits[] = {
      {1099511627776.0, " TB"}, {1073741824.0, " GB"}, {1048576.0, " MB"}, {1024.0, " KB"}};
  for (const Unit& unit : kUnits) {
    // Units are tried from the largest down, and the first whose quotient reaches 1 wins.
    double quotient = static_cast<double>(bytes) / unit.size;
    if (quotient >= 1.0) {
      char buffer[64];
      // printf rounds to one decimal, so 1,468,006 bytes gives "1.4 MB", and 1,048,575 bytes gives
      // "1,024.0 KB" rather than "1.0 MB".
      std::snprintf(buffer, sizeof buffer, "%.1f", quotient);
      std::string_view text(buffer);
      size_t point = text.find('.');
      // The whole part is grouped, and the locale's decimal separator replaces printf's point.
      return GroupThousands(text.substr(0, point), separators.thousands) + separators.decimal +
             std::string(text.substr(point + 1)) + unit.name;
    }
  }
  // Sizes below 1024 bytes show the exact count with no decimals.
  return GroupThousands(std::to_string(bytes), separators.thousands) + " Byte";
}

std::string Trail(std::string_view path) {
  std::string result(path);
  // An empty path stays empty. Only a backslash counts as a delimiter, so a path ending in "/"
  // still gains a "\".
  if (!result.empty() && result.back() != '\\') {
    result += '\\';
  }
  return result;
}

std::string CopyRange(std::string_view s, int first, int last) {
  if (first < 1) {
    first = 1;
  }
  // count is computed in 64 bits so that it cannot overflow for any int bounds. A start past the
  // end, or an empty range, gives an empty string.
  int64_t count = static_cast<int64_t>(last) - first + 1;
  if (count <= 0 || static_cast<size_t>(first) > s.size()) {
    return {};
  }
  // substr clips the count at the end of s: "abcdef" with 4..10 gives "def".
  return std::string(s.substr(static_cast<size_t>(first) - 1, static_cast<size_t>(count)));
}

}  // namespace tessalo
