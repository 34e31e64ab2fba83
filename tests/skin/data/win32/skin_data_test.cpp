/*
 * Tests the TSkinData component: its published properties and defaults, loading a skin from a form
 * definition's SkinStream or from a packed file, and the calls it makes to the skin manager. SetUp
 * registers the class and installs a factory that makes a TRecordingManager writing into calls_.
 * TakeCalls returns the calls since the last look and clears them. TearDown destroys the manager
 * before removing the factory, so each test starts without a manager.
 */
#include "skin/data/win32/skin_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "framework/class_registry.h"
#include "framework/definition/form_definition.h"
#include "framework/form_reader.h"
#include "recording_manager.h"
#include "skin/data/skin3rd_list.h"
#include "skin/store/property_framing.h"
#include "store_fixtures.h"
#include "test_form.h"

namespace tessalo::skin {
namespace {

using testing::TRecordingManager;
using Calls = std::vector<std::string>;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // On a failed open the test is marked failed and an empty vector is returned.
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The shipped skin as the SkinStream property holds it: byte count, then the store.
const std::vector<uint8_t>& ShippedStream() {
  // The shipped stream is read once and shared by every test.
  static const std::vector<uint8_t> stream = ReadFile(SKIN_STREAM_FILE);
  return stream;
}

// This gives upper-case hex, 32 bytes per line. Each line starts with a newline and six spaces so
// the bytes sit nested inside the SkinStream braces.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) {
      hex += "\n      ";
    }
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

std::string FormWithSkin(const std::vector<uint8_t>& stream, const std::string& extra = "") {
  // Active = True is written before SkinStream, and any extra property lines go between them.
  return "object TestForm: TTestForm\n  object SkinData: TSkinData\n    Active = True\n" + extra +
         "    SkinStream = {" + Hex(stream) + "}\n  end\nend\n";
}

class SkinDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClassRegistry().Register<TSkinData>();
    // Each call of the factory makes a new manager that records into this fixture's calls_.
    SetSkinManagerFactory([this] { return std::make_unique<TRecordingManager>(calls_); });
  }
  void TearDown() override {
    DestroySkinManager();
    SetSkinManagerFactory(nullptr);
  }
  // What the manager was asked since the last look.
  Calls TakeCalls() { return std::exchange(calls_, {}); }

  Calls calls_;
};

TEST_F(SkinDataTest, PublishedPropertiesHaveTheirDefaultsInOrder) {
  TSkinData skin(nullptr);
  std::vector<std::string> names;
  for (const PropertyInfo& info : skin.Properties().All()) {
    names.push_back(info.name);
  }
  // The order of this list is the order in which the properties are published.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Active", "DisableTag", "SkinControls",
                                             "Options", "Skin3rd.Strings", "SkinFile", "SkinStore",
                                             "SkinFormtype", "Version", "MenuUpdate", "MenuMerge",
                                             "OnFormSkin", "OnSkinChanged", "OnSkinControl",
                                             "OnBeforeSkinForm", "OnAfterSkinForm", "SkinStream"}));
  EXPECT_EQ(skin.GetProperty("Active").text, "False");
  EXPECT_EQ(skin.GetProperty("DisableTag").integer, 99);
  std::vector<std::string> controls = skin.GetProperty("SkinControls").items;
  // The 20 default controls leave out xcMenuItem and xcFastReport.
  EXPECT_EQ(controls.size(), 20u);
  EXPECT_EQ(std::count(controls.begin(), controls.end(), "xcMenuItem"), 0);
  EXPECT_EQ(std::count(controls.begin(), controls.end(), "xcFastReport"), 0);
  EXPECT_EQ(skin.GetProperty("Options").items,
            (std::vector<std::string>{"xoPreview", "xoToolbarBK", "xoCaptionButtonHint"}));
  EXPECT_EQ(skin.GetProperty("Skin3rd.Strings").items, BuiltInSkin3rd());
  EXPECT_EQ(skin.GetProperty("SkinFile").text, "");
  EXPECT_EQ(skin.GetProperty("SkinStore").text, "(none)");
  EXPECT_EQ(skin.GetProperty("SkinFormtype").text, "sfMainform");
  EXPECT_EQ(skin.GetProperty("Version").text, "1.0.0.0");
  EXPECT_EQ(skin.GetProperty("MenuUpdate").text, "True");
  EXPECT_EQ(skin.GetProperty("MenuMerge").text, "False");
  // An empty stream is written as a 4-byte count of zero.
  EXPECT_EQ(skin.GetProperty("SkinStream").bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(skin.NoSkin());

  // The display-only texts ignore writes.
  form::Value text;
  text.kind = form::Value::Kind::String;
  text.text = "9.9";
  // Writes to Version and SkinStore are accepted but change nothing.
  skin.SetProperty("Version", text);
  skin.SetProperty("SkinStore", text);
  EXPECT_EQ(skin.GetProperty("Version").text, "1.0.0.0");
  EXPECT_EQ(skin.GetProperty("SkinStore").text, "(none)");
}

