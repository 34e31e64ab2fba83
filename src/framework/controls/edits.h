#pragma once
// Single-line and multi-line text boxes. Changing the text, by the user or by
// the program, fires OnChange.

#include <string>
#include <vector>

#include "framework/control.h"
#include "framework/controls/label.h"

namespace tessalo {

// A frame drawn around the control, inside its window (bkTile: an etched edge).
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

class TEdit : public TWinControl {
  TESSALO_CLASS(TEdit, TWinControl)

 public:
  explicit TEdit(TComponent* owner);
  void SetText(const std::string& text) override;
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int length);
  bool ReadOnly() const { return readOnly_; }
  TBevelKind BevelKind() const { return bevelKind_; }

  TNotifyEvent OnChange;
  virtual void Change();

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  void CommandNotify(WORD code) override;
  HBRUSH CtlColor(HDC dc) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool border_ = true;
  bool readOnly_ = false;

 private:
  void DrawBevel(HDC windowDc) const;

  int maxLength_ = 0;
  TBevelKind bevelKind_ = TBevelKind::bkNone;
};

// An edit with a caption label above it.
class TLabeledEdit : public TEdit {
  TESSALO_CLASS(TLabeledEdit, TEdit)

 public:
  explicit TLabeledEdit(TComponent* owner);
  void SetParent(TWinControl* parent) override;
  TLabel* EditLabel() const { return label_; }

 protected:
  void DefineProperties(PropertyList& list) override;
  void BoundsChanged() override;
  void VisibilityChanged() override;

 private:
  void PlaceLabel();
  TLabel* label_;
  int labelSpacing_ = 3;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TEdit {
  TESSALO_CLASS(TMemo, TEdit)

 public:
  explicit TMemo(TComponent* owner);
  // The text's lines; a line break at the very end starts no further line.
  std::vector<std::string> Lines() const;
  // Each line followed by CR LF, as the stored definition's line lists are.
  void SetLines(const std::vector<std::string>& lines);

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;

 private:
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wordWrap_ = true;
};

}  // namespace tessalo
