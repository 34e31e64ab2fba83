/*
 * Tests ParseFormDefinition, which turns form definition text into a tree of ObjectNode values
 * holding named, line-numbered properties with typed Value payloads. Small builders make one Value
 * of each kind, so parameterized cases can compare a parsed property with an expected value using
 * ==. The PrintTo overloads make failure output readable. Separate tests cover nesting, headers
 * and line numbers on a realistic form, and CR LF input with a byte order mark. Others cover
 * malformed text, which must throw FormParseError with a line and reason, and the cap on nesting
 * depth.
 */
#include "framework/definition/form_definition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tessalo::form {

// Readable failure output for value comparisons.
void PrintTo(const Value& value, std::ostream* out) {
  // The array is indexed by the numeric value of value.kind, so its names must stay in the same
  // order as the enumerators of Value::Kind.
  static const char* const kKinds[] = {"Integer", "Float", "String", "Ident",
                                       "Set",     "List",  "Binary", "Collection"};
  *out << kKinds[static_cast<int>(value.kind)] << "{integer=" << value.integer
       << " real=" << value.real << " text=\"" << value.text << "\" items=[";
  for (const std::string& item : value.items) {
    *out << '"' << item << "\" ";
  }
  *out << "] bytes=" << value.bytes.size() << " collection=" << value.collection.size() << "}";
}

namespace {

using ::testing::HasSubstr;

// Builds a Value of the given kind with every other field defaulted. Because parsed values are
// compared whole, each builder below sets only the field its kind uses.
Value Make(Value::Kind kind) {
  Value value;
  value.kind = kind;
  return value;
}
Value Int(int64_t v) {
  Value value = Make(Value::Kind::Integer);
  value.integer = v;
  return value;
}
Value Real(double v) {
  Value value = Make(Value::Kind::Float);
  value.real = v;
  return value;
}
Value Str(std::string v) {
  Value value = Make(Value::Kind::String);
  value.text = std::move(v);
  return value;
}
Value Ident(std::string v) {
  Value value = Make(Value::Kind::Ident);
  value.text = std::move(v);
  return value;
}
Value Set(std::vector<std::string> v) {
  Value value = Make(Value::Kind::Set);
  value.items = std::move(v);
  return value;
}
Value List(std::vector<std::string> v) {
  Value value = Make(Value::Kind::List);
  value.items = std::move(v);
  return value;
}
Value Bin(std::vector<uint8_t> v) {
  Value value = Make(Value::Kind::Binary);
  value.bytes = std::move(v);
  return value;
}
Value Coll(std::vector<CollectionItem> v) {
  Value value = Make(Value::Kind::Collection);
  value.collection = std::move(v);
  return value;
}

// The value of the only property of a one-object form, P = <source>.
Value ParseValue(const std::string& source) {
  ObjectNode root = ParseFormDefinition("object F: TForm\n  P = " + source + "\nend\n");
  EXPECT_EQ(root.properties.size(), 1u);
  return root.properties.empty() ? Value{} : root.properties[0].value;
}

struct ValueCase {
  const char* name;
  std::string source;
  Value expected;
};

// Prints only the case name, which keeps gtest's parameter output short.
void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << c.name;
}

