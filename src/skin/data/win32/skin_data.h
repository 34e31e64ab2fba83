#pragma once
// TSkinData: the non-visual component a window carries to be skinned. It holds the
// compressed skin store, builds the skin's elements and colours from it, carries the
// switches that decide what is skinned and hands the work to the skin manager.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "framework/component.h"
#include "framework/handles.h"
#include "skin/data/form_skin_filter.h"
#include "skin/data/skin_model.h"
#include "skin/data/skin_types.h"
#include "skin/data/win32/platform_skin.h"
#include "skin/store/skin_reader.h"

namespace tessalo::skin {

class TSkinData;

// Lets the host supply the skinning object for a control (left null: the engine decides).
using TSkinControlEvent =
    std::function<void(TObject* sender, TSkinData* skinData, TComponent* form, TComponent* control,
                       const std::string& controlClass, TComponent*& skinnedControl)>;
// Before or after a form's window is skinned.
using TSkinFormEvent = std::function<void(TObject* sender, HWND window, const std::string& name)>;

class TSkinData : public TComponent {
  TESSALO_CLASS(TSkinData, TComponent)

 public:
  static constexpr int32_t kDefaultDisableTag = 99;
  static constexpr char kVersion[] = "1.0.0.0";

  explicit TSkinData(TComponent* owner);
  ~TSkinData() override;

  // Registers with the skin manager and, for the main form's component, arms the
  // window hook; a component whose store did not load switches itself off.
  void Loaded() override;
  void OwnerShowing() override;

  bool Active() const { return active_; }
  void SetActive(bool active);
  int32_t DisableTag() const { return disableTag_; }
  void SetDisableTag(int32_t tag) { disableTag_ = tag; }
  TSkinControls SkinControls() const { return skinControls_; }
  void SetSkinControls(TSkinControls controls) { skinControls_ = controls; }
  TSkinOptions Options() const { return options_; }
  void SetOptions(TSkinOptions options) { options_ = options; }
  const std::vector<std::string>& Skin3rd() const { return skin3rd_; }
  void SetSkin3rd(const std::vector<std::string>& lines) { skin3rd_ = lines; }
  const std::string& SkinFile() const { return skinFile_; }
  // Loads the skin file at path and re-skins the windows using this component; a path
  // that names no readable file, or a store that is rejected, changes nothing but the
  // stored path (and LastStoreError).
  void SetSkinFile(const std::string& path);
  // "(Good)" while a store is held, else "(none)".
  std::string SkinStore() const;
  TSkinFormType SkinFormtype() const { return formType_; }
  void SetSkinFormtype(TSkinFormType type) { formType_ = type; }
  bool MenuUpdate() const { return menuUpdate_; }
  bool MenuMerge() const { return menuMerge_; }

  // The SkinStream property: the store's byte count, then the store. A count of at
  // least 1 loads the skin at once. Throws EPropertyError when the count exceeds the data.
  void SetSkinStream(std::span<const uint8_t> value);
  std::vector<uint8_t> SkinStream() const;
  // The compressed store held.
  const std::vector<uint8_t>& StoreBuffer() const { return store_; }

  void SetOnFormSkin(TFormSkinQuery handler) { onFormSkin_ = std::move(handler); }
  void SetOnSkinChanged(TNotifyEvent handler) { onSkinChanged_ = std::move(handler); }
  void SetOnSkinControl(TSkinControlEvent handler) { onSkinControl_ = std::move(handler); }
  void SetOnBeforeSkinForm(TSkinFormEvent handler) { onBeforeSkinForm_ = std::move(handler); }
  void SetOnAfterSkinForm(TSkinFormEvent handler) { onAfterSkinForm_ = std::move(handler); }
  const TSkinControlEvent& OnSkinControl() const { return onSkinControl_; }
  const TSkinFormEvent& OnBeforeSkinForm() const { return onBeforeSkinForm_; }
  const TSkinFormEvent& OnAfterSkinForm() const { return onAfterSkinForm_; }

  // Receives the reader's old-version text; by default a message box shows it.
  void SetMessageHandler(TSkinReader::TMessageHandler handler);

  // True until a store has been loaded and built completely.
  bool NoSkin() const { return noSkin_; }
  // Why the last store was rejected (None after a good one).
  TStoreError LastStoreError() const { return lastStoreError_; }
  // The built skin; every element is null while NoSkin holds.
  const TSkinModel& Skin() const { return skin_; }

  HFONT CaptionFont() const { return captionFont_.Get(); }
  HBRUSH ButtonFaceBrush() const { return buttonFaceBrush_.Get(); }
  // The application's small icon on magenta; empty without an icon.
  const TPixelImage& ApplicationIcon() const { return applicationIcon_; }
  // Restore, maximize, minimize and close glyphs, 16 x 16, for the skinned system menu.
  HIMAGELIST MenuGlyphs() const { return menuGlyphs_.get(); }
  int MaximizedWidth() const { return maximizedWidth_; }
  int MaximizedHeight() const { return maximizedHeight_; }

  // The manager's last word on whether it may skin a window of className.
  bool FormSkinAllowed(const std::string& className) const;
  // Fires OnSkinChanged; the manager calls it after applying or removing this skin.
  void SkinChanged();

 protected:
  void DefineProperties(PropertyList& list) override;

 private:
  // Builds the skin from the store held; false, with the skin in use kept, when it is
  // rejected.
  bool LoadSkin();
  void RecreateCaptionFont() { captionFont_ = CreateCaptionFont(); }

  bool active_ = false;
  int32_t disableTag_ = kDefaultDisableTag;
  TSkinControls skinControls_ = kDefaultSkinControls;
  TSkinOptions options_ = kDefaultSkinOptions;
  std::vector<std::string> skin3rd_;
  std::string skinFile_;
  TSkinFormType formType_ = sfMainform;
  bool menuUpdate_ = true;
  bool menuMerge_ = false;
  TFormSkinQuery onFormSkin_;
  TNotifyEvent onSkinChanged_;
  TSkinControlEvent onSkinControl_;
  TSkinFormEvent onBeforeSkinForm_;
  TSkinFormEvent onAfterSkinForm_;
  TSkinReader::TMessageHandler messageHandler_;

  std::vector<uint8_t> store_;
  bool noSkin_ = true;
  TStoreError lastStoreError_ = TStoreError::None;
  TSkinModel skin_;
  UniqueFont captionFont_;
  UniqueBrush buttonFaceBrush_;
  TPixelImage applicationIcon_;
  UniqueImageList menuGlyphs_;
  int maximizedWidth_ = 0;
  int maximizedHeight_ = 0;
};

}  // namespace tessalo::skin
