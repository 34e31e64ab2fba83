/*
 * Checks the text form of the options. ParseOptionsFile reads key = value lines into a
 * TFaultOptionsData that starts from the defaults, and it resolves env() names through a lookup.
 * On failure it returns nothing and fills TOptionsFileError with a line number and a message. The
 * cases cover every kind of value, values that continue after + or |, filter lines, mistakes that
 * must name their line, and messages that must not repeat a password.
 */
#include "options_block/options_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace tessalo::options_block {
namespace {

// Wraps a fixed map as a lookup. The lambda keeps its own copy of the map, so the lookup outlives
// the argument. A missing name gives nullopt, not an empty string.
TVariableLookup Variables(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto found = values.find(name);
    if (found == values.end()) {
      return std::nullopt;
    }
    return found->second;
  };
}

// Parses text that is meant to be valid. On failure the test is marked failed with the reported
// line and message, and the defaults are returned so that the caller's checks still run.
TFaultOptionsData Parse(std::string_view text, const TVariableLookup& environment = {}) {
  TOptionsFileError error;
  std::optional<TFaultOptionsData> options = ParseOptionsFile(text, environment, error);
  EXPECT_TRUE(options.has_value()) << "line " << error.line << ": " << error.message;
  return options.value_or(TFaultOptionsData{});
}

TEST(OptionsFile, AnEmptyFileGivesTheDefaults) {
  EXPECT_TRUE(Parse("") == TFaultOptionsData{});
  // Comment lines, blank lines and lines of only spaces set nothing.
  EXPECT_TRUE(Parse("# only a comment\n\n   \n") == TFaultOptionsData{});
}

TEST(OptionsFile, ValuesOfEveryKind) {
  TFaultOptionsData o = Parse(
      "UseFilters = false\r\n"
      "ReportParts = NoDuplicates | 0x20   # bits by name and by number\n"
      "SendFlags = 917\n"
      "DialogFlags = 0\n"
      "FreezeSeconds = -5\n"
      "UploadPort = 0x1F90\n"
      "SmtpServerPort = 65535\n"
      "KeepReports = 2147483647\n"
      "ShownFields = ff FF 00 01 80 89\n"
      "MailBody = \"a\\r\\nb\\\\c\\\"d\\qe\" + \"#not a comment\"\n"
      "Text[157] = \"last\"\n"
      "Text[0] = \"first\"\n"
      "TextsLanguage = \"\"\n");
  EXPECT_FALSE(o.useFilters);
  // NoDuplicates and 0x20 are ORed together, and the result 0x21 shows that NoDuplicates is bit
  // 0x01.
  EXPECT_EQ(o.reportParts, 0x21);
  EXPECT_EQ(o.sendFlags, 917);
  EXPECT_EQ(o.dialogFlags, 0);
  EXPECT_EQ(o.freezeSeconds, -5);
  // 0x1F90 is the hex form of 8080.
  EXPECT_EQ(o.uploadPort, 8080);
  EXPECT_EQ(o.smtpServerPort, 65535);
  EXPECT_EQ(o.keepReports, 2147483647);
  // Hex bytes are read in either case, so ff and FF both give 0xFF.
  EXPECT_EQ(o.shownFields, (TShownFields{0xFF, 0xFF, 0x00, 0x01, 0x80, 0x89}));
  EXPECT_EQ(o.mailBody, "a\r\nb\\c\"d\\qe#not a comment");
  EXPECT_EQ(o.texts[157], "last");
  EXPECT_EQ(o.texts[0], "first");
  // Texts that no Text line names keep their defaults.
  EXPECT_EQ(o.texts[1], DefaultCustomizedTexts()[1]);
  EXPECT_EQ(o.textsLanguage, "");
}

TEST(OptionsFile, ValuesGoOnAfterPlusOrBar) {
  TFaultOptionsData o = Parse(
      "HtmlTemplate = \"<a>\" +\n"
      "  # a comment inside the value\n"
      "  \"<b>\" +\n"
      "  \"<c>\"\n"
      "HandlingFlags = UseMainModuleOptions |\n"
      "                ReportHandled\n"
      "WriteLog = false\n");
  // A trailing + or | carries the value onto the next line, and a comment line between the parts
  // is skipped. The two flag names together give 0x108, and WriteLog after the value is still read
  // as a key of its own.
  EXPECT_EQ(o.htmlTemplate, "<a><b><c>");
  EXPECT_EQ(o.handlingFlags, 0x108);
  EXPECT_FALSE(o.writeLog);
}

