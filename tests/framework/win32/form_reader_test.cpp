/*
 * Loads definition texts into a TTestForm and checks the component tree, the property values and
 * the handlers bound by their published names. It also checks property access by name at run time,
 * and that each load error gives the failing line and a fragment of the reason.
 */
#include "framework/form_reader.h"

#include <gtest/gtest.h>

#include "framework/controls/buttons.h"
#include "framework/controls/panels.h"
#include "framework/controls/spin_edit.h"
#include "test_form.h"

namespace tessalo::testing {
namespace {

// Spin's Value of 50 is above its MaxValue of 10, and the button's caption joins two lines with
// #13#10.
constexpr char kDefinition[] = R"(object TestForm: TTestForm
  Left = 10
  Top = 20
  Caption = 'Test'
  ClientWidth = 300
  ClientHeight = 200
  object Panel: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 60
    Align = alTop
    Tag = 99
    object Button: TButton
      Left = 8
      Top = 8
      Caption = 'Press'#13#10'me'
      Anchors = [akTop, akRight]
      OnClick = Clicked
    end
  end
  object Spin: TSpinEdit
    Left = 8
    Top = 80
    MaxValue = 10
    MinValue = 2
    Value = 50
    OnChange = Changed
  end
end
)";

TEST(FormReader, BuildsTheTreeAndBindsHandlersByName) {
  TTestForm form;
  form.LoadDefinition(kDefinition);
  auto* panel = form.Find<TPanel>("Panel");
  auto* button = form.Find<TButton>("Button");
  auto* spin = form.Find<TSpinEdit>("Spin");
  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(button->Parent(), panel);
  EXPECT_EQ(spin->Parent(), &form);
  EXPECT_EQ(panel->Tag(), 99);
  EXPECT_EQ(button->Caption(), "Press\r\nme");
  EXPECT_EQ(button->Anchors(), akTop | akRight);
  EXPECT_EQ(form.ClientSize().width, 300);
  // Values set while loading are brought into range, and fire no events.
  EXPECT_EQ(spin->Value(), 10);
  EXPECT_TRUE(form.changes.empty());

  // The form is never shown, so its windows must be created explicitly before a click can be sent.
  form.CreateHandle();
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  ASSERT_EQ(form.clicks.size(), 1u);
  EXPECT_EQ(form.clicks[0], button);
}

TEST(FormReader, PropertiesAreReadAndWrittenByName) {
  TTestForm form;
  form.LoadDefinition(kDefinition);
  TComponent* button = form.FindComponent("button");  // names are case-insensitive
  ASSERT_NE(button, nullptr);

  // The value's kind must fit the property: integers go in integer, identifiers in text and sets
  // in items.
  form::Value left;
  left.kind = form::Value::Kind::Integer;
  left.integer = 42;
  button->SetProperty("Left", left);
  // Property names, like component names, match regardless of case.
  EXPECT_EQ(button->GetProperty("left").integer, 42);

  form::Value style;
  style.kind = form::Value::Kind::Set;
  style.items = {"fsBold", "fsItalic"};
  // A dotted name such as Font.Style is accepted, and a set reads back in the order it was
  // written.
  button->SetProperty("Font.Style", style);
  EXPECT_EQ(button->GetProperty("Font.Style").items,
            (std::vector<std::string>{"fsBold", "fsItalic"}));

  form::Value color;
  color.kind = form::Value::Kind::Ident;
  color.text = "clWindow";
  button->SetProperty("Color", color);
  EXPECT_EQ(button->GetProperty("Color").text, "clWindow");

  EXPECT_EQ(form.GetProperty("Caption").text, "Test");
  // An unknown name, or a value of the wrong kind such as an integer for Caption, throws
  // EPropertyError.
  EXPECT_THROW(button->SetProperty("NoSuchThing", left), EPropertyError);
  EXPECT_THROW(button->SetProperty("Caption", left), EPropertyError);
}

TEST(FormReader, FaultsNameTheirLine) {
  struct Case {
    const char* definition;
    int line;
    const char* fragment;
  } cases[] = {
      {"object F: TTestForm\n  object B: TNoSuchClass\n  end\nend\n", 2,
       "class TNoSuchClass not found"},
      {"object F: TTestForm\n  object B: TButton\n    Wobble = 1\n  end\nend\n", 3,
       "unknown property 'Wobble'"},
      {"object F: TTestForm\n  object B: TButton\n    OnClick = Missing\n  end\nend\n", 3,
       "handler 'Missing' not found"},
      {"object F: TTestForm\n  Caption = 5\nend\n", 2, "expects a string"},
      {"object F: TTestForm\n  object B: TButton\n    Align = alSideways\n  end\nend\n", 3,
       "no value 'alSideways'"},
      {"object F: TTestForm\n  object B: TButton\n  end\n  object B: TButton\n  end\nend\n", 4,
       "already exists"},
      {"object F: TTestForm\n  Caption = 'unterminated\nend\n", 2, "line 2"},
      {"object F: TOtherForm\nend\n", 1, "not of TTestForm"},
      {"object F: TTestForm\n  Left = 1\n", 2, "line 2"},
  };
  // Each text has one fault, reported at the line where it is found. For a duplicate name that is
  // the second object B; for a text that ends before its closing end, it is the last line.
  for (const Case& c : cases) {
    TTestForm form;
    try {
      form.LoadDefinition(c.definition);
      ADD_FAILURE() << "no error for:\n" << c.definition;
    } catch (const std::exception& error) {
      std::string message = error.what();
      EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tessalo::testing
