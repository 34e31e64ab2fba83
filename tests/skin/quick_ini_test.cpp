/*
 * TQuickIni splits INI text into its significant lines, indexes the section headers, and reads
 * strings and integers by section and key, matching both without regard to case. The cases trace
 * the parsing rules: lines break at CR, LF or CRLF, a NUL ends the text, blank and comment lines
 * are dropped, and the first matching section and key decide the result. When no key matches, or
 * the first match has an empty value, the reader returns its default. Loading from a stream starts
 * at the stream's position and replaces the earlier text, and a null list for ReadSections raises
 * an assertion.
 */
#include "skin/store/quick_ini.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using ::testing::ElementsAre;

TQuickIni Load(std::string_view text) {
  TQuickIni ini;
  ini.LoadFromText(text);
  return ini;
}

TEST(QuickIniTest, ReadString) {
  struct Case {
    const char* what;
    std::string text;
    std::string section;
    std::string key;
    std::string expected;  // the default is always "dflt"
  };
  // The first matching line decides, so an empty value there hides later ones. Header names are
  // trimmed outside the brackets but kept as written inside them. Sections [A] and [a] match
  // alike, so only the first is searched. A line like "[B] x" is not a header and does not end
  // section A.
  const Case cases[] = {
      {"plain value", "[Buttons]\r\nImage=button.bmp\r\n", "Buttons", "Image", "button.bmp"},
      {"section and key in any case", "[Buttons]\nIMAGE=b.bmp", "bUTTONS", "image", "b.bmp"},
      {"blanks around key and value", "[A]\n \tKey \t=  some value \t\n", "A", "key", "some value"},
      {"value keeps later equals signs", "[A]\nK=a=b", "A", "K", "a=b"},
      {"first of two values", "[A]\nK=1\nK=2", "A", "K", "1"},
      {"empty first value hides a later one", "[A]\nK=\nK=2", "A", "K", "dflt"},
      {"missing key", "[A]\nK=1", "A", "L", "dflt"},
      {"missing section", "[A]\nK=1", "B", "K", "dflt"},
      {"no lines", "", "A", "K", "dflt"},
      {"key of the next section", "[A]\nX=1\n[B]\nK=2", "A", "K", "dflt"},
      {"header with blanks around it", "  [A]  \nK=1", "A", "K", "1"},
      {"blanks inside brackets are part of the name", "[ A ]\nK=1", "A", "K", "dflt"},
      {"first of two sections", "[A]\nK=1\n[a]\nK=2\nL=3", "A", "L", "dflt"},
      {"not a header: does not end the section", "[A]\n[B] x\nK=1", "A", "K", "1"},
      {"comment line", "[A]\n;K=1\nK=2", "A", "K", "2"},
      {"comment after blanks", "[A]\n   ;K=1", "A", "K", "dflt"},
      {"comment header", ";[A]\nK=1", "A", "K", "dflt"},
      {"lone CR breaks", "[A]\rK=1\rL=2", "A", "L", "2"},
      {"NUL ends the text", std::string("[A]\nK=1\0\nL=2", 12), "A", "L", "dflt"},
      {"NUL ends a line", std::string("[A]\nL=2\0", 8), "A", "L", "2"},
      {"line without equals sign", "[A]\nK\nK=1", "A", "K", "1"},
      // Only an empty key matches a line without "=", and the whole line is its value.
      {"empty key", "[A]\nloose text\n", "A", "", "loose text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.text).ReadString(c.section, c.key, "dflt"), c.expected);
  }
}

TEST(QuickIniTest, ReadInteger) {
  struct Case {
    std::string value;
    int32_t expected;  // the default is always -99
  };
  // Decimal takes an optional sign and must fit in int32, so 2147483648 falls back to the default.
  // Hex may be written as 0x, 0X or $ and takes up to 32 bits, which can wrap to a negative number
  // ($FFFFFFFF gives -1). A sign is accepted before $ but not before 0x. Any trailing text or an
  // empty number gives the default.
  const Case cases[] = {
      {"12", 12},
      {"+7", 7},
      {"-7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -99},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"-$10", -16},
      {"0xFF000005", static_cast<int32_t>(0xFF000005u)},
      {"$FFFFFFFF", -1},
      {"$100000000", -99},
      {"0x", -99},
      {"$", -99},
      {"", -99},
      {"12ab", -99},
      {"1 2", -99},
      {"0x-1", -99},
      {"-0x10", -99},
      {"$G", -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The lookup uses lower-case "a" and "n" against [A] and N, so these cases also check
    // case-insensitive matching.
    TQuickIni ini = Load("[A]\nN=" + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("a", "n", -99), c.expected);
  }
  EXPECT_EQ(Load("[A]\n").ReadInteger("A", "N", 5), 5);
}

TEST(QuickIniTest, KeepsOnlySignificantLinesAndIndexesSections) {
  TQuickIni ini = Load(
      "; skin\r\n"
      "\r\n"
      "  [Personality]  \r\n"
      "Left=l.bmp\r\n"
      "\t\r\n"
      "[ Buttons ]\r\n"
      "[]\r\n");
  // Lines are stored trimmed; the comment, the empty line and the tab-only line are dropped.
  EXPECT_THAT(ini.Lines(), ElementsAre("[Personality]", "Left=l.bmp", "[ Buttons ]", "[]"));
  // SectionIndex returns the header's position in Lines(). The names " Buttons " and "" (from
  // "[]") match exactly; only letter case is ignored.
  EXPECT_EQ(ini.SectionIndex("personality"), 0);
  EXPECT_EQ(ini.SectionIndex(" Buttons "), 2);
  EXPECT_EQ(ini.SectionIndex(""), 3);
  EXPECT_EQ(ini.SectionIndex("Buttons"), -1);

  // ReadSections replaces whatever the list held, which drops "stale".
  std::vector<std::string> sections = {"stale"};
  ini.ReadSections(&sections);
  EXPECT_THAT(sections, ElementsAre("Personality", "Buttons", ""));
}

TEST(QuickIniTest, ThirtyTwoThousandSectionsEachFindTheirOwnKeys) {
  // A hostile description: each read must find its own section among all of them (the
  // lookup is indexed; its speed is measured in skin_ini_bench).
  std::string text;
  for (int i = 0; i < 32000; ++i) {
    text += "[Section" + std::to_string(i) + "]\r\nValue=" + std::to_string(i) + "\r\n";
  }
  // The extra [SECTION5] matches Section5 without regard to case, but Section5 still reads 5
  // because the first section found wins.
  text += "[SECTION5]\r\nValue=repeated\r\n";
  TQuickIni ini = Load(text);
  struct Case {
    const char* section;
    int32_t expected;
  };
  for (const Case& c :
       {Case{"Section0", 0}, Case{"section15999", 15999}, Case{"Section31999", 31999},
        Case{"Section5", 5}, Case{"Section32000", -1}}) {
    SCOPED_TRACE(c.section);
    EXPECT_EQ(ini.ReadInteger(c.section, "value", -1), c.expected);
  }
  EXPECT_EQ(ini.SectionIndex("Section31999"), 2 * 31999);
}

TEST(QuickIniTest, ReadSectionsNeedsAList) {
  try {
    Load("[A]").ReadSections(nullptr);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& error) {
    // Null must be rejected with exactly this message.
    EXPECT_STREQ(error.what(), "The parameter Strings is unassigned!");
  }
}

TEST(QuickIniTest, LoadsFromTheStreamPositionToTheEnd) {
  TMemoryStream stream(fixtures::Bytes("K=skipped\n[A]\nK=1\n"));
  // Position 10 is just past "K=skipped\n", so the stray key before any section never reaches the
  // text.
  stream.SetPosition(10);
  TQuickIni ini;
  ini.LoadFromStream(&stream);
  // The whole rest of the stream is consumed.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(ini.ReadString("A", "K", ""), "1");
  EXPECT_THAT(ini.Lines(), ElementsAre("[A]", "K=1"));

  ini.LoadFromStream(nullptr);  // ignored: the text stays
  EXPECT_EQ(ini.ReadString("A", "K", ""), "1");

  TMemoryStream other(fixtures::Bytes("[B]\nK=2\n"));
  ini.LoadFromStream(&other);  // replaces
  EXPECT_EQ(ini.ReadString("A", "K", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("B", "K", ""), "2");
}

}  // namespace
}  // namespace tessalo::skin