TEST(OptionsFile, TextsFromTheBuildEnvironment) {
  const char* text =
      "SmtpLoginPassword = env(TESSALO_SMTP_PASSWORD)\n"
      "MailSubject = \"Bug in \" + env(PRODUCT) + \" %_ExceptMsg%\"\n";
  TFaultOptionsData set =
      Parse(text, Variables({{"TESSALO_SMTP_PASSWORD", "s3cret"}, {"PRODUCT", "Tessalo"}}));
  EXPECT_EQ(set.smtpLoginPassword, "s3cret");
  EXPECT_EQ(set.mailSubject, "Bug in Tessalo %_ExceptMsg%");

  // An unset variable gives an empty string, not an error. That is why "Bug in " and "
  // %_ExceptMsg%" meet with two spaces between them.
  TFaultOptionsData unset = Parse(text, Variables({}));
  EXPECT_EQ(unset.smtpLoginPassword, "");
  EXPECT_EQ(unset.mailSubject, "Bug in  %_ExceptMsg%");
}

TEST(OptionsFile, FilterLinesAddFiltersInOrder) {
  TFaultOptionsData o = Parse(
      "Filter = on, \" EAccessViolation \", \"Bad, %X%\", 2, 4, 2, 1\n"
      "Filter = off, \"Exception\", \"\", 0, 0, 0, 0\n");
  // Each Filter line appends one filter in file order. Its fields are on/off, class name and
  // message, then scope, dialog, handler and action as numbers. Text in quotes keeps its spaces
  // and commas, so 2, 4, 2, 1 give fsUnhandledOnly, fdDetailed, fhReporter and faTerminate.
  ASSERT_EQ(o.filters.Count(), 2);
  const TFaultExceptionFilter& first = o.filters.Item(0);
  EXPECT_TRUE(first.filterOn);
  EXPECT_EQ(first.classNameText, " EAccessViolation ");
  EXPECT_EQ(first.messageText, "Bad, %X%");
  EXPECT_EQ(first.scope, fsUnhandledOnly);
  EXPECT_EQ(first.dialogChoice, fdDetailed);
  EXPECT_EQ(first.handlerChoice, fhReporter);
  EXPECT_EQ(first.actionChoice, faTerminate);
  EXPECT_FALSE(o.filters.Item(1).filterOn);
  EXPECT_EQ(o.filters.Item(1).classNameText, "Exception");
}

TEST(OptionsFile, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    int line;
  };
  // Each case must fail at the line given. The mistakes include an unknown key, a key set twice, a
  // number out of its field's range, a flag name ReportParts does not take, a value left open, a
  // Text index outside 0 to 157 or repeated under another spelling, and a filter line with a
  // missing or unknown field. Blank lines count in the numbering.
  const Case cases[] = {
      {"Bogus = 1\n", 1},
      {"WriteLog = true\nWriteLog = false\n", 2},
      {"UseFilters = yes\n", 1},
      {"\nExitChoice = 256\n", 2},
      {"SmtpServerPort = 65536\n", 1},
      {"KeepReports = 2147483648\n", 1},
      {"ProjectFlag = -1\n", 1},
      {"ReportParts = NoDuplicates | SendChecked\n", 1},
      {"SendFlags = 1 |\n", 1},
      {"FirstTab = 1 2\n", 1},
      {"MailSubject = unquoted\n", 1},
      {"MailSubject = \"open\n", 1},
      {"MailSubject = \"a\" + \n\n", 1},
      {"MailSubject = env(A\n", 1},
      {"ShownFields = FF FF FF FF FF\n", 1},
      {"ShownFields = FF FF FF FF FF FFF\n", 1},
      {"Text[158] = \"x\"\n", 1},
      {"Text[-1] = \"x\"\n", 1},
      {"Text[3] = \"a\"\nText[03] = \"b\"\n", 2},
      {"Texts = \"x\"\n", 1},
      {"Filters = 1\n", 1},
      {"Filter = on, \"E\", \"\", 0, 0, 0\n", 1},
      {"Filter = maybe, \"E\", \"\", 0, 0, 0, 0\n", 1},
      {"Filter = on, \"E\", \"\", 0, 0, 0, 300\n", 1},
      {"no equals sign\n", 1},
  };
  for (const Case& c : cases) {
    TOptionsFileError error;
    EXPECT_FALSE(ParseOptionsFile(c.text, {}, error).has_value()) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.message.empty()) << c.text;
  }
}

TEST(OptionsFile, MessagesNeverRepeatAPassword) {
  const char* lines[] = {
      "SmtpLoginPassword = \"hunter2\" trailing\n",
      "ArchivePassword = hunter2\n",
      "Filter = on, \"hunter2\", \"hunter2\"\n",
  };
  for (const char* text : lines) {
    TOptionsFileError error;
    ASSERT_FALSE(ParseOptionsFile(text, {}, error).has_value()) << text;
    // Each line fails, and the message must not contain the password text, even when the value
    // that fails is the password itself.
    EXPECT_EQ(error.message.find("hunter2"), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace tessalo::options_block
