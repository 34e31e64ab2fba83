// The settings store: the registry layers, and the main window's twenty values
// loaded at start and written back when the window is destroyed.

#include <gtest/gtest.h>

#include "app/win32/registry_store.h"
#include "base/win32/vorm_tpu.h"
#include "main_form_fixture.h"

namespace tessalo::testing {
namespace {

// Key under HKEY_CURRENT_USER that these tests read and delete; the RegWrite and RegRead helpers
// called with "Plovik" are relied on to use this same key.
constexpr char kKey[] = "Software\\Orq\\Plovik";

// Removes the key with all its values; its result is ignored, since a missing key is already the
// wanted state.
void DeleteSettings() { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

// The type starts as REG_NONE and is returned as is when the key cannot be opened, which the tests
// treat as "not stored".
DWORD ValueType(const char* name) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return REG_NONE;
  }
  DWORD type = REG_NONE;
  RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr);
  RegCloseKey(key);
  return type;
}

// Deletes the settings key before the form is built and again after it is gone, so each test
// starts from, and leaves, an empty key.
class SettingsTest : public MainFormTest {
 protected:
  void SetUp() override {
    DeleteSettings();
    MainFormTest::SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    DeleteSettings();
  }
  // Closes the window the way the program does and opens a new one.
  void Restart() {
    // DoDestroy writes the values as closing does; the old form is then destroyed, a new one
    // built, and LoadSettings called, because a new form alone shows design values, not stored
    // ones.
    form_->DoDestroy();
    TearDownForm();
    MainFormTest::SetUp();
    form_->LoadSettings();
  }
  void TearDownForm() { MainFormTest::TearDown(); }
};

// With nothing stored, LoadSettings applies its own defaults, not the design ones: 50 files of
// 1024 MB, shown as 1.0 GB, so the total is 50 × 1.0 = 50.0 GB.
TEST_F(SettingsTest, FirstStartShowsTheLoadDefaults) {
  form_->LoadSettings();
  TMainForm& f = *form_;
  EXPECT_EQ(f.pagCrtl->ActivePageIndex(), 0);
  EXPECT_EQ(f.spnNumberOfFile->Value(), 50);
  EXPECT_EQ(f.spnSizeOfFile->Value(), 1024);
  EXPECT_EQ(f.edtFileName->Text(), "AutoGen");
  EXPECT_EQ(f.edtOutput->Text(), AppFolder());
  EXPECT_EQ(f.edtFileExt->Text(), "Bin");
  EXPECT_TRUE(f.radMB->Checked());
  EXPECT_TRUE(f.radRandomName->Checked());
  EXPECT_TRUE(f.radRandomContent->Checked());
  EXPECT_FALSE(f.chkUnique->Checked());
  EXPECT_EQ(f.spnBuf1->Value(), 10240);
  EXPECT_EQ(f.spnBuf2->Value(), 256);
  EXPECT_EQ(f.spnBufData->Value(), 64);
  EXPECT_EQ(f.spnPass->Value(), 3);
  EXPECT_TRUE(f.chkBitRot->Checked());
  EXPECT_FALSE(f.chkVerify->Checked());
  EXPECT_EQ(f.lblSize->Caption(), "File size: 1.0 GB / Total size: 50.0 GB");
  EXPECT_EQ(ValueType("spnNumberOfFile"), static_cast<DWORD>(REG_NONE)) << "loading writes nothing";
}

