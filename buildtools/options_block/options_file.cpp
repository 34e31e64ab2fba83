/*
 * Turns the text of an options file into TFaultOptionsData. LogicalLines strips comments and
 * surrounding blanks and joins lines continued by a trailing + or |, keeping each logical line's
 * first physical line number. One TLineParser then takes every logical line in order. It splits at
 * the first '=', sends Filter lines to AddFilter and Text[n] lines to AssignText, and sends any
 * other name through FindOptionField to Assign, which chooses a parser by the field's member type.
 * The parser remembers the names already assigned across lines, and the first failure stops
 * parsing with its line and message left in the caller's error.
 */
#include "options_block/options_file.h"

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "crash/options/option_fields.h"
#include "options_block/flag_names.h"
#include "options_block/value_scanner.h"

namespace tessalo::options_block {
namespace {

// One setting after continuation lines have been joined. number is used in error messages so that
// they point at the line where the setting starts.
struct TLogicalLine {
  int number = 0;  // of its first physical line
  std::string text;
};

// Also strips a trailing '\r', so files with CRLF line ends parse like LF files.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The line without its comment: "#" outside quotes to the end.
std::string_view WithoutComment(std::string_view line) {
  // Inside quotes a backslash skips the next character, so an escaped quote does not end the
  // quoted part. Example: Name = "a#b" # note becomes Name = "a#b". Without a '#' the line comes
  // back as given.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted && c == '\\' && i + 1 < line.size()) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      return Trim(line.substr(0, i));
    }
  }
  return line;
}

// Whether the value goes on in the next line: the line ends in "+" or "|".
bool Continues(std::string_view line) {
  // Runs after comment removal, so a line like Msg = "a" + # note still continues.
  return !line.empty() && (line.back() == '+' || line.back() == '|');
}

std::vector<TLogicalLine> LogicalLines(std::string_view text) {
  std::vector<TLogicalLine> lines;
  bool continuing = false;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = WithoutComment(Trim(text.substr(0, end)));
    // A last line without '\n' is still processed; the empty view then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty()) {
      continue;  // comments and blank lines also inside a value that goes on
    }
    if (continuing) {
      lines.back().text += ' ';
      lines.back().text += line;
    } else {
      lines.push_back({number, std::string(line)});
    }
    continuing = Continues(line);
  }
  return lines;
}

// Takes an optional '-', then a word. The word is read as hex after a "0x" or "0x" prefix with
// more characters following it, otherwise as decimal. "0x1F" gives 31, while "0x" alone fails
// because 'x' is not a decimal digit. The 10-digit limit keeps every value far inside int64_t.
std::optional<int64_t> Integer(TValueScanner& scanner) {
  bool negative = scanner.Consume('-');
  std::optional<std::string> word = scanner.Word();
  if (!word) {
    return std::nullopt;
  }
  int base = 10;
  std::string_view digits = *word;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.size() > 10) {
    return std::nullopt;
  }
  int64_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    if (digit < 0) {
      return std::nullopt;
    }
    value = value * base + digit;
  }
  return negative ? -value : value;
}

class TLineParser {
 public:
  // error is the caller's object, so Fail writes straight into what ParseOptionsFile returns to
  // its caller.
  TLineParser(const TVariableLookup& environment, TOptionsFileError& error)
      : environment_(environment), error_(error) {}

  bool Parse(const TLogicalLine& line, TFaultOptionsData& options);

 private:
  bool Fail(std::string message) {
    // line_ is set at the start of Parse, so every failure reports the logical line being parsed.
    error_.line = line_;
    error_.message = std::move(message);
    return false;
  }

  bool Assign(const TOptionField& field, TValueScanner& scanner, TFaultOptionsData& options);
  bool AssignText(int index, TValueScanner& scanner, TFaultOptionsData& options);
  bool AddFilter(TValueScanner& scanner, TFaultOptionsData& options);

  std::optional<std::string> Text(TValueScanner& scanner);
  std::optional<bool> Bool(TValueScanner& scanner);
  std::optional<int64_t> Number(std::string_view field, TValueScanner& scanner);
  std::optional<TShownFields> ShownFields(TValueScanner& scanner);

  template <typename T>
  bool AssignNumber(const TOptionField& field, TValueScanner& scanner, T& member);

  const TVariableLookup& environment_;
  TOptionsFileError& error_;
  int line_ = 0;
  // Holds each plain option name and each normalized Text[n] key seen so far, so a second
  // assignment fails. Filter lines are not recorded, so a file may hold any number of them.
  std::set<std::string> assigned_;
};

