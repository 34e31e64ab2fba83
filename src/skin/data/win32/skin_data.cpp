/*
 * TSkinData is the skin component: it keeps the raw store bytes, builds skin_ from them through
 * LoadSkin, and hands itself to the skin manager, which skins the windows. Loaded runs once
 * streaming ends and, by form type, either skins the owner form directly or installs the manager's
 * hook. SetActive, SetSkinFile and SetSkinStream later change the skin in use and queue delayed
 * manager commands. DefineProperties maps the stored property names onto these setters and fields.
 */
#include "skin/data/win32/skin_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "framework/application.h"
#include "framework/form.h"
#include "skin/data/skin3rd_list.h"
#include "skin/data/skin_loader.h"
#include "skin/data/win32/skin_manager_link.h"
#include "skin/primitives/win32/skin_colours.h"
#include "skin/store/property_framing.h"

namespace tessalo::skin {
namespace {

// The delay, in milliseconds, given to every manager command queued here.
constexpr int kCommandDelayMs = 250;

// Default message handler: shows the reader's text in a box titled with the application title.
void ShowMessageBox(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), Application().Title().c_str(), MB_OK);
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  std::error_code error;
  // The error_code overload keeps a missing path from throwing; empty paths and non-files yield
  // nothing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
  // bad() flags a failed read; reaching end of file alone does not set it.
  if (file.bad()) {
    return std::nullopt;
  }
  return bytes;
}

bool PlatformHasScrollBarInfo() {
  // Skinning scroll bars depends on user32 exporting GetScrollBarInfo.
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 != nullptr && GetProcAddress(user32, "GetScrollBarInfo") != nullptr;
}

// Events whose handlers take more than the sender are assigned in code only.
void RejectStoredHandler(const char* name) {
  // Thrown from the event setters below when a stream holds a handler for such an event.
  throw EPropertyError(std::string("event '") + name +
                       "' takes a handler with its own parameters; assign it in code");
}

}  // namespace

TSkinData::TSkinData(TComponent* owner)
    : TComponent(owner), skin3rd_(BuiltInSkin3rd()), messageHandler_(ShowMessageBox) {}

TSkinData::~TSkinData() {
  // FindSkinManager rather than EnsureSkinManager, so destruction never creates a manager.
  if (ISkinManager* manager = FindSkinManager()) {
    manager->UnregisterSkin(*this);
  }
}

void TSkinData::SetMessageHandler(TSkinReader::TMessageHandler handler) {
  messageHandler_ = std::move(handler);
}

void TSkinData::Loaded() {
  TComponent::Loaded();
  if (!PlatformHasScrollBarInfo()) {
    // Without GetScrollBarInfo, scroll bars stay unskinned whatever the stored set says.
    skinControls_ &= ~Bit(xcScrollbar);
  }
  ISkinManager* manager = EnsureSkinManager();
  if (manager != nullptr) {
    manager->RegisterSkin(*this);
  }
  RecreateCaptionFont();
  // sfOnlyThisForm, dialog and DLL components skin only their owner form, at once, and install no
  // hook.
  if (formType_ != sfMainform) {
    if (manager != nullptr) {
      manager->SetEnabled(true);
      manager->MarkStarted();
      auto* form = dynamic_cast<TForm*>(Owner());
      if (form != nullptr && active_ && form->HandleAllocated()) {
        manager->SkinWindow(form->Handle());
      }
    }
    return;
  }
  if (manager != nullptr) {
    manager->InstallHook();
  }
  if (active_) {
    // If no load has cleared noSkin_, Active is switched off instead of applying anything.
    if (noSkin_) {
      active_ = false;
    } else if (manager != nullptr) {
      manager->UseSkin(*this);
      manager->Command(kSkinAll, kCommandDelayMs);
    }
  }
  // Exactly one menu switch is cleared: with xcMainMenu set xcMenuItem goes, otherwise
  // xcSystemMenu does. Example: the default set keeps xcSystemMenu.
  skinControls_ &= Has(skinControls_, xcMainMenu) ? ~Bit(xcMenuItem) : ~Bit(xcSystemMenu);
  applicationIcon_ = SmallIconImage(Application().Handle());
}