// Changes every stored value away from its default, then restarts; the table shows each is stored
// as REG_DWORD except the three edits, which are REG_SZ.
TEST_F(SettingsTest, EverySavedValueSurvivesARestart) {
  TMainForm& f = *form_;
  f.pagCrtl->SetActivePageIndex(3);
  f.spnNumberOfFile->SetValue(7);
  f.spnSizeOfFile->SetValue(321);
  f.edtFileName->SetText("Name");
  f.edtOutput->SetText("D:\\out\\");
  f.edtFileExt->SetText("dat");
  f.radKB->SetChecked(true);
  f.radPatern->SetChecked(true);
  f.radFillWithThis->SetChecked(true);
  f.chkUnique->SetChecked(true);
  f.spnBuf1->SetValue(2048);
  f.spnBuf2->SetValue(16);
  f.spnBufData->SetValue(8);
  f.spnPass->SetValue(9);
  f.chkBitRot->SetChecked(false);
  f.chkVerify->SetChecked(true);
  Restart();

  struct Stored {
    const char* name;
    DWORD type;
  } stored[] = {
      {"ActivePageIndex", REG_DWORD}, {"spnNumberOfFile", REG_DWORD}, {"spnSizeOfFile", REG_DWORD},
      {"edtFileName", REG_SZ},        {"edtOutput", REG_SZ},           {"edtFileExt", REG_SZ},
      {"radB", REG_DWORD},            {"radKB", REG_DWORD},            {"radMB", REG_DWORD},
      {"radGB", REG_DWORD},           {"radRandomName", REG_DWORD},    {"radRandomContent", REG_DWORD},
      {"radFillWithThis", REG_DWORD}, {"radPatern", REG_DWORD},        {"chkUnique", REG_DWORD},
      {"spnBuf1", REG_DWORD},         {"spnBuf2", REG_DWORD},          {"spnBufData", REG_DWORD},
      {"spnPass", REG_DWORD},         {"chkBitRot", REG_DWORD},        {"chkVerify", REG_DWORD},
  };
  for (const Stored& s : stored) {
    EXPECT_EQ(ValueType(s.name), s.type) << s.name;
  }

  TMainForm& g = *form_;
  EXPECT_EQ(g.pagCrtl->ActivePageIndex(), 3);
  EXPECT_EQ(g.spnNumberOfFile->Value(), 7);
  EXPECT_EQ(g.spnSizeOfFile->Value(), 321);
  EXPECT_EQ(g.edtFileName->Text(), "Name");
  EXPECT_EQ(g.edtOutput->Text(), "D:\\out\\");
  EXPECT_EQ(g.edtFileExt->Text(), "dat");
  EXPECT_TRUE(g.radKB->Checked());
  EXPECT_FALSE(g.radMB->Checked());
  EXPECT_TRUE(g.radPatern->Checked());
  // Loading restores the state that depends on the choices too: the name panel shown, the memo
  // enabled and the unique option visible.
  EXPECT_TRUE(g.pnlName->Visible());
  EXPECT_TRUE(g.radFillWithThis->Checked());
  EXPECT_TRUE(IsWindowEnabled(g.mmoFillText->Handle()));
  EXPECT_TRUE(g.chkUnique->Checked());
  EXPECT_TRUE(g.chkUnique->Visible());
  EXPECT_EQ(g.spnBuf1->Value(), 2048);
  EXPECT_EQ(g.spnBuf2->Value(), 16);
  EXPECT_EQ(g.spnBufData->Value(), 8);
  EXPECT_EQ(g.spnPass->Value(), 9);
  EXPECT_FALSE(g.chkBitRot->Checked());
  EXPECT_TRUE(g.chkVerify->Checked());
  // Worked: 321 KB times 7 files is 2247 KB, and 2247 / 1024 ≈ 2.2 MB.
  EXPECT_EQ(g.lblSize->Caption(), "File size: 321.0 KB / Total size: 2.2 MB");
}