// Joins pieces separated by '+', each either a quoted text or env(NAME). Example: "pre" +
// env(PASS) with PASS set to x gives "prex". An unset variable, or having no lookup function at
// all, adds an empty text instead of failing.
std::optional<std::string> TLineParser::Text(TValueScanner& scanner) {
  std::string text;
  do {
    if (std::optional<std::string> piece = scanner.Quoted()) {
      text += *piece;
      continue;
    }
    std::optional<std::string> word = scanner.Word();
    if (!word || *word != "env" || !scanner.Consume('(')) {
      return std::nullopt;
    }
    std::optional<std::string> name = scanner.Word();
    if (!name || !scanner.Consume(')')) {
      return std::nullopt;
    }
    if (environment_) {
      text += environment_(*name).value_or(std::string());
    }
  } while (scanner.Consume('+'));
  return text;
}

// Accepts true or on and false or off; any other word, or no word, gives nothing.
std::optional<bool> TLineParser::Bool(TValueScanner& scanner) {
  std::optional<std::string> word = scanner.Word();
  if (word == "true" || word == "on") {
    return true;
  }
  if (word == "false" || word == "off") {
    return false;
  }
  return std::nullopt;
}

// A number, or for a field with named bits any "|"-joined mix of bit names and numbers.
std::optional<int64_t> TLineParser::Number(std::string_view field, TValueScanner& scanner) {
  // Fields without named bits take a single plain integer with no '|'.
  if (!HasFlagNames(field)) {
    return Integer(scanner);
  }
  int64_t value = 0;
  do {
    // Integer is tried on a copy so that a failed attempt leaves the scanner at the start of a
    // flag name. Example: ShowSendProgress | 0x10 ORs the named bit with 16.
    TValueScanner probe = scanner;
    if (std::optional<int64_t> number = Integer(probe)) {
      value |= *number;
      scanner = probe;
      continue;
    }
    std::optional<std::string> name = scanner.Word();
    std::optional<uint32_t> bit = name ? FlagBit(field, *name) : std::nullopt;
    if (!bit) {
      return std::nullopt;
    }
    value |= *bit;
  } while (scanner.Consume('|'));
  return value;
}

// Reads one two-character word per byte of TShownFields and parses each as hex by prefixing "0x",
// so "1F" becomes 31.
std::optional<TShownFields> TLineParser::ShownFields(TValueScanner& scanner) {
  TShownFields bits{};
  for (uint8_t& byte : bits) {
    std::optional<std::string> word = scanner.Word();
    if (!word || word->size() != 2) {
      return std::nullopt;
    }
    std::string hexText = "0x" + *word;
    TValueScanner hex(hexText);
    std::optional<int64_t> value = Integer(hex);
    if (!value) {
      return std::nullopt;
    }
    byte = static_cast<uint8_t>(*value);
  }
  return bits;
}

template <typename T>
bool TLineParser::AssignNumber(const TOptionField& field, TValueScanner& scanner, T& member) {
  std::optional<int64_t> value = Number(field.name, scanner);
  // The range check uses the member's own type. For a uint8_t field, 256 fails while 255 is
  // stored. ORed flag names are checked the same way.
  if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) {
    return Fail(std::string(field.name) + ": expected a number that the field can hold" +
                (HasFlagNames(field.name) ? " or flag names joined by |" : ""));
  }
  member = static_cast<T>(*value);
  return true;
}

bool TLineParser::Assign(const TOptionField& field, TValueScanner& scanner,
                         TFaultOptionsData& options) {
  std::string name(field.name);
  // Each operator() handles one alternative of field.member, selected by the member pointer's
  // type. Filters and texts are rejected here because they have their own line syntax.
  struct TVisitor {
    TLineParser& parser;
    TValueScanner& scanner;
    TFaultOptionsData& options;
    const TOptionField& field;
    const std::string& name;

    bool operator()(bool TFaultOptionsData::*member) {
      std::optional<bool> value = parser.Bool(scanner);
      if (!value) {
        return parser.Fail(name + ": expected true or false");
      }
      options.*member = *value;
      return true;
    }
    bool operator()(uint8_t TFaultOptionsData::*member) {
      return parser.AssignNumber(field, scanner, options.*member);
    }
    bool operator()(uint16_t TFaultOptionsData::*member) {
      return parser.AssignNumber(field, scanner, options.*member);
    }
    bool operator()(int32_t TFaultOptionsData::*member) {
      return parser.AssignNumber(field, scanner, options.*member);
    }
    bool operator()(std::string TFaultOptionsData::*member) {
      std::optional<std::string> value = parser.Text(scanner);
      if (!value) {
        return parser.Fail(name + ": expected quoted texts or env(NAME) joined by +");
      }
      options.*member = std::move(*value);
      return true;
    }
    bool operator()(TShownFields TFaultOptionsData::*member) {
      std::optional<TShownFields> value = parser.ShownFields(scanner);
      if (!value) {
        return parser.Fail(name + ": expected six bytes as two hex digits each");
      }
      options.*member = *value;
      return true;
    }
    bool operator()(TFaultExceptionsFilters TFaultOptionsData::*) {
      return parser.Fail("filters are given one per line as Filter = ...");
    }
    bool operator()(TCustomizedTexts TFaultOptionsData::*) {
      return parser.Fail("texts are given one per line as Text[number] = ...");
    }
  };
  if (!std::visit(TVisitor{*this, scanner, options, field, name}, field.member)) {
    return false;
  }
  // Checked only after a successful parse, so the whole value must be used: Flag = true false
  // fails here.
  if (!scanner.AtEnd()) {
    return Fail(name + ": unexpected characters after the value");
  }
  return true;
}