class ValueForms : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueForms, ParseToExpectedValue) {
  EXPECT_EQ(ParseValue(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    FormDefinition, ValueForms,
    ::testing::Values(
        ValueCase{"Integer", "42", Int(42)}, ValueCase{"NegativeInteger", "-11", Int(-11)},
        ValueCase{"HexInteger", "$FF", Int(255)}, ValueCase{"NegativeHex", "-$10", Int(-16)},
        ValueCase{"HexBitPattern", "$FFFFFFFFFFFFFFFF", Int(-1)},
        ValueCase{"Int64Limits", "-9223372036854775808", Int(INT64_MIN)},
        ValueCase{"Float", "1.5", Real(1.5)}, ValueCase{"FloatExponent", "-2.0E3", Real(-2000)},
        ValueCase{"FloatSignedExponent", "25E-1", Real(2.5)},
        ValueCase{"SingleSuffix", "0.25s", Real(0.25)},
        ValueCase{"CurrencyWithoutDot", "100c", Real(100)},
        ValueCase{"Ident", "clBtnFace", Ident("clBtnFace")},
        ValueCase{"DottedReference", "DataModule.Source", Ident("DataModule.Source")},
        ValueCase{"String", "'Hello'", Str("Hello")}, ValueCase{"EmptyString", "''", Str("")},
        ValueCase{"EscapedQuote", "'It''s'", Str("It's")}, ValueCase{"OnlyQuote", "''''", Str("'")},
        ValueCase{"ControlCodesJoined", "'a'#13#10'b'", Str("a\r\nb")},
        ValueCase{"HexControlCodes", "#$0D#$0a#$41#66", Str("\r\nAB")},
        ValueCase{"ZeroAndHighCodes", "#0#255", Str(std::string("\0\xFF", 2))},
        ValueCase{"RawHighBytesKept", "'caf\xE9'", Str("caf\xE9")},
        ValueCase{"PlusAcrossLines", "'abc' +\r\n    'def' +\n  #33", Str("abcdef!")},
        ValueCase{"Set", "[fsBold, fsItalic]", Set({"fsBold", "fsItalic"})},
        ValueCase{"SetLoosely Spaced", "[ akLeft ,akTop ]", Set({"akLeft", "akTop"})},
        ValueCase{"EmptySet", "[]", Set({})},
        ValueCase{"ListOverLines", "(\n    'line 1'\n    'line 2')", List({"line 1", "line 2"})},
        ValueCase{"ListItemJoined", "('a' +\n 'b' 'c'#9)", List({"ab", "c\t"})},
        ValueCase{"ListKeepsSourceText", "(1 -2 $1F 1.50 clRed)",
                  List({"1", "-2", "$1F", "1.50", "clRed"})},
        ValueCase{"EmptyList", "()", List({})},
        ValueCase{"Binary", "{0A1B2c}", Bin({0x0A, 0x1B, 0x2C})},
        ValueCase{"BinaryOverLines", "{\r\n  0001\r\n  FF}", Bin({0x00, 0x01, 0xFF})},
        ValueCase{"EmptyBinary", "{ }", Bin({})}, ValueCase{"EmptyCollection", "<>", Coll({})},
        ValueCase{"Collection", "<\n item\n  Width = 5\n  Text = 'x'\n end\n item\n end>",
                  Coll({{{"Width", Int(5), 4}, {"Text", Str("x"), 5}}, {}})},
        ValueCase{"NestedCollection", "<item Sub = <item A = 1 end> end>",
                  Coll({{{"Sub", Coll({{{"A", Int(1), 2}}}), 2}}})}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
      // gtest parameter names may hold only letters, digits and underscores, so the space in
      // "SetLoosely Spaced" is removed.
      std::string name = info.param.name;
      std::erase(name, ' ');
      return name;
    });

// Properties and children are kept in separate lists, so B and C follow A even though an object
// sits between them. Each property's line is the line of its name. Keywords match in any case, as
// INHERITED and End show, and a header without [n] gets position -1.
TEST(FormDefinition, KeepsNestingOrderAndHeaders) {
  ObjectNode root = ParseFormDefinition(
      "inherited Dialog: TDialog\n"
      "  A = 1\n"
      "  object First: TPanel\n"
      "    inline Frame: TDriveFrame [2]\n"
      "    end\n"
      "  end\n"
      "  B = 2\n"
      "  INHERITED Second: TButton [0]\n"
      "    Font.Style = [fsBold]\n"
      "  End\n"
      "  C = 3\n"
      "end");
  EXPECT_TRUE(root.inherited);
  EXPECT_EQ(root.className, "TDialog");
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[0].name, "A");
  EXPECT_EQ(root.properties[1].name, "B");
  EXPECT_EQ(root.properties[1].line, 7);
  EXPECT_EQ(root.properties[2].name, "C");
  EXPECT_EQ(root.properties[2].line, 11);

  ASSERT_EQ(root.children.size(), 2u);
  const ObjectNode& first = root.children[0];
  EXPECT_EQ(first.name, "First");
  EXPECT_FALSE(first.inherited);
  EXPECT_EQ(first.position, -1);
  EXPECT_EQ(first.line, 3);
  ASSERT_EQ(first.children.size(), 1u);
  EXPECT_TRUE(first.children[0].inlined);
  EXPECT_EQ(first.children[0].className, "TDriveFrame");
  EXPECT_EQ(first.children[0].position, 2);
  EXPECT_TRUE(first.children[0].properties.empty());

  const ObjectNode& second = root.children[1];
  EXPECT_TRUE(second.inherited);
  EXPECT_EQ(second.position, 0);
  ASSERT_EQ(second.properties.size(), 1u);
  EXPECT_EQ(second.properties[0].name, "Font.Style");
  EXPECT_EQ(second.properties[0].line, 9);
}

// The form covers quoted text joined with #39 codes, an empty set and a two-item collection. It
// also has a string list split over lines with a + continuation, and binary data spread over two
// lines.
constexpr const char* kMainForm = R"(object MainForm: TMainForm
  Left = 192
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'Disk '#39'C:'#39' properties'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  object StatusBar: TStatusBar
    Top = 434
    Panels = <
      item
        Width = 200
      end
      item
        Text = 'Ready'
        Width = 50
      end>
  end
  object Pages: TPageControl
    Align = alClient
    object SheetInfo: TTabSheet
      Caption = '&Information'
      object Notes: TMemo
        Lines.Strings = (
          'First line'
          'A long line that was ' +
            'split in two')
        ScrollBars = ssVertical
      end
    end
  end
  object Icons: TImageList
    Bitmap = {
      494C010102000400
      0A0B}
  end
end
)";

