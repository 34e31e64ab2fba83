#pragma once
// An integer field with up and down arrows (an EDIT with an up-down inside it).

#include <cstdint>

#include "framework/controls/edits.h"

namespace tessalo {

class TSpinEdit : public TEdit {
  TESSALO_CLASS(TSpinEdit, TEdit)

 public:
  explicit TSpinEdit(TComponent* owner);

  // The typed number, outside the range as typed; the minimum for a text that
  // is not a valid integer.
  int Value() const;
  // Brought into the range, then shown.
  void SetValue(int value);
  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  int Increment() const { return increment_; }
  void SetRange(int minValue, int maxValue);
  // The value clamped to the range (no range when both ends are equal).
  int CheckValue(int value) const;
  // The typed number brought into the range, as a setting read during a run
  // must be: the field itself corrects it only when it loses the focus.
  int ValueInRange() const { return CheckValue(Value()); }
  void StepUp() { SetValue(SaturatedAdd(Value(), increment_)); }
  void StepDown() { SetValue(SaturatedAdd(Value(), -increment_)); }
  HWND UpDownHandle() const { return upDown_; }

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  void CreateCompanionWindows() override;
  void BoundsChanged() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static int SaturatedAdd(int a, int b);
  void PlaceUpDown();

  int minValue_ = 0;
  int maxValue_ = 0;
  int increment_ = 1;
  HWND upDown_ = nullptr;
};

// Digits and a sign only; false for any other character.
bool IsSpinEditChar(char c);
// The integer in text, or false when it is not one (or outside 32 bits).
bool ParseSpinText(const std::string& text, int& value);

}  // namespace tessalo