// index has already been range-checked by Parse.
bool TLineParser::AssignText(int index, TValueScanner& scanner, TFaultOptionsData& options) {
  std::optional<std::string> value = Text(scanner);
  if (!value || !scanner.AtEnd()) {
    return Fail("Text[" + std::to_string(index) + "]: expected quoted texts joined by +");
  }
  options.texts[static_cast<size_t>(index)] = std::move(*value);
  return true;
}

// Filter = on|off, "class name", "message", scope, dialog, handler, action
bool TLineParser::AddFilter(TValueScanner& scanner, TFaultOptionsData& options) {
  // Four comma-separated fields must come first: on or off, the class name and the message.
  const char* expected = "Filter: expected on or off, the class name and the message";
  std::optional<bool> on = Bool(scanner);
  if (!on || !scanner.Consume(',')) {
    return Fail(expected);
  }
  std::optional<std::string> className = Text(scanner);
  if (!className || !scanner.Consume(',')) {
    return Fail(expected);
  }
  std::optional<std::string> message = Text(scanner);
  if (!message) {
    return Fail(expected);
  }
  uint8_t choices[4] = {};
  for (uint8_t& choice : choices) {
    // A missing comma fails the same way as a bad number. Each value must fit a byte before it is
    // stored as its enum type.
    std::optional<int64_t> value = scanner.Consume(',') ? Integer(scanner) : std::nullopt;
    if (!value || *value < 0 || *value > 255) {
      return Fail("Filter: expected scope, dialog, handler and action as numbers");
    }
    choice = static_cast<uint8_t>(*value);
  }
  if (!scanner.AtEnd()) {
    return Fail("Filter: unexpected characters after the action");
  }
  TFaultExceptionFilter filter;
  filter.filterOn = *on;
  filter.classNameText = std::move(*className);
  filter.messageText = std::move(*message);
  filter.scope = static_cast<TFilterScope>(choices[0]);
  filter.dialogChoice = static_cast<TFilterDialog>(choices[1]);
  filter.handlerChoice = static_cast<TFilterHandler>(choices[2]);
  filter.actionChoice = static_cast<TFaultAction>(choices[3]);
  options.filters.Add(std::move(filter));
  return true;
}

bool TLineParser::Parse(const TLogicalLine& line, TFaultOptionsData& options) {
  line_ = line.number;
  // Only the first '=' splits the line, so '=' inside a value is kept.
  size_t equals = line.text.find('=');
  if (equals == std::string::npos) {
    return Fail("expected Name = value");
  }
  std::string name(Trim(std::string_view(line.text).substr(0, equals)));
  TValueScanner scanner(std::string_view(line.text).substr(equals + 1));
  if (name == "Filter") {
    return AddFilter(scanner, options);
  }
  if (name.starts_with("Text[") && name.ends_with("]")) {
    // The key is rebuilt from the parsed number, so Text[01] and Text[1] count as the same text
    // for the duplicate check.
    TValueScanner indexScanner(std::string_view(name).substr(5, name.size() - 6));
    std::optional<int64_t> index = Integer(indexScanner);
    if (!index || !indexScanner.AtEnd() || *index < 0 ||
        *index >= static_cast<int64_t>(kCustomizedTextCount)) {
      return Fail(name + ": the text number must lie in 0.." +
                  std::to_string(kCustomizedTextCount - 1));
    }
    if (!assigned_.insert("Text[" + std::to_string(*index) + "]").second) {
      return Fail("text " + std::to_string(*index) + " is given twice");
    }
    return AssignText(static_cast<int>(*index), scanner, options);
  }
  // The name is recorded before it is looked up, so an unknown name fails with the unknown-option
  // message.
  if (!assigned_.insert(name).second) {
    return Fail(name + " is given twice");
  }
  const TOptionField* field = FindOptionField(name);
  if (field == nullptr) {
    return Fail("unknown option " + name);
  }
  return Assign(*field, scanner, options);
}

}  // namespace

std::optional<TFaultOptionsData> ParseOptionsFile(std::string_view text,
                                                  const TVariableLookup& environment,
                                                  TOptionsFileError& error) {
  // Settings not named in the file keep TFaultOptionsData's defaults, so an empty file gives the
  // default options.
  TFaultOptionsData options;
  TLineParser parser(environment, error);
  for (const TLogicalLine& line : LogicalLines(text)) {
    // Stops at the first failing line; error holds only that failure.
    if (!parser.Parse(line, options)) {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace tessalo::options_block
