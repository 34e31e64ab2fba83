#include "framework/controls/buttons.h"

namespace tessalo {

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

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 97, 17};
  SetTabStop(true);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked_ == checked) {
    return;
  }
  checked_ = checked;
  if (HandleAllocated()) {
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  Click();
}

void TCheckBox::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddBool(
      "Checked", [this] { return checked_; }, [this](bool v) { SetChecked(v); });
}

void TCheckBox::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "BUTTON";
  params.style |= BS_CHECKBOX;
}

void TCheckBox::InitializeWindow() {
  SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::CommandNotify(WORD code) {
  if (code == BN_CLICKED) {
    SetChecked(!checked_);
  }
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
  bounds_ = {0, 0, 113, 17};
  SetTabStop(true);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked_ == checked) {
    return;
  }
  checked_ = checked;
  if (HandleAllocated()) {
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (!checked) {
    return;
  }
  if (Parent() != nullptr) {
    for (TControl* sibling : Parent()->Controls()) {
      auto* radio = dynamic_cast<TRadioButton*>(sibling);
      if (radio != nullptr && radio != this) {
        radio->SetChecked(false);
      }
    }
  }
  Click();
}

void TRadioButton::DefineProperties(PropertyList& list) {
  TWinControl::DefineProperties(list);
  list.AddBool(
      "Checked", [this] { return checked_; }, [this](bool v) { SetChecked(v); });
}

void TRadioButton::FillCreateParams(CreateParams& params) {
  TWinControl::FillCreateParams(params);
  params.windowClass = "BUTTON";
  params.style |= BS_RADIOBUTTON;
}

void TRadioButton::InitializeWindow() {
  SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::CommandNotify(WORD code) {
  if (code == BN_CLICKED) {
    SetChecked(true);
  }
}

}  // namespace tessalo