TEST_F(SkinDataTest, DefinitionWithSkinStreamLoadsTheSkinAndArmsTheManager) {
  tessalo::testing::TTestForm form;
  form.LoadDefinition(FormWithSkin(ShippedStream()));
  auto* skin = form.Find<TSkinData>("SkinData");
  ASSERT_NE(skin, nullptr);
  EXPECT_FALSE(skin->NoSkin());
  EXPECT_TRUE(skin->Active());
  // Loading an active skin registers it, installs the hook, selects it and sends command 1 with a
  // 250 ms interval, in that order.
  EXPECT_EQ(TakeCalls(), (Calls{"RegisterSkin", "InstallHook", "UseSkin", "Command 1 250"}));
  EXPECT_EQ(skin->GetProperty("SkinStore").text, "(Good)");
  EXPECT_EQ(skin->SkinStream(), ShippedStream());
  // The store buffer is the stream without its 4-byte count.
  EXPECT_EQ(skin->StoreBuffer().size(), ShippedStream().size() - 4);

  const TSkinModel& model = skin->Skin();
  EXPECT_EQ(model.skinName, "Tessalo Quiet");
  ASSERT_TRUE(model.borderTop);
  ASSERT_TRUE(model.comboButton);
  // The combo button is as wide as the platform's scroll arrow plus 2.
  int button = GetSystemMetrics(SM_CXHSCROLL) + 2;
  // Both the combo button's right margin and the sunk edge's left margin are the button width plus
  // 2.
  EXPECT_EQ(model.comboButton->margins.right, button + 2);
  EXPECT_EQ(model.sunkEdge->margins.left, button + 2);
  EXPECT_EQ(model.comboButton->bitmap.Dimensions(), (Size{200, 21}));
  EXPECT_EQ(model.comboButton->bitmap.Pixel(10, 10), 0xFF00FFu);  // the open text area

  EXPECT_NE(skin->ButtonFaceBrush(), nullptr);
  EXPECT_NE(skin->CaptionFont(), nullptr);
  ASSERT_NE(skin->MenuGlyphs(), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(skin->MenuGlyphs()), 4);
  // xcMainMenu is chosen, so xcMenuItem is left out; nothing else changes.
  EXPECT_EQ(skin->SkinControls(), kDefaultSkinControls);
}

TEST_F(SkinDataTest, WithoutAManagerTheSkinLoadsButNothingIsHooked) {
  // Removing the factory before the form loads means no manager is ever made.
  SetSkinManagerFactory(nullptr);
  tessalo::testing::TTestForm form;
  form.LoadDefinition(FormWithSkin(ShippedStream()));
  auto* skin = form.Find<TSkinData>("SkinData");
  EXPECT_FALSE(skin->NoSkin());
  EXPECT_TRUE(skin->Active());
  EXPECT_EQ(FindSkinManager(), nullptr);
}