// Values outside the normal choices are applied as stored: page index 7 leaves no active page
// (-1), the output path stays empty, and with no unit checked the size falls back to 1 with its
// dialog.
TEST_F(SettingsTest, OddSavedValuesAreShownAsSaved) {
  RegWriteInt("Plovik", "ActivePageIndex", 7);
  RegWriteStr("Plovik", "edtOutput", "");
  for (const char* unit : {"radB", "radKB", "radMB", "radGB"}) {
    RegWriteBool("Plovik", unit, false);
  }
  RegWriteInt("Plovik", "chkBitRot", 5);  // any non-zero value reads as true
  form_->LoadSettings();
  TMainForm& f = *form_;
  EXPECT_EQ(f.pagCrtl->ActivePageIndex(), -1);
  EXPECT_EQ(f.edtOutput->Text(), "");
  EXPECT_FALSE(f.radB->Checked() || f.radKB->Checked() || f.radMB->Checked() || f.radGB->Checked());
  EXPECT_TRUE(f.chkBitRot->Checked());

  DialogWatcher watcher;
  EXPECT_EQ(f.FileSizeInBytes(), 1);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].text, "File size not defined!");
}

// LoadSettings throws at the first value of the wrong type, naming it in the message.
TEST_F(SettingsTest, AValueOfTheWrongTypeStopsTheLoadWithItsName) {
  RegWriteInt("Plovik", "spnSizeOfFile", 77);
  RegWriteStr("Plovik", "spnNumberOfFile", "many");
  try {
    form_->LoadSettings();
    FAIL() << "no error";
  } catch (const ERegistryException& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'spnNumberOfFile'");
  }
  // spnSizeOfFile keeps its design 100 rather than the stored 77, so it is read after
  // spnNumberOfFile.
  EXPECT_EQ(form_->spnSizeOfFile->Value(), 100) << "values after the faulty one stay unread";
}

// Text that is no number is saved as the minimum of 1; the read default of 0 shows that a value
// was written.
TEST_F(SettingsTest, SpinFieldWithTextThatIsNoNumberIsSavedAsItsMinimum) {
  SetWindowTextA(form_->spnPass->Handle(), "lots");
  form_->DoDestroy();
  EXPECT_EQ(RegReadInt("Plovik", "spnPass", 0), 1);
}

// A write whose last flag is false fails on a missing key and does not create it; with the flag
// true the key is created and each type reads back.
TEST(RegistryStore, GenericLayerHonoursKeyCreationAndTypes) {
  const char* path = "Software\\Orq\\RegistryStoreTest";
  RegDeleteTreeA(HKEY_CURRENT_USER, path);
  EXPECT_FALSE(WriteRegistryString(HKEY_CURRENT_USER, path, "a", "x", true, false))
      << "no key, no creation";
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, path, "a", "default", false), "default");
  HKEY probe;
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &probe), ERROR_SUCCESS);

  EXPECT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, path, "s", "text", false, true));
  EXPECT_TRUE(WriteRegistryInteger(HKEY_CURRENT_USER, path, "i", -5, true, true));
  EXPECT_TRUE(WriteRegistryBool(HKEY_CURRENT_USER, path, "b", true, true, true));
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, path, "s", "", false), "text");
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, path, "i", 0, false), -5);
  EXPECT_TRUE(ReadRegistryBool(HKEY_CURRENT_USER, path, "b", false, false));
  EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, path, "missing", 9, false), 9);

  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char expand[] = "%TEMP%";
  // sizeof includes the terminating zero, so the stored REG_EXPAND_SZ value is complete; it reads
  // back with "%TEMP%" not expanded.
  RegSetValueExA(key, "e", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
  RegCloseKey(key);
  EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, path, "e", "", false), "%TEMP%");
  // Each read of a value of another type throws ERegistryException instead of returning the
  // default.
  EXPECT_THROW(ReadRegistryInteger(HKEY_CURRENT_USER, path, "s", 0, false), ERegistryException);
  EXPECT_THROW(ReadRegistryString(HKEY_CURRENT_USER, path, "i", "", false), ERegistryException);
  EXPECT_THROW(ReadRegistryBool(HKEY_CURRENT_USER, path, "s", false, false), ERegistryException);
  RegDeleteTreeA(HKEY_CURRENT_USER, path);
}

}  // namespace
}  // namespace tessalo::testing
