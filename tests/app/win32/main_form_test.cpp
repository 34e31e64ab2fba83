/*
 * Checks the main form as built, before any settings are loaded, against its design values:
 * captions and hints of named controls, spin ranges, layout, and the speed memo's frame as it
 * paints itself. Other tests drive the form with real window messages, pump messages, and check
 * the effects: radio choices that show or enable panels, the fill text cut to its limit,
 * quick-size buttons, the size label, and the cancel flag and busy state. Dialogs raised on the
 * way are caught by a DialogWatcher created before the action.
 */
#include <gtest/gtest.h>

#include "base/win32/busy_state.h"
#include "framework/handles.h"
#include "main_form_fixture.h"
#include "tools/win32/vorm_memo.h"

namespace tessalo::testing {
namespace {

// Worked length: each line is seven "dummy text " of 11 characters plus CR LF, 79 characters, so
// 14 lines give 1106, and the last line adds 13, making the 1119 checked in the design-values
// test.
std::string DesignFillText() {
  std::string text;
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 7; ++j) {
      text += "dummy text ";
    }
    text += "\r\n";
  }
  return text + "dummy text \r\n";  // the last line ends with its break too
}

// Runs right after SetUp with no LoadSettings call, so these are the form's built-in values;
// several of them differ from what LoadSettings applies.
TEST_F(MainFormTest, ShowsTheDesignValuesBeforeTheSettingsAreLoaded) {
  TMainForm& f = *form_;
  EXPECT_EQ(f.Text(), "Tessalo  -  www.tessalo.com");
  EXPECT_EQ(f.ClientSize(), (Size{434, 651}));
  EXPECT_EQ(f.AlphaBlendValue(), 248);
  EXPECT_TRUE(f.ScreenSnap());
  EXPECT_EQ(f.pagCrtl->ActivePageIndex(), 0);
  EXPECT_EQ(f.spnNumberOfFile->Value(), 5);
  EXPECT_EQ(f.spnSizeOfFile->Value(), 100);
  EXPECT_TRUE(f.radMB->Checked());
  EXPECT_FALSE(f.radB->Checked() || f.radKB->Checked() || f.radGB->Checked());
  EXPECT_TRUE(f.radRandomName->Checked());
  EXPECT_TRUE(f.radRandomContent->Checked());
  // The name panel is hidden and the fill memo disabled because random name and random content are
  // the checked choices; the click tests flip both.
  EXPECT_FALSE(IsWindowVisible(f.pnlName->Handle()));
  EXPECT_FALSE(IsWindowEnabled(f.mmoFillText->Handle()));
  EXPECT_FALSE(f.chkUnique->Visible());
  EXPECT_FALSE(f.btnCancel->Visible());
  EXPECT_EQ(f.mmoFillText->Text(), DesignFillText());
  EXPECT_EQ(f.mmoFillText->Text().size(), 1119u);
  EXPECT_EQ(f.edtOutput->Text(), "c:\\");
  EXPECT_EQ(f.edtFileName->Text(), "AutoGen");
  EXPECT_EQ(f.edtFileExt->Text(), "BIN");
  EXPECT_EQ(f.mmoSpeed->Text(), "Log:\r\n");
  EXPECT_TRUE(f.chkBitRot->Checked());
  EXPECT_FALSE(f.chkCluster->Checked() || f.chkHash->Checked());
  EXPECT_EQ(f.StatusBar->SimpleText(), "");
  EXPECT_EQ(f.Panel1->Tag(), 99);
  EXPECT_EQ(f.pnlExplain->Tag(), 99);
  EXPECT_EQ(f.Panel1->Color(), 0x00C5FCFB);
  EXPECT_EQ(f.imgLogo->PictureWidth(), 103);
  EXPECT_EQ(f.imgLogo->PictureHeight(), 66);
  EXPECT_EQ(f.imgLogo2->PictureWidth(), 256);
  EXPECT_EQ(f.imgLogo2->PictureHeight(), 256);
  EXPECT_EQ(f.imgLogo->Cursor(), crHandPoint);
  EXPECT_EQ(f.imgLogo2->Cursor(), crHandPoint);
}