TEST_F(SkinDataTest, MainWindowDefinitionCarriesItsStoredValues) {
  std::string text;
  {
    std::vector<uint8_t> bytes = ReadFile(MAIN_FORM_DFM);
    text.assign(bytes.begin(), bytes.end());
  }
  form::ObjectNode root = form::ParseFormDefinition(text);
  auto node = std::find_if(root.children.begin(), root.children.end(),
                           [](const form::ObjectNode& child) { return child.name == "SkinData"; });
  ASSERT_NE(node, root.children.end());
  EXPECT_EQ(node->className, "TSkinData");
  TSkinData skin(nullptr);
  // BeginLoading comes first, and the properties are then set in the order the definition stores
  // them.
  skin.BeginLoading();
  for (const form::Property& property : node->properties) {
    skin.SetProperty(property.name, property.value);
  }
  EXPECT_FALSE(skin.NoSkin());
  EXPECT_EQ(skin.SkinStream(), ShippedStream());
  EXPECT_TRUE(skin.Active());
  EXPECT_EQ(skin.DisableTag(), 99);
  EXPECT_EQ(skin.SkinControls(), kDefaultSkinControls);
  // The stored options leave out xoCaptionButtonHint, which is in the defaults.
  EXPECT_EQ(skin.Options(), Bit(xoPreview) | Bit(xoToolbarBK));
  // The stored list: the built-in one without its png speed button, then seven lines
  // for the trmtoolbar classes.
  std::vector<std::string> expected;
  for (const std::string& line : BuiltInSkin3rd()) {
    if (line != "TPngSpeedbutton=pngspeedbutton") {
      expected.push_back(line);
    }
  }
  for (const char* name : {"trmtoolbarsize", "trmtoolbar", "trmtoolbaredit", "trmtoolbarborder",
                           "trmtoolbaralign", "trmtoolbarstandard", "trmtoolbaraddintools"}) {
    expected.push_back(std::string(name) + "=panel");
  }
  // 124 = 118 built-in lines - 1 png speed button + 7 trmtoolbar lines.
  EXPECT_EQ(skin.Skin3rd().size(), 124u);
  EXPECT_EQ(skin.Skin3rd(), expected);
}

TEST_F(SkinDataTest, DamagedStoresLeaveTheComponentUnskinnedAndSwitchedOff) {
  std::vector<uint8_t> store(ShippedStream().begin() + 4, ShippedStream().end());
  // The count is stripped, and only the first 200 bytes of the store are kept.
  std::vector<uint8_t> cut(store.begin(), store.begin() + 200);
  tessalo::testing::TTestForm form;
  // WriteSkinStreamProperty puts back a count that matches the cut data, so the definition reads
  // without error and only the store is damaged.
  form.LoadDefinition(FormWithSkin(WriteSkinStreamProperty(cut)));
  auto* skin = form.Find<TSkinData>("SkinData");
  EXPECT_TRUE(skin->NoSkin());
  EXPECT_NE(skin->LastStoreError(), TStoreError::None);
  EXPECT_FALSE(skin->Active());
  EXPECT_FALSE(skin->Skin().borderTop);
  // Registered and hooked, but never asked to skin.
  EXPECT_EQ(TakeCalls(), (Calls{"RegisterSkin", "InstallHook"}));
  // What was read is kept and written back unchanged.
  EXPECT_EQ(skin->StoreBuffer(), cut);
}

TEST_F(SkinDataTest, CountBeyondTheDataIsAnErrorOfTheDefinition) {
  std::vector<uint8_t> stream = ShippedStream();
  // Dropping the last byte leaves the count claiming more than follows. The definition reader
  // throws, instead of the store being reported as damaged.
  stream.resize(stream.size() - 1);
  tessalo::testing::TTestForm form;
  EXPECT_THROW(form.LoadDefinition(FormWithSkin(stream)), EFormReadError);
}

