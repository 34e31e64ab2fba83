/*
 * Checks how four things together pick a control's painter kind: its class chain, the mask of
 * enabled control switches, the class-to-kind map, and whether the skin has a Tabs element. Facts
 * turns each class name into a lookup over a fixed ancestry list, so inherited classes can be
 * tested without real controls. The map is consulted before the class rules, and a map entry can
 * also turn a control off.
 */
#include "skin/controls/control_choice.h"

#include <gtest/gtest.h>

#include <map>

namespace tessalo::skin {
namespace {

// Class chains of the program's controls.
const std::map<std::string, std::vector<std::string>> kAncestry = {
    {"TButton", {"TButton"}},
    {"TCheckBox", {"TCheckBox", "TButtonControl"}},
    {"TRadioButton", {"TRadioButton", "TButtonControl"}},
    {"TGroupBox", {"TGroupBox"}},
    {"TPanel", {"TPanel"}},
    {"TPageControl", {"TPageControl"}},
    {"TTabSheet", {"TTabSheet"}},
    {"TSpinEdit", {"TSpinEdit", "TEdit"}},
    {"TEdit", {"TEdit"}},
    {"TVormMemo", {"TVormMemo", "TMemo", "TEdit"}},
    {"TDriveComboBox", {"TDriveComboBox"}},
    {"TStatusBar", {"TStatusBar"}},
    {"TProgressBar", {"TProgressBar"}},
    {"TLabel", {"TLabel"}},
    {"TImage", {"TImage"}},
    {"TUpDown", {"TUpDown"}},
};

// Returns the class name, a predicate that is true for any name in the class's ancestry list, a
// false third field and the border flag. The lambda holds its own copy of the chain, and map::at
// throws for an unlisted class.
TControlFacts Facts(const std::string& className, bool border = true) {
  const std::vector<std::string>& chain = kAncestry.at(className);
  return {className,
          [chain](std::string_view name) {
            return std::find(chain.begin(), chain.end(), name) != chain.end();
          },
          false, border};
}

TEST(ControlChoice, EveryClassOfTheMainWindowGetsItsPainter) {
  struct Case {
    const char* className;
    TSkinKind expected;
  };
  // TSpinEdit counts as an edit through its ancestry, and TVormMemo, whose chain runs through
  // TMemo and TEdit, gets the scroll bar painter. TLabel and TImage stay unskinned.
  const Case cases[] = {
      {"TButton", TSkinKind::Button},
      {"TCheckBox", TSkinKind::CheckBox},
      {"TRadioButton", TSkinKind::RadioButton},
      {"TGroupBox", TSkinKind::GroupBox},
      {"TPanel", TSkinKind::Panel},
      {"TPageControl", TSkinKind::Tab},
      {"TTabSheet", TSkinKind::TabSheet},
      {"TSpinEdit", TSkinKind::Edit},
      {"TEdit", TSkinKind::Edit},
      {"TVormMemo", TSkinKind::ScrollBar},
      {"TDriveComboBox", TSkinKind::Combo},
      {"TStatusBar", TSkinKind::StatusBar},
      {"TProgressBar", TSkinKind::Progress},
      {"TLabel", TSkinKind::None},
      {"TImage", TSkinKind::None},
      {"TUpDown", TSkinKind::UpDown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseSkinKind(Facts(c.className), kDefaultSkinControls, {}, true), c.expected)
        << c.className;
  }
}

// Clearing a control's bit in the mask turns that control off. The exception is group boxes, which
// are governed by the panel bit instead.
TEST(ControlChoice, SwitchesBorderAndTabsElementDecide) {
  EXPECT_EQ(ChooseSkinKind(Facts("TButton"), kDefaultSkinControls & ~Bit(xcButton), {}, true),
            TSkinKind::None);
  EXPECT_EQ(ChooseSkinKind(Facts("TEdit", false), kDefaultSkinControls, {}, true), TSkinKind::None)
      << "an edit without border is not skinned";
  EXPECT_EQ(ChooseSkinKind(Facts("TPageControl"), kDefaultSkinControls, {}, false), TSkinKind::None)
      << "no tabs without the skin's Tabs element";
  EXPECT_EQ(ChooseSkinKind(Facts("TGroupBox"), kDefaultSkinControls & ~Bit(xcGroupBox), {}, true),
            TSkinKind::GroupBox)
      << "group boxes follow the panel switch";
}

TEST(ControlChoice, Skin3rdMapComesFirst) {
  // Entries are written class=kind. "nil" yields None, a kind with no painter such as trackbar
  // also yields None, and container yields Children. TPanelish matches only that exact class, not
  // TPanel.
  std::vector<std::string> map = {"TPanelish=Panel", "TButton=nil", "tlabel=CHECKBOX",
                                  "TEdit=trackbar", "TImage=container"};
  EXPECT_EQ(ChooseSkinKind(Facts("TButton"), kDefaultSkinControls, map, true), TSkinKind::None)
      << "nil leaves the control alone";
  EXPECT_EQ(ChooseSkinKind(Facts("TLabel"), kDefaultSkinControls, map, true), TSkinKind::CheckBox)
      << "class and kind compare without case";
  EXPECT_EQ(ChooseSkinKind(Facts("TEdit"), kDefaultSkinControls, map, true), TSkinKind::None)
      << "a kind without painter is handled, nothing attached";
  EXPECT_EQ(ChooseSkinKind(Facts("TImage"), kDefaultSkinControls, map, true), TSkinKind::Children);
  EXPECT_EQ(ChooseSkinKind(Facts("TPanel"), kDefaultSkinControls, map, true), TSkinKind::Panel)
      << "a longer class name in the map is another class";
  // Called directly, the map gives None when the mapped kind's own switch bit, here the check box,
  // is cleared.
  EXPECT_EQ(Skin3rdKind(map, "TLabel", kDefaultSkinControls & ~Bit(xcCheckBox)), TSkinKind::None);
}

}  // namespace
}  // namespace tessalo::skin
