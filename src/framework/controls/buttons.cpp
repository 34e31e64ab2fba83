/*
 * Implements the push button, check box and radio button on top of system BUTTON windows. Each
 * kind picks its style in FillCreateParams and reacts to BN_CLICKED, reflected from the parent, in
 * CommandNotify. Check boxes and radio buttons keep their state in the shared base. The base
 * pushes that state to the window when it changes (StoreChecked) and once more after the window is
 * created (InitializeWindow), so a state set before the handle exists is still shown.
 */
#include "framework/controls/buttons.h"

namespace tessalo {

// ---- TButton ----

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 75, 25};
  SetTabStop(true);
}

void TButton::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "BUTTON";
  params.style |= BS_PUSHBUTTON;
}

void TButton::CommandNotify(WORD code) {
  if (code == BN_CLICKED) {
    Click();
  }
}

// ---- TButtonControl ----

TButtonControl::TButtonControl(TComponent* owner, DWORD buttonStyle)
    : TWinControl(owner), buttonStyle_(buttonStyle) {
  SetTabStop(true);
}

bool TButtonControl::StoreChecked(bool checked) {
  // An unchanged state returns false, so callers fire no Click for a setting that changes nothing.
  if (checked_ == checked) {
    return false;
  }
  checked_ = checked;
  if (HandleAllocated()) {
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return true;
}

void TButtonControl::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddBool("Checked", [this] { return checked_; }, [this](bool v) { SetChecked(v); });
}

void TButtonControl::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "BUTTON";
  params.style |= buttonStyle_;
}

void TButtonControl::InitializeWindow() {
  SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner, BS_CHECKBOX) {
  bounds_ = {0, 0, 97, 17};
}

void TCheckBox::SetChecked(bool checked) {
  if (StoreChecked(checked)) {
    Click();
  }
}

void TCheckBox::CommandNotify(WORD code) {
  if (code == BN_CLICKED) {
    // BS_CHECKBOX is not an automatic style, so the window does not toggle itself; the state is
    // flipped here, and SetChecked shows it and fires Click.
    SetChecked(!Checked());
  }
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner, BS_RADIOBUTTON) {
  bounds_ = {0, 0, 113, 17};
}

void TRadioButton::SetChecked(bool checked) {
  // Unchecking stops after storing, so siblings cleared by the loop below fire no OnClick.
  // Example: with A checked and B and C beside it, checking B unchecks A silently, leaves C as it
  // is, then fires only B's Click.
  if (!StoreChecked(checked) || !checked) {
    return;
  }
  if (Parent() != nullptr) {
    // Only radio buttons under the same parent are cleared; those under other parents form
    // separate groups.
    for (TControl* sibling : Parent()->Controls()) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling);
      if (radio != nullptr && radio != this) {
        radio->SetChecked(false);
      }
    }
  }
  Click();
}

void TRadioButton::CommandNotify(WORD code) {
  if (code == BN_CLICKED) {
    SetChecked(true);
  }
}

}  // namespace tessalo