TEST(FormDefinition, ParsesRealisticForm) {
  ObjectNode root = ParseFormDefinition(kMainForm);
  EXPECT_EQ(root.name, "MainForm");
  ASSERT_EQ(root.properties.size(), 8u);
  EXPECT_EQ(root.properties[2].value, Str("Disk 'C:' properties"));
  EXPECT_EQ(root.properties[6].value, Set({}));
  EXPECT_EQ(root.properties[7].name, "OnCreate");
  EXPECT_EQ(root.properties[7].line, 9);

  ASSERT_EQ(root.children.size(), 3u);
  const ObjectNode& statusBar = root.children[0];
  ASSERT_EQ(statusBar.properties.size(), 2u);
  const Value& panels = statusBar.properties[1].value;
  ASSERT_EQ(panels.collection.size(), 2u);
  EXPECT_EQ(panels.collection[1][0].value, Str("Ready"));
  EXPECT_EQ(panels.collection[1][1].line, 18);

  const ObjectNode& notes = root.children[1].children.at(0).children.at(0);
  EXPECT_EQ(notes.name, "Notes");
  EXPECT_EQ(notes.line, 25);
  ASSERT_EQ(notes.properties.size(), 2u);
  EXPECT_EQ(notes.properties[0].value, List({"First line", "A long line that was split in two"}));
  EXPECT_EQ(notes.properties[1].line, 30);

  // The twenty hex digits on two lines join into ten bytes, two digits per byte.
  const Value& bitmap = root.children[2].properties.at(0).value;
  EXPECT_EQ(bitmap.bytes,
            (std::vector<uint8_t>{0x49, 0x4C, 0x01, 0x01, 0x02, 0x00, 0x04, 0x00, 0x0A, 0x0B}));
}

// Inserting '\r' before each '\n' makes the CR LF copy. The trees compare line numbers too, so a
// CR must not start an extra line, and the UTF-8 byte order mark must be skipped.
TEST(FormDefinition, CrLfAndByteOrderMarkGiveTheSameTree) {
  std::string crlf;
  for (char c : std::string(kMainForm)) {
    if (c == '\n') {
      crlf += '\r';
    }
    crlf += c;
  }
  EXPECT_EQ(ParseFormDefinition("\xEF\xBB\xBF" + crlf), ParseFormDefinition(kMainForm));
}

