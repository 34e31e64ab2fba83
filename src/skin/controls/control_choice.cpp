/*
 * Chooses the skinning kind for a control. Skin3rdKind looks for the first Skin3rd line whose text
 * before '=' equals the class name, and ChooseSkinKind uses that answer whenever one exists.
 * Otherwise it walks built-in class rules in a fixed order, and the first rule that matches
 * decides. Nearly every kind is returned only when its switch is set in switches, and None
 * otherwise.
 */
#include "skin/controls/control_choice.h"

#include <algorithm>
#include <cctype>

namespace tessalo::skin {
namespace {

// Folds case byte by byte; the unsigned char cast keeps bytes above 127 from reaching tolower as
// negative values.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// The kind itself when Has reports member set in switches, None otherwise.
TSkinKind Needs(TSkinControls switches, int member, TSkinKind kind) {
  return Has(switches, member) ? kind : TSkinKind::None;
}

}  // namespace

std::optional<TSkinKind> Skin3rdKind(const std::vector<std::string>& lines,
                                     std::string_view className, TSkinControls switches) {
  std::string prefix = Lower(className) + "=";
  for (const std::string& line : lines) {
    std::string lower = Lower(line);
    // For class TMyEdit the prefix is "tmyedit=", so the line "TMyEdit=Edit" lowers to
    // "tmyedit=edit" and yields the kind "edit".
    if (lower.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    std::string kind = lower.substr(prefix.size(), 50);
    // A matching line always decides, even when its switch is off: the result is then None rather
    // than nullopt, so the built-in rules are not consulted.
    if (kind == "combobox" || kind == "comboboxex") {
      return Needs(switches, xcCombo, TSkinKind::Combo);
    }
    if (kind == "edit") {
      return Needs(switches, xcEdit, TSkinKind::Edit);
    }
    if (kind == "radiobutton") {
      return Needs(switches, xcRadioButton, TSkinKind::RadioButton);
    }
    if (kind == "checkbox") {
      return Needs(switches, xcCheckBox, TSkinKind::CheckBox);
    }
    if (kind == "panel") {
      return Needs(switches, xcPanel, TSkinKind::Panel);
    }
    if (kind == "button" || kind == "bitbtn") {
      return Needs(switches, xcButton, TSkinKind::Button);
    }
    if (kind == "groupbox") {
      return Needs(switches, xcGroupBox, TSkinKind::GroupBox);
    }
    if (kind == "progress") {
      return Needs(switches, xcProgress, TSkinKind::Progress);
    }
    if (kind == "scrollbar" || kind == "singlescrollbar" || kind == "embedscrollbar") {
      return Needs(switches, xcScrollbar, TSkinKind::ScrollBar);
    }
    if (kind == "tab") {
      return Needs(switches, xcTab, TSkinKind::Tab);
    }
    if (kind == "container") {
      // The only mapped kind that no switch gates.
      return TSkinKind::Children;
    }
    // "nil" and kinds the program has no painter for: handled, nothing attached.
    return TSkinKind::None;
  }
  return std::nullopt;
}

TSkinKind ChooseSkinKind(const TControlFacts& control, TSkinControls switches,
                         const std::vector<std::string>& skin3rd, bool skinHasTabs) {
  if (std::optional<TSkinKind> mapped = Skin3rdKind(skin3rd, control.className, switches)) {
    return *mapped;
  }
  std::string upper = Upper(control.className);
  // With no inherits callback every ancestry test is false, leaving only the rules by name and by
  // flag.
  auto is = [&](std::string_view name) { return control.inherits && control.inherits(name); };
  // Tab controls and tab sheets are skinned only when the skin also supplies tab pictures, as
  // skinHasTabs reports.
  bool tabs = Has(switches, xcTab) && skinHasTabs;
  if (is("TPageControl") || is("TTabControl")) {
    return tabs ? TSkinKind::Tab : TSkinKind::None;
  }
  if (is("TTabSheet")) {
    return tabs ? TSkinKind::TabSheet : TSkinKind::None;
  }
  if (is("TCheckBox")) {
    return Needs(switches, xcCheckBox, TSkinKind::CheckBox);
  }
  // Up-down and spin buttons are matched by exact class name, and combo boxes below by any name
  // containing COMBOBOX, not by ancestry.
  if (upper == "TUPDOWN" || upper == "TSPINBUTTON") {
    return Needs(switches, xcSpin, TSkinKind::UpDown);
  }
  if (is("TGroupBox")) {
    return Needs(switches, xcPanel, TSkinKind::GroupBox);
  }
  if (is("TRadioButton")) {
    return Needs(switches, xcRadioButton, TSkinKind::RadioButton);
  }
  if (is("TStatusBar")) {
    return Needs(switches, xcStatusBar, TSkinKind::StatusBar);
  }
  if (is("TProgressBar")) {
    return Needs(switches, xcProgress, TSkinKind::Progress);
  }
  if (upper.find("COMBOBOX") != std::string::npos) {
    return Needs(switches, xcCombo, TSkinKind::Combo);
  }
  if (is("TPanel")) {
    return Needs(switches, xcPanel, TSkinKind::Panel);
  }
  // Any control not caught above but flagged with scroll bars gets the scroll-bar painter, so the
  // order matters: a panel has already been returned as Panel.
  if (is("TMemo") || control.hasScrollBars) {
    return Needs(switches, xcScrollbar, TSkinKind::ScrollBar);
  }
  if (is("TButton")) {
    return Needs(switches, xcButton, TSkinKind::Button);
  }
  if (is("TEdit") || is("TCustomEdit") || is("TSpinEdit")) {
    // Edits without a border are left to the platform.
    return control.hasBorder ? Needs(switches, xcEdit, TSkinKind::Edit) : TSkinKind::None;
  }
  return TSkinKind::None;
}

}  // namespace tessalo::skin