void TSkinData::OwnerShowing() {
  // The main window takes its skin while still hidden: it then appears skinned, and is
  // neither painted by the platform first nor resized and re-shaped in view.
  auto* form = dynamic_cast<TForm*>(Owner());
  ISkinManager* manager = FindSkinManager();
  if (formType_ == sfMainform && active_ && !noSkin_ && manager != nullptr && form != nullptr &&
      form->HandleAllocated()) {
    manager->SkinWindowNow(form->Handle());
  }
}

void TSkinData::SetActive(bool active) {
  // Repeating the current value does nothing, not even a command.
  if (active == active_) {
    return;
  }
  active_ = active;
  // While loading, and for dialog and DLL components, only the flag is stored; for the loading
  // case Loaded acts on it later.
  if (IsLoading() || formType_ == sfDialog || formType_ == sfDLL) {
    return;
  }
  // Activating without a loaded skin sends nothing; deactivating still queues kUnskinAll.
  if (active && noSkin_) {
    return;
  }
  ISkinManager* manager = EnsureSkinManager();
  if (manager == nullptr) {
    return;
  }
  manager->UseSkin(*this);
  manager->Command(active ? kSkinAll : kUnskinAll, kCommandDelayMs);
  // Only main-form activation marks the manager started, which SetSkinFile checks before
  // reskinning.
  if (formType_ == sfMainform && active) {
    manager->MarkStarted();
  }
}

void TSkinData::SetSkinFile(const std::string& path) {
  // The path is kept even when the file cannot be read; in that case nothing else changes.
  skinFile_ = path;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path);
  if (!bytes) {
    return;
  }
  // A rejected file leaves the skin in use, and the windows skinned with it, as they are.
  std::vector<uint8_t> previous = std::move(store_);
  store_ = std::move(*bytes);
  // LoadSkin reads store_, so the new bytes must be in place first.
  if (!LoadSkin()) {
    store_ = std::move(previous);
    return;
  }
  ISkinManager* manager = FindSkinManager();
  if (manager == nullptr) {
    return;
  }
  manager->UseSkin(*this);
  manager->RefreshSkin(*this);
  // Reskinning is queued only once the manager has started.
  if (manager->Started()) {
    manager->Command(kReskin, kCommandDelayMs);
  }
}

std::string TSkinData::SkinStore() const {
  // A status shown as a read-only property; the bytes themselves stream through SkinStream.
  return store_.empty() ? "(none)" : "(Good)";
}

void TSkinData::SetSkinStream(std::span<const uint8_t> value) {
  std::optional<std::span<const uint8_t>> store = ReadSkinStreamProperty(value);
  if (!store) {
    // A framing whose count exceeds the payload is rejected before store_ changes.
    throw EPropertyError("property 'SkinStream' counts more bytes than it holds");
  }
  store_.assign(store->begin(), store->end());
  // An empty payload clears store_ without loading, and skin_ is left as it was.
  if (!store_.empty()) {
    LoadSkin();
  }
}

std::vector<uint8_t> TSkinData::SkinStream() const {
  return WriteSkinStreamProperty(store_);
}