class SkinFileTest : public SkinDataTest {
 protected:
  void SetUp() override {
    SkinDataTest::SetUp();
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    path_ = std::string(folder) + "tessalo_skin_file_test.skn";
  }
  void TearDown() override {
    // The temporary file is deleted before the base TearDown destroys the manager.
    DeleteFileA(path_.c_str());
    SkinDataTest::TearDown();
  }
  void Write(const std::vector<uint8_t>& bytes) {
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  std::string path_;
};

TEST_F(SkinFileTest, PackedFileReplacesTheStoreAndReskinsOnceStarted) {
  TSkinData skin(nullptr);
  // Marking the manager started makes a later skin change refresh the windows. TakeCalls drops the
  // calls made while setting up.
  EnsureSkinManager()->MarkStarted();
  TakeCalls();
  // The file holds the bare store. SkinStream afterwards equals the shipped stream, so the count
  // is added back.
  Write(std::vector<uint8_t>(ShippedStream().begin() + 4, ShippedStream().end()));
  skin.SetSkinFile(path_);
  EXPECT_FALSE(skin.NoSkin());
  EXPECT_EQ(skin.SkinFile(), path_);
  EXPECT_EQ(skin.SkinStream(), ShippedStream());
  EXPECT_TRUE(skin.Skin().tabs);
  EXPECT_EQ(TakeCalls(), (Calls{"UseSkin", "RefreshSkin", "Command 3 250"}));
}

TEST_F(SkinFileTest, RejectedFileLeavesTheSkinInUseWhole) {
  TSkinData skin(nullptr);
  skin.SetSkinStream(ShippedStream());
  ASSERT_FALSE(skin.NoSkin());
  EnsureSkinManager()->MarkStarted();
  TakeCalls();
  Write({'n', 'o', 't', ' ', 'a', ' ', 's', 'k', 'i', 'n'});
  // A missing path and a file that is not a skin are each recorded in SkinFile, but leave the
  // stream, the elements and the manager untouched.
  for (const std::string& path : {path_ + ".missing", path_}) {
    skin.SetSkinFile(path);
    EXPECT_FALSE(skin.NoSkin()) << path;
    EXPECT_EQ(skin.SkinFile(), path);
    EXPECT_EQ(skin.SkinStream(), ShippedStream()) << path;
    EXPECT_TRUE(skin.Skin().tabs && skin.Skin().borderTop) << "elements of the skin in use";
    EXPECT_TRUE(TakeCalls().empty()) << "windows re-skinned after " << path;
  }
}

TEST_F(SkinFileTest, OldVersionShowsItsMessageOnceAndKeepsNoSkin) {
  std::vector<std::string> messages;
  TSkinData skin(nullptr);
  skin.SetMessageHandler([&](const std::string& text) { messages.push_back(text); });
  Write(skin::fixtures::PackLiterals(
      skin::fixtures::ArchiveBytes(skin::fixtures::LayoutOf({{"skin.ini", "[Buttons]\n"}}, 1))));
  skin.SetSkinFile(path_);
  EXPECT_TRUE(skin.NoSkin());
  EXPECT_EQ(skin.LastStoreError(), TStoreError::UnknownVersion);
  EXPECT_EQ(messages,
            (std::vector<std::string>{"This is Older Skin File\rPlease update to new version !"}));
}

TEST_F(SkinDataTest, ActiveSetterCommandsTheManagerByFormType) {
  TSkinData skin(nullptr);
  skin.SetActive(true);  // no skin yet: only stored
  EXPECT_TRUE(skin.Active());
  EXPECT_TRUE(TakeCalls().empty());
  skin.SetActive(false);  // switching off is passed on even without a skin
  EXPECT_EQ(TakeCalls(), (Calls{"UseSkin", "Command 2 250"}));
  skin.SetSkinStream(ShippedStream());
  skin.SetActive(true);
  // MarkStarted follows only the first switch-on that has a skin to use.
  EXPECT_EQ(TakeCalls(), (Calls{"UseSkin", "Command 1 250", "MarkStarted"}));
  skin.SetActive(true);  // unchanged
  skin.SetActive(false);
  EXPECT_EQ(TakeCalls(), (Calls{"UseSkin", "Command 2 250"}));

  // With sfOnlyThisForm, switching on is still sent to the manager.
  skin.SetSkinFormtype(sfOnlyThisForm);
  skin.SetActive(true);
  EXPECT_EQ(TakeCalls(), (Calls{"UseSkin", "Command 1 250"}));
  // With sfDialog, switching off sends nothing.
  skin.SetSkinFormtype(sfDialog);
  skin.SetActive(false);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(SkinDataTest, FormSkinHandlerOverridesTheBuiltInRefusals) {
  TSkinData skin(nullptr);
  EXPECT_FALSE(skin.FormSkinAllowed("SysMonthCal32"));
  // A handler that always agrees lets through the calendar class that is refused without one.
  skin.SetOnFormSkin([](const std::string&, bool& doSkin) { doSkin = true; });
  EXPECT_TRUE(skin.FormSkinAllowed("SysMonthCal32"));

  std::vector<TObject*> senders;
  skin.SetOnSkinChanged([&](TObject* sender) { senders.push_back(sender); });
  // SkinChanged calls the OnSkinChanged handler with the component itself as sender.
  skin.SkinChanged();
  EXPECT_EQ(senders, (std::vector<TObject*>{&skin}));
}

}  // namespace
}  // namespace tessalo::skin
