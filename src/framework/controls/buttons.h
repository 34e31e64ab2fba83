#pragma once
// Push buttons, check boxes and radio buttons: BUTTON windows whose checked
// state the framework keeps, so that setting it behaves like a user's click.

#include "framework/control.h"

namespace tessalo {

class TButton : public TWinControl {
  TESSALO_CLASS(TButton, TWinControl)

 public:
  explicit TButton(TComponent* owner);

 protected:
  void FillCreateParams(CreateParams& params) override;
  void CommandNotify(WORD code) override;
};

// What check boxes and radio buttons share: a checked state shown by a BUTTON
// window of the given style. Setting it is up to each kind.
class TButtonControl : public TWinControl {
  TESSALO_CLASS(TButtonControl, TWinControl)

 public:
  TButtonControl(TComponent* owner, DWORD buttonStyle);
  bool Checked() const { return checked_; }
  virtual void SetChecked(bool checked) = 0;

 protected:
  // Stores the state and shows it; false when it was already so.
  bool StoreChecked(bool checked);
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;

 private:
  DWORD buttonStyle_;
  bool checked_ = false;
};

class TCheckBox : public TButtonControl {
  TESSALO_CLASS(TCheckBox, TButtonControl)

 public:
  explicit TCheckBox(TComponent* owner);
  // A change of state fires OnClick, as a click would.
  void SetChecked(bool checked) override;

 protected:
  void CommandNotify(WORD code) override;
};

class TRadioButton : public TButtonControl {
  TESSALO_CLASS(TRadioButton, TButtonControl)

 public:
  explicit TRadioButton(TComponent* owner);
  // Checking unchecks the other radio buttons of the same parent and fires
  // OnClick; unchecking, or setting the state it has, fires nothing.
  void SetChecked(bool checked) override;

 protected:
  void CommandNotify(WORD code) override;
};

}  // namespace tessalo
