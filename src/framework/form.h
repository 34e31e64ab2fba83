#pragma once
// A top-level window built from a stored form definition, with published
// event handlers that the definition binds by name.

#include <map>
#include <string>
#include <string_view>

#include "framework/control.h"

namespace tessalo {

enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
  TESSALO_CLASS(TForm, TWinControl)

 public:
  explicit TForm(TComponent* owner);

  // Reads the definition text and builds the components; throws with the line of a fault.
  void LoadDefinition(std::string_view text);
  // The definition stored as an RCDATA resource of the program.
  void LoadDefinitionResource(const char* resourceName);

  // Handlers that the definition may name.
  void Publish(const std::string& name, TNotifyEvent handler);
  const TNotifyEvent* FindHandler(const std::string& name) const;

  // The named component, of the given type; throws when missing or of another class.
  template <typename T>
  T* Find(std::string_view name) const {
    T* component = dynamic_cast<T*>(FindComponent(name));
    if (component == nullptr) {
      throw std::runtime_error("Form " + Name() + " has no " + T::kClassName + " named '" +
                               std::string(name) + "'");
    }
    return component;
  }

  Size ClientSize() const override;
  void SetClientSize(Size size);
  // Window size less client size: the platform frame's, or a skin's once the window has one.
  Size NonClientSize() const;

  void Show();
  // Hides the form; closing the main form ends the message loop. OnClose runs first.
  void Close();
  // Runs OnDestroy; the owner calls it before deleting the form.
  void DoDestroy();

  bool AlphaBlend() const { return alphaBlend_; }
  int AlphaBlendValue() const { return alphaBlendValue_; }
  // True when the platform accepted the layered attributes.
  bool AlphaBlendApplied() const { return alphaBlendApplied_; }
  bool ScreenSnap() const { return screenSnap_; }
  int SnapBuffer() const { return snapBuffer_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;
  TNotifyEvent OnDestroy;

 protected:
  void DefineProperties(PropertyList& list) override;
  void FillCreateParams(CreateParams& params) override;
  void InitializeWindow() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void BoundsChanged() override;

 private:
  std::map<std::string, TNotifyEvent> handlers_;
  Size clientSize_;
  TPosition position_ = TPosition::poDesigned;
  bool alphaBlend_ = false;
  int alphaBlendValue_ = 255;
  bool alphaBlendApplied_ = false;
  bool screenSnap_ = false;
  int snapBuffer_ = 10;
  bool destroyed_ = false;
  bool syncingBounds_ = false;
};

}  // namespace tessalo