// Each case reaches its TSpinEdit through a pointer to member, so one loop checks the minimum,
// maximum, increment and value of all six fields.
TEST_F(MainFormTest, SpinFieldsHaveTheirRangesStepsAndValues) {
  struct Case {
    TSpinEdit* TMainForm::*field;
    int min, max, step, value;
  } cases[] = {
      {&TMainForm::spnNumberOfFile, 1, 2100000000, 10, 5},
      {&TMainForm::spnSizeOfFile, 1, 10000000, 1, 100},
      {&TMainForm::spnPass, 1, 64, 1, 3},
      {&TMainForm::spnBuf1, 1, 102400, 1024, 10240},
      {&TMainForm::spnBuf2, 1, 50000, 8, 64},
      {&TMainForm::spnBufData, 1, 50000, 8, 512},
  };
  for (const Case& c : cases) {
    TSpinEdit* spin = form_.get()->*c.field;
    SCOPED_TRACE(spin->Name());
    EXPECT_EQ(spin->MinValue(), c.min);
    EXPECT_EQ(spin->MaxValue(), c.max);
    EXPECT_EQ(spin->Increment(), c.step);
    EXPECT_EQ(spin->Value(), c.value);
  }
  EXPECT_EQ(form_->spnSizeOfFile->MaxLength(), 12);
}