struct MalformedCase {
  const char* name;
  std::string text;
  int line;
  std::string fragment;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
  *out << c.name;
}

class MalformedForms : public ::testing::TestWithParam<MalformedCase> {};

// FAIL returns from the test body, so the catch does not swallow it. An exception of any other
// type escapes, and gtest reports it as a failure.
TEST_P(MalformedForms, ThrowWithLineAndReason) {
  const MalformedCase& c = GetParam();
  try {
    ParseFormDefinition(c.text);
    FAIL() << "parsed without error";
  } catch (const FormParseError& error) {
    EXPECT_EQ(error.Line(), c.line) << error.what();
    EXPECT_THAT(error.what(), HasSubstr(c.fragment));
    // The message must carry the stated prefix with the expected line, and must also contain the
    // case's fragment.
    EXPECT_THAT(error.what(), HasSubstr("Form definition, line " + std::to_string(c.line) + ": "));
  }
}

// Wraps lines into an object so that the faulty line is line 2.
std::string InObject(const std::string& body) {
  return "object F: TForm\n" + body + "\nend\n";
}

// MissingClass and MissingValue expect the next line, where end stands after the missing token.
// OddHex expects the line of the closing brace. CrLfLinesCounted shows that a CR LF pair counts as
// one line break. #$00000000100 is 256 despite its leading zeros.
INSTANTIATE_TEST_SUITE_P(
    FormDefinition, MalformedForms,
    ::testing::Values(
        MalformedCase{"Empty", "", 1, "empty"},
        MalformedCase{"OnlyBlanks", " \r\n\t\n", 1, "empty"},
        MalformedCase{"NotAnObject", "\nform F: TForm\nend", 2, "expected 'object'"},
        MalformedCase{"MissingName", "object : TForm\nend", 1, "expected an object name"},
        MalformedCase{"MissingColon", "object F TForm\nend", 1,
                      "expected ':' after object name 'F'"},
        MalformedCase{"MissingClass", "object F:\nend", 2, "expected a class name"},
        MalformedCase{"BadPosition", "object F: TForm [x]\nend", 1, "expected a position"},
        MalformedCase{"MissingEquals", InObject("  Caption 'x'"), 2,
                      "expected '=' after property name 'Caption'"},
        MalformedCase{"MissingValue", InObject("  Caption ="), 3, "expected a value"},
        MalformedCase{"StrayToken", InObject("  = 1"), 2, "unexpected '='"},
        MalformedCase{"Comment", InObject("  // note"), 2, "unexpected character '/'"},
        MalformedCase{"UnterminatedString", InObject("  Caption = 'abc"), 2, "unterminated string"},
        MalformedCase{"StringAtEndOfText", "object F: TForm\n  Caption = 'abc", 2,
                      "unterminated string"},
        MalformedCase{"CodeAbove255", InObject("  Caption = 'a'#256"), 2, "above 255"},
        MalformedCase{"LongCodeAbove255", InObject("  Caption = #$00000000100"), 2, "above 255"},
        MalformedCase{"HashWithoutCode", InObject("  Caption = #x"), 2,
                      "expected a character code"},
        MalformedCase{"PlusWithoutString", InObject("  Caption = 'a' +\n  Width = 1"), 3,
                      "expected a string after '+'"},
        MalformedCase{"DigitsThenLetters", InObject("  Width = 12abc"), 2, "bad number '12abc'"},
        MalformedCase{"DotWithoutDigits", InObject("  Width = 1."), 2, "bad number"},
        MalformedCase{"ExponentWithoutDigits", InObject("  Width = 1e+"), 2, "bad number"},
        MalformedCase{"LoneMinus", InObject("  Width = -"), 2, "bad number"},
        MalformedCase{"DollarWithoutDigits", InObject("  Width = $"), 2, "bad number"},
        MalformedCase{"IntegerOverflow", InObject("  Width = 9223372036854775808"), 2,
                      "out of range"},
        MalformedCase{"HexOverflow", InObject("  Width = $10000000000000000"), 2, "out of range"},
        MalformedCase{"FloatOverflow", InObject("  Width = 1e999"), 2, "out of range"},
        MalformedCase{"OddHex", InObject("  Data = {\n    0A1\n  }"), 4, "odd number of hex"},
        MalformedCase{"NonHexInBinary", InObject("  Data = {0A\n 0G}"), 3, "invalid character 'G'"},
        MalformedCase{"UnclosedBinary", "object F: TForm\n  Data = {0A\n", 3, "missing '}'"},
        MalformedCase{"SetWithoutComma", InObject("  Style = [a b]"), 2, "expected ',' or ']'"},
        MalformedCase{"SetTrailingComma", InObject("  Style = [a,]"), 2, "expected a set member"},
        MalformedCase{"UnclosedSet", "object F: TForm\n  Style = [a,\n", 2, "missing ']'"},
        MalformedCase{"UnclosedList", "object F: TForm\n  Lines = (\n  'a'", 3, "missing ')'"},
        MalformedCase{"SetInList", InObject("  Lines = ('a' [b])"), 2, "unexpected '['"},
        MalformedCase{"CollectionWithoutItem", InObject("  Cols = < Width = 1 >"), 2,
                      "expected 'item'"},
        MalformedCase{"ItemWithoutEnd", InObject("  Cols = <item\n  Width = 1>"), 3,
                      "unexpected '>'"},
        MalformedCase{"UnclosedCollection", "object F: TForm\n  Cols = <item end\n", 2,
                      "missing '>'"},
        MalformedCase{"MissingEnd", "object F: TForm\n  Width = 1\n\n", 2,
                      "missing 'end' for object 'F'"},
        MalformedCase{"MissingChildEnd", "object F: TForm\n  object B: TButton\nend\n", 3,
                      "missing 'end' for object 'F'"},
        MalformedCase{"TrailingGarbage", "object F: TForm\nend\nobject G: TForm\nend\n", 3,
                      "after the final 'end'"},
        MalformedCase{"CrLfLinesCounted", "object F: TForm\r\n  A = 1\r\n  B 2\r\nend\r\n", 3,
                      "expected '=' after property name 'B'"},
        MalformedCase{"NulByte", InObject(std::string("  A = 1\0", 8)), 2,
                      "unexpected character '\\x00'"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// `levels` objects, each holding the next.
std::string NestedObjects(int levels) {
  // For 2 levels this gives the headers for O0 and O1 followed by two end lines, so each object
  // holds the next.
  std::string text;
  for (int i = 0; i < levels; ++i) {
    text += "object O" + std::to_string(i) + ": TPanel\n";
  }
  for (int i = 0; i < levels; ++i) {
    text += "end\n";
  }
  return text;
}

// One object whose property holds `levels` collections, each in an item of the last.
std::string NestedCollections(int levels) {
  // For 1 level the property reads P = <item P = 1 end>, so the innermost item holds the integer
  // 1.
  std::string value;
  for (int i = 0; i < levels; ++i) {
    value += "<item P = ";
  }
  value += "1";
  for (int i = 0; i < levels; ++i) {
    value += " end>";
  }
  return "object F: TForm\n  P = " + value + "\nend\n";
}

// 64 nested objects parse and 65 throw. The collection limits are one lower because the enclosing
// object takes a level, so 63 collections make 64 levels.
TEST(FormDefinition, NestingIsCappedAt64Levels) {
  EXPECT_NO_THROW(ParseFormDefinition(NestedObjects(64)));
  EXPECT_THROW(ParseFormDefinition(NestedObjects(65)), FormParseError);
  // The object counts as the first level.
  EXPECT_NO_THROW(ParseFormDefinition(NestedCollections(63)));
  EXPECT_THROW(ParseFormDefinition(NestedCollections(64)), FormParseError);
  // Far deeper input stops at the cap instead of exhausting the stack.
  EXPECT_THROW(ParseFormDefinition(NestedObjects(100000)), FormParseError);
}

}  // namespace
}  // namespace tessalo::form
