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

class TCheckBox : public TWinControl {
  TESSALO_CLASS(TCheckBox, TWinControl)

 public:
  explicit TCheckBox(TComponent* owner);
  bool Checked() const { return checked_; }
  // A change of state fires OnClick, as a click would.
  void SetChecked(bool checked);

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  void CommandNotify(WORD code) override;

 private:
  bool checked_ = false;
};

class TRadioButton : public TWinControl {
  TESSALO_CLASS(TRadioButton, TWinControl)

 public:
  explicit TRadioButton(TComponent* owner);
  bool Checked() const { return checked_; }
  // Checking unchecks the other radio buttons of the same parent and fires
  // OnClick; unchecking, or setting the state it has, fires nothing.
  void SetChecked(bool checked);

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  void CommandNotify(WORD code) override;

 private:
  bool checked_ = false;
};

}  // namespace tessalo