TEST_F(MainFormTest, ControlsCarryTheirCaptionsAndHints) {
  struct Case {
    const char* name;
    const char* caption;  // nullptr: not checked
    const char* hint;
  } cases[] = {
      {"tabMain", "Tessalo", ""},
      {"tabDiskSpeed", "Drive speed", ""},
      {"tabWipe", "Data wipe", ""},
      {"tabSpace", "Disk space", ""},
      {"tabSettings", "Settings", ""},
      {"btnSupport", "Support", ""},
      {"btnMore", "More tools", ""},
      {"btnCancel", "Cancel", ""},
      {"Label8", "Number of files:", ""},
      {"Label3", "Generate                   files", ""},
      {"spnNumberOfFile", nullptr, "Specify here number of files."},
      {"chkVerify", "Verify the files after writing",
       "After the files are written, read each one back from the drive and compare it with what "
       "was written.\rCatches drives that lose data or report more space than they have."},
      {"Label1", "File size:", ""},
      {"spnSizeOfFile", nullptr,
       "Specify here size of a every file generated. Due to technical limitations you cannot "
       "enter here a number greater than 1024 MB.\rHowever, this number can be multiplied with 2 "
       "(see the associated checkbox) so you can generate files up to 2048 MB."},
      {"radB", "Bytes", ""},
      {"radKB", "KBytes", ""},
      {"radMB", "MBytes", ""},
      {"radGB", "GBytes", ""},
      {"Label7", "Quick set size to:", ""},
      {"btnFloppy", "1.4 MB", ""},
      {"btnCD1", "650 MB", ""},
      {"btn1GB", "1 GB", ""},
      {"btn4GB", "4 GB", ""},
      {"btn10MB", "10 MB", ""},
      {"btn700MB", "700 MB", ""},
      {"btn2GB", "2 GB", ""},
      {"btnDVD", "4.7 GB", ""},
      {"lblSize", nullptr, "Double click this text to set the size of a file to maximum."},
      {"Label6", "File name:", ""},
      {"grpFileName", "Name:", ""},
      {"radRandomName", "Random name",
       "The program will automatically assign random names to all generated files."},
      {"radPatern", "Pattern",
       "The program will use the pattern name provided by you. It will automatically add "
       "incrementing numbers to your file name."},
      {"Label4", "File name:", ""},
      {"edtFileName", "AutoGen",
       "[File name]\r\n\r\nThe program will automatically add incrementing numbers to your file "
       "name.\r\nFor example:\r\n  File01.BIN\r\n  File02.BIN\r\n  File03.BIN\r\n  "
       "etc\r\n\r\nLeave "
       "it empty to have incrementing numbers as file name. For details please check the manual."},
      {"Label5", ".", ""},
      {"edtFileExt", "BIN", "[File extension]"},
      {"lblFileContent", "File content:", ""},
      {"radRandomContent", "Fill the files with random characters",
       "The content of the generated files will be filled with random data"},
      {"radFillWithThis", "Fill the files with this content:",
       "The text in the box bellow will be used to fill the generated files.\rThe text will be "
       "added over and over until the file reaches the specified size."},
      {"chkUnique", "Make file unique",
       "This will add an extra 1024 bytes of random data to the end of the file\rto make sure "
       "that the file has unique content. This way the program will \rnever generate two files "
       "with identical content. Good for TTH tests."},
      {"btnGenerate", "Create", ""},
      {"Label12",
       "For maximum accuracy, please defragment your disk and close other applications that are "
       "accessing the disk before running this tool",
       ""},
      {"lblCheckSpeed", "Check speed of this drive:", ""},
      {"lblFreeSpace2", nullptr, ""},  // the drive's free space from the start
      {"btnSpeedMe", "Speed me", ""},
      {"Label10",
       "This tool will overwrite all free space on the selected partition so all files that "
       "previously occupied that space will be impossible to recover.",
       ""},
      {"Label2", "Wipe all free space on this partition:", ""},
      {"lblFreeSpace3", nullptr, ""},
      {"Label9", "Number of passes:", ""},
      {"spnPass", nullptr,
       "Due to the high-efficiency algorithm used, only few passes should be more than "
       "enough.\rEach pass will use a unique pattern and will take into account previous patter "
       "so the magnetic field is quickly set to the same level \reverywhere."},
      {"chkBitRot", "Enable bit rotting",
       "This may add some additional overhead but will increase the security"},
      {"chkCluster", "Enable cluster awareness",
       "This may add some additional overhead but will increase the security"},
      {"chkHash", "Enable double hashing",
       "This may add some additional overhead but will increase the security"},
      {"btnWipe", "Wipe free space", ""},
      {"FreeDiskSpace", nullptr, "Disk space info"},
      {"grpSpeed1", "Tessalo", ""},
      {"lblBufferSize", "Buffer size (in KB):", "Applied only to the Tessalo"},
      {"spnBuf1", nullptr,
       "If the size of the file to be generated is smaller than this value, \rthen this value "
       "will be ignored and the size of the buffer will be\requal with the size of the "
       "file.\r\rThe higher the better, but the remember: the buffer will be\rcreated in memory "
       "so be careful not to run out of RAM"},
      {"grpSpeed2", "Drive speed", ""},
      {"Label13", "Buffer size (in MB):", ""},
      {"spnBuf2", nullptr,
       "The higher the better, but the remember: the buffer will be created in memory so be "
       "careful not to run out of RAM"},
      {"GroupBox1", "Data wipe", ""},
      {"Label11", "Buffer size (in MB):", ""},
      {"spnBufData", nullptr,
       "The higher the better, but the remember: the buffer will be created in memory so be "
       "careful not to run out of RAM"},
      {"lblInfo", "For high speed we recommend a minimum of 64MB", ""},
  };
  for (const Case& c : cases) {
    // dynamic_cast gives null both for an unknown name and for a component that is not a
    // TWinControl, and the ASSERT stops the test in either case.
    auto* control = dynamic_cast<TWinControl*>(form_->FindComponent(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    SCOPED_TRACE(c.name);
    if (c.caption != nullptr) {
      EXPECT_EQ(control->Text(), c.caption);
      // The window itself carries the text, for tools outside the process.
      char text[512] = {};
      // The 512-byte buffer is longer than every caption in the table, so each is read whole, and
      // the zero fill keeps it terminated.
      GetWindowTextA(control->Handle(), text, sizeof text);
      EXPECT_EQ(std::string(text), c.caption);
    }
    // Hints are compared in every case, empty ones included, so a hint that appears on a control
    // meant to have none also fails.
    EXPECT_EQ(control->Hint(), c.hint);
  }
}

// Worked layout: the status bar takes the bottom 19 pixels, Panel2 starts 44 pixels above that,
// where the page control ends, and the page control fills the rest from the top-left corner across
// the full client width.
TEST_F(MainFormTest, PageControlFillsTheSpaceAboveTheBottomPanel) {
  RECT client;
  GetClientRect(form_->Handle(), &client);
  Rect pages = form_->pagCrtl->BoundsRect();
  EXPECT_EQ(pages, (Rect{0, 0, client.right, client.bottom - 44 - 19}));
  EXPECT_EQ(form_->Panel2->Top(), pages.Bottom());
  EXPECT_EQ(form_->StatusBar->Top(), client.bottom - 19);
  // With the design values, 100 MB per file times 5 files gives the 500.0 MB total.
  EXPECT_EQ(form_->lblSize->Caption(), "File size: 100.0 MB / Total size: 500.0 MB");
}

TEST_F(MainFormTest, SpeedLogHasItsEtchedFrame) {
  // Page 1 holds mmoSpeed; it is brought up and messages are pumped before anything is measured.
  form_->pagCrtl->SetActivePageIndex(1);
  PumpMessages();
  HWND memo = form_->mmoSpeed->Handle();
  RECT window;
  RECT client;
  GetWindowRect(memo, &window);
  GetClientRect(memo, &client);
  int width = window.right - window.left;
  int height = window.bottom - window.top;
  // Window width minus client width is 2 pixels of frame on each side plus one vertical scroll
  // bar; the height has no scroll bar term, so no horizontal bar is shown.
  EXPECT_EQ(width - client.right, 2 * 2 + GetSystemMetrics(SM_CXVSCROLL)) << "2 px each side";
  EXPECT_EQ(height - client.bottom, 2 * 2);

  // The window as it paints itself, frame included.
  ScopedGetDc screen(nullptr);
  // WM_PRINT renders into a memory bitmap the size of the whole window, so the non-client frame
  // that GetClientRect leaves out is painted too.
  UniqueMemoryDc dc(CreateCompatibleDC(screen.Get()));
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  ScopedSelectObject selected(dc.Get(), bitmap.Get());
  SendMessageA(memo, WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()),
               PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  // The two outer corners tell the etched edge apart: shadow colour at top left, highlight colour
  // at bottom right.
  EXPECT_EQ(GetPixel(dc.Get(), 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "outer edge, top left";
  EXPECT_EQ(GetPixel(dc.Get(), width - 1, height - 1), GetSysColor(COLOR_BTNHIGHLIGHT))
      << "outer edge, bottom right";
}

// Pattern shows the name panel and its edit; going back to random name hides the panel again.
TEST_F(MainFormTest, PatternRadioShowsTheNamePanel) {
  Click(form_->radPatern);
  EXPECT_TRUE(IsWindowVisible(form_->pnlName->Handle()));
  EXPECT_TRUE(IsWindowVisible(form_->edtFileName->Handle()));
  Click(form_->radRandomName);
  EXPECT_FALSE(IsWindowVisible(form_->pnlName->Handle()));
}

// The unique option belongs to filled content only: going back to random content hides it and also
// clears it, so a hidden option does not stay checked.
TEST_F(MainFormTest, FillTextRadioEnablesTheMemoAndShowsUnique) {
  Click(form_->radFillWithThis);
  EXPECT_TRUE(IsWindowEnabled(form_->mmoFillText->Handle()));
  EXPECT_TRUE(IsWindowVisible(form_->chkUnique->Handle()));
  Click(form_->chkUnique);
  EXPECT_TRUE(form_->chkUnique->Checked());

  Click(form_->radRandomContent);
  EXPECT_FALSE(IsWindowEnabled(form_->mmoFillText->Handle()));
  EXPECT_FALSE(IsWindowVisible(form_->chkUnique->Handle()));
  EXPECT_FALSE(form_->chkUnique->Checked());
}

// Worked: the design text is 1119 characters; typing "X" at the start makes 1120, so one warning
// appears and the text keeps the first 1024, that is "X" plus the first 1023 design characters.
TEST_F(MainFormTest, FillTextIsCutToTheLimitWhenEdited) {
  DialogWatcher watcher;
  std::string initial = form_->mmoFillText->Text();
  ASSERT_GT(initial.size(), 1024u) << "the design text stays until edited";
  // The memo starts disabled; choosing fill content enables it before typing, in the order a user
  // must follow.
  Click(form_->radFillWithThis);
  HWND memo = form_->mmoFillText->Handle();
  // An empty selection at position 0 puts the caret before the first character, so the key is
  // inserted and replaces nothing.
  SendMessageA(memo, EM_SETSEL, 0, 0);
  SendMessageA(memo, WM_CHAR, 'X', 0);
  PumpMessages();
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Maximum 1024 characters!");
  // The caption is the application title set in SetUpTestSuite.
  EXPECT_EQ(seen[0].caption, "Plovik [by Vorm]");
  EXPECT_EQ(form_->mmoFillText->Text(), ("X" + initial).substr(0, 1024));

  // A short text raises nothing.
  watcher.Clear();
  form_->mmoFillText->SetText("short");
  PumpMessages();
  EXPECT_TRUE(watcher.Seen().empty());
}

TEST_F(MainFormTest, QuickSizeButtonsSetUnitValueAndLabel) {
  struct Case {
    TButton* TMainForm::*button;
    TRadioButton* TMainForm::*unit;
    int value;
    const char* label;
  } cases[] = {
      {&TMainForm::btnFloppy, &TMainForm::radKB, 1433, "File size: 1.4 MB / Total size: 7.0 MB"},
      {&TMainForm::btn10MB, &TMainForm::radMB, 10, "File size: 10.0 MB / Total size: 50.0 MB"},
      {&TMainForm::btnCD1, &TMainForm::radMB, 650, "File size: 650.0 MB / Total size: 3.2 GB"},
      {&TMainForm::btn700MB, &TMainForm::radMB, 700, "File size: 700.0 MB / Total size: 3.4 GB"},
      {&TMainForm::btn1GB, &TMainForm::radMB, 1024, "File size: 1.0 GB / Total size: 5.0 GB"},
      {&TMainForm::btn2GB, &TMainForm::radMB, 2048, "File size: 2.0 GB / Total size: 10.0 GB"},
      {&TMainForm::btn4GB, &TMainForm::radMB, 4096, "File size: 4.0 GB / Total size: 20.0 GB"},
      {&TMainForm::btnDVD, &TMainForm::radMB, 4812, "File size: 4.7 GB / Total size: 23.5 GB"},
  };
  for (const Case& c : cases) {
    TButton* button = form_.get()->*c.button;
    SCOPED_TRACE(button->Caption());
    // Resetting to GBytes before each click proves each button selects its own unit rather than
    // keeping the previous case's.
    form_->radGB->SetChecked(true);
    Click(button);
    EXPECT_TRUE((form_.get()->*c.unit)->Checked());
    EXPECT_EQ(form_->spnSizeOfFile->Value(), c.value);
    EXPECT_EQ(form_->lblSize->Caption(), c.label);
  }
}

// Worked: KBytes with the design size 100 and 5 files gives 100.0 KB and 500.0 KB; 7 files make
// 700.0 KB.
TEST_F(MainFormTest, SizeLabelFollowsUnitAndCount) {
  Click(form_->radKB);
  EXPECT_EQ(form_->lblSize->Caption(), "File size: 100.0 KB / Total size: 500.0 KB");
  // The total follows the number of files at once, typed or set.
  SetWindowTextA(form_->spnNumberOfFile->Handle(), "7");
  EXPECT_EQ(form_->lblSize->Caption(), "File size: 100.0 KB / Total size: 700.0 KB");
  form_->spnNumberOfFile->SetValue(3);
  EXPECT_EQ(form_->lblSize->Caption(), "File size: 100.0 KB / Total size: 300.0 KB");
  form_->spnNumberOfFile->SetValue(2100000000);
  form_->radGB->SetChecked(true);
  form_->spnSizeOfFile->SetValue(10000000);
  // 10,000,000 GB times 2,100,000,000 files wraps around as a 64-bit product.
  EXPECT_EQ(form_->FileSizeInBytes(), 10000000LL * 1073741824LL);
  // 10,000,000 GB is 10,000,000 / 1024 = 9,765.625 TB, shown with one decimal and a thousands
  // separator; only the file part of the label is compared.
  EXPECT_NE(form_->lblSize->Caption().find("File size: 9,765.6 TB / Total size: "),
            std::string::npos)
      << form_->lblSize->Caption();
  form_->radB->SetChecked(true);
  form_->spnSizeOfFile->SetValue(1023);
  form_->spnNumberOfFile->SetValue(1);
  // Below 1024 bytes the label shows a whole count with the unit Byte and no decimals.
  EXPECT_EQ(form_->lblSize->Caption(), "File size: 1,023 Byte / Total size: 1,023 Byte");
}

// Unchecking the only checked unit leaves none; FileSizeInBytes then raises one dialog titled
// "Error" and returns 1.
TEST_F(MainFormTest, NoUnitCheckedIsReportedAndCountsAsOneByte) {
  DialogWatcher watcher;
  form_->radMB->SetChecked(false);
  EXPECT_EQ(form_->FileSizeInBytes(), 1);
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Error");
  EXPECT_EQ(seen[0].text, "File size not defined!");
}

// CancelRequested is a shared flag: it is cleared before the click, so the click must set it, and
// after, so later tests don't start with a pending cancel.
TEST_F(MainFormTest, CancelOnlySetsTheFlagAndTheStatus) {
  CancelRequested = false;
  Click(form_->btnCancel);
  EXPECT_TRUE(CancelRequested);
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Canceling...");
  EXPECT_FALSE(form_->btnCancel->Visible());
  CancelRequested = false;
}

// TBusyState is scoped: while it lives, Cancel is shown and the screen cursor is the hourglass,
// and leaving the block restores both.
TEST_F(MainFormTest, BusyStateShowsCancelAndHourglassUntilItEnds) {
  {
    TBusyState busy(form_->btnCancel);
    EXPECT_TRUE(IsWindowVisible(form_->btnCancel->Handle()));
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
  }
  EXPECT_FALSE(IsWindowVisible(form_->btnCancel->Handle()));
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

// The wipe page is made active so spnPass can take focus; moving focus to btnWipe makes the field
// lose focus holding "0", below its minimum of 1, and it takes the 1.
TEST_F(MainFormTest, SpinFieldLeftWithZeroTakesItsMinimum) {
  form_->pagCrtl->SetActivePageIndex(2);
  form_->spnPass->SetFocus();
  SetWindowTextA(form_->spnPass->Handle(), "0");
  form_->btnWipe->SetFocus();
  PumpMessages();
  EXPECT_EQ(form_->spnPass->Text(), "1");
}

}  // namespace
}  // namespace tessalo::testing