bool TSkinData::LoadSkin() {
  // lastStoreError_ is updated whether or not the store is accepted.
  std::optional<TSkinModel> skin =
      skin::LoadSkin(store_, PlatformSkinEnvironment(), messageHandler_, &lastStoreError_);
  if (!skin) {
    // The skin in use (if any) stays whole: windows painted from it keep their elements.
    return false;
  }
  skin_ = std::move(*skin);
  // The brush follows each new skin's button face, resolved in case it names a system colour.
  buttonFaceBrush_ = UniqueBrush(CreateSolidBrush(ResolveColour(skin_.colours[kButtonFace])));
  // The glyph list does not depend on the skin, so it is made once and reused.
  if (!menuGlyphs_) {
    menuGlyphs_ = CreateMenuGlyphList();
  }
  // The maximized size is sampled again at each successful load.
  maximizedWidth_ = GetSystemMetrics(SM_CXMAXIMIZED);
  maximizedHeight_ = GetSystemMetrics(SM_CYMAXIMIZED);
  // Clearing noSkin_ lets SetActive and Loaded apply the skin from now on.
  noSkin_ = false;
  return true;
}

bool TSkinData::FormSkinAllowed(const std::string& className) const {
  // The query comes only from code, since a stored OnFormSkin handler is rejected.
  return skin::FormSkinAllowed(className, skinControls_, onFormSkin_);
}

void TSkinData::SkinChanged() {
  // Fires only when a handler is assigned, with this component as sender.
  if (onSkinChanged_) {
    onSkinChanged_(this);
  }
}

void TSkinData::DefineProperties(PropertyList& list) {
  TComponent::DefineProperties(list);
  list.AddBool(
      "Active", [this] { return active_; }, [this](bool v) { SetActive(v); });
  list.AddInteger(
      "DisableTag", [this] { return disableTag_; },
      [this](int64_t v) {
        // Example: 3000000000 arrives as int64 and is rejected rather than wrapped.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
          throw EPropertyError("property 'DisableTag' is a 32-bit integer");
        }
        disableTag_ = static_cast<int32_t>(v);
      });
  list.AddSet(
      "SkinControls", SkinControlTypeNames(), [this] { return skinControls_; },
      [this](uint32_t v) { skinControls_ = v; });
  list.AddSet(
      "Options", SkinOptionNames(), [this] { return uint32_t{options_}; },
      [this](uint32_t v) { options_ = static_cast<TSkinOptions>(v); });
  list.AddStrings(
      "Skin3rd.Strings", [this] { return skin3rd_; },
      [this](const std::vector<std::string>& v) { SetSkin3rd(v); });
  list.AddString(
      "SkinFile", [this] { return skinFile_; }, [this](const std::string& v) { SetSkinFile(v); });
  list.AddString(
      "SkinStore", [this] { return SkinStore(); }, [](const std::string&) {});
  list.AddEnum(
      "SkinFormtype", SkinFormTypeNames(), [this] { return static_cast<int>(formType_); },
      [this](int v) { formType_ = static_cast<TSkinFormType>(v); });
  list.AddString(
      "Version", [] { return std::string(kVersion); }, [](const std::string&) {});
  list.AddBool(
      "MenuUpdate", [this] { return menuUpdate_; }, [this](bool v) { menuUpdate_ = v; });
  list.AddBool(
      "MenuMerge", [this] { return menuMerge_; }, [this](bool v) { menuMerge_ = v; });
  // Events whose handlers take more than the sender throw when a stream names a handler; of the
  // five, only OnSkinChanged is restored.
  list.AddEvent("OnFormSkin", [](TNotifyEvent) { RejectStoredHandler("OnFormSkin"); });
  list.AddEvent("OnSkinChanged", [this](TNotifyEvent handler) { onSkinChanged_ = handler; });
  list.AddEvent("OnSkinControl", [](TNotifyEvent) { RejectStoredHandler("OnSkinControl"); });
  list.AddEvent("OnBeforeSkinForm", [](TNotifyEvent) { RejectStoredHandler("OnBeforeSkinForm"); });
  list.AddEvent("OnAfterSkinForm", [](TNotifyEvent) { RejectStoredHandler("OnAfterSkinForm"); });
  // Restoring SkinStream loads the skin at once, during streaming.
  list.AddBinary(
      "SkinStream", [this] { return SkinStream(); },
      [this](const std::vector<uint8_t>& v) { SetSkinStream(v); });
}

}  // namespace tessalo::skin
