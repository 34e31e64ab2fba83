#pragma once
// The status bar with one simple text panel.

#include <string>

#include "framework/control.h"

namespace tessalo {

class TStatusBar : public TWinControl {
  TESSALO_CLASS(TStatusBar, TWinControl)

 public:
  explicit TStatusBar(TComponent* owner);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& text);
  // Paints the text at once, also while a tool keeps the message loop busy.
  void Repaint();

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;

 private:
  void ApplyText();
  std::string simpleText_;
  bool simplePanel_ = true;
};

}  // namespace tessalo
