/*
 * Walks every component a form owns, recursing through the components they own, and gives each
 * windowed control that is not yet skinned a painter that ChooseSkinKind picks from its class, its
 * ancestry, its scroll bars and its border. Painters are created with new and no pointer to them
 * is kept here. Controls carrying the disable tag, those without a parent or a window, and those
 * that already answer the skinned query are left alone.
 */
#include "skin/controls/win32/control_discovery.h"

#include <algorithm>
#include <cctype>

#include "framework/controls/spin_edit.h"
#include "skin/controls/control_choice.h"
#include "skin/controls/win32/area_painters.h"
#include "skin/controls/win32/box_painter.h"
#include "skin/controls/win32/button_painters.h"
#include "skin/controls/win32/combo_painter.h"
#include "skin/controls/win32/edit_painter.h"
#include "skin/controls/win32/scroll_bar_painter.h"
#include "skin/controls/win32/up_down_painter.h"
#include "skin/frame/win32/skin_messages.h"

namespace tessalo::skin {
namespace {

// Scroll bars count as needed for either scroll style bit, or for memo and scroll box classes
// whatever their current style.
bool NeedsScrollBars(TWinControl& control) {
  LONG_PTR style = GetWindowLongPtrW(control.Handle(), GWL_STYLE);
  return (style & (WS_HSCROLL | WS_VSCROLL)) != 0 || control.InheritsFrom("TMemo") ||
         control.InheritsFrom("TScrollBox");
}

// A window rectangle larger than the client rectangle means a non-client area, e.g. a 100-wide
// window with a 96-wide client has a 2-pixel border on each side.
bool HasBorder(HWND window) {
  RECT outer;
  RECT inner;
  GetWindowRect(window, &outer);
  GetClientRect(window, &inner);
  return outer.right - outer.left > inner.right || outer.bottom - outer.top > inner.bottom;
}

// The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void ProcessControl(TSkinForm& skinForm, TWinControl& control) {
  const TSkinData& skin = skinForm.Skin();
  if (control.Tag() == skin.DisableTag()) {
    // A disabled group hands the tag on to its items.
    std::string name = Lower(control.ClassName());
    // Only the group's direct children get the tag; the group itself gets no painter either way.
    if (name.find("radiogroup") != std::string::npos ||
        name.find("checkgroup") != std::string::npos) {
      for (TControl* child : control.Controls()) {
        child->SetTag(skin.DisableTag());
      }
    }
    return;
  }
  // The skinned query keeps a control from getting a second painter when a form is walked again.
  if (control.Parent() == nullptr || !control.HandleAllocated() ||
      SendMessageW(control.Handle(), kMsgIsSkinned, 0, 0) == 1) {
    return;
  }
  TControlFacts facts{control.ClassName(),
                      [&control](std::string_view name) { return control.InheritsFrom(name); },
                      NeedsScrollBars(control), HasBorder(control.Handle())};
  switch (ChooseSkinKind(facts, skin.SkinControls(), skin.Skin3rd(), skin.Skin().tabs != nullptr)) {
    case TSkinKind::Button:
      new TSkinButton(control, skinForm);
      break;
    case TSkinKind::CheckBox:
      new TSkinCheckGlyph(control, skinForm, false);
      break;
    case TSkinKind::RadioButton:
      new TSkinCheckGlyph(control, skinForm, true);
      break;
    case TSkinKind::Edit: {
      new TSkinEdit(control, skinForm);
      // A spin edit's arrows are a window of their own beside it: skinned here, once.
      auto* spin = dynamic_cast<TSpinEdit*>(&control);
      // The arrows come from the spin edit itself, or for any other edit from the window found
      // beside it. They get a painter only when spin skinning is on and they are not skinned yet.
      HWND upDown =
          spin != nullptr ? spin->UpDownHandle() : TSkinUpDown::CompanionOf(control.Handle());
      if (upDown != nullptr) {
        if (Has(skin.SkinControls(), xcSpin) && SendMessageW(upDown, kMsgIsSkinned, 0, 0) != 1) {
          new TSkinUpDown(control, upDown, skinForm);
        }
      }
      break;
    }
    case TSkinKind::Panel:
    case TSkinKind::TabSheet:
      new TSkinBox(control, skinForm);
      break;
    case TSkinKind::GroupBox:
      new TSkinGroupBox(control, skinForm);
      break;
    case TSkinKind::Tab:
      new TSkinTab(control, skinForm);
      break;
    case TSkinKind::StatusBar:
      new TSkinStatusBar(control, skinForm);
      break;
    case TSkinKind::Progress:
      new TSkinProgress(control, skinForm);
      break;
    case TSkinKind::Combo:
      new TSkinComboBox(control, skinForm);
      break;
    case TSkinKind::ScrollBar:
      new TSkinScrollBars(control, skinForm);
      break;
    default:
      // Painters still to come leave the control as the platform draws it.
      break;
  }
}

void Walk(TSkinForm& skinForm, TComponent& owner) {
  // A copy is iterated, so the loop does not depend on the owner's list staying unchanged while
  // painters are created.
  for (TComponent* component : std::vector<TComponent*>(owner.Components())) {
    if (auto* control = dynamic_cast<TWinControl*>(component)) {
      ProcessControl(skinForm, *control);
    }
    // Painters themselves are not walked into.
    if (!component->Components().empty() && dynamic_cast<TSkinControl*>(component) == nullptr) {
      Walk(skinForm, *component);
    }
  }
}

}  // namespace

void SkinFormControls(TSkinForm& skinForm, TForm& form) {
  Walk(skinForm, form);
}

}  // namespace tessalo::skin
