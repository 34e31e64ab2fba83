// Verify after write through the real main window, on a tmpfs test drive whose
// files are changed behind the program's back between writing and reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/random_generator.h"
#include "main_form_fixture.h"
#include "status_hook.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

namespace fs = std::filesystem;

// Four files of 512 KB make 2 MB in total.
constexpr int kFileKB = 512;

void FlipByte(const fs::path& file, int64_t offset) {
  std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
  stream.seekg(offset);
  char byte = 0;
  stream.get(byte);
  stream.seekp(offset);
  // XOR with a non-zero value always changes the byte, so the verify must find a difference at
  // exactly this offset.
  stream.put(static_cast<char>(byte ^ 0x5A));
}

class VerifyTest : public MainFormTest {
 protected:
  void SetUp() override {
    ClearDrive(kScratchDrive);
    MainFormTest::SetUp();
    folder_ = fs::path(std::string(1, kScratchDrive) + ":\\") / "verify";
    fs::create_directories(folder_);
    TMainForm& f = *form_;
    f.edtOutput->SetText(folder_.string());
    f.radPatern->SetChecked(true);
    f.edtFileName->SetText("AutoGen");
    f.edtFileExt->SetText("Bin");
    f.radKB->SetChecked(true);
    f.spnSizeOfFile->SetValue(kFileKB);
    f.spnNumberOfFile->SetValue(4);
    // With 64 KB chunks, each 512 KB file takes eight chunks.
    f.spnBuf1->SetValue(64);
    f.chkVerify->SetChecked(true);
  }
  void TearDown() override {
    MainFormTest::TearDown();
    ClearDrive(kScratchDrive);
  }
  fs::path File(int index) const { return folder_ / ("AutoGen" + std::to_string(index) + ".Bin"); }
  fs::path folder_;
};

TEST_F(VerifyTest, DataLostBetweenWritingAndReadingIsFoundAtItsOffset) {
  struct Case {
    const char* what;
    bool textWithTail;
    std::function<void()> loseData;  // runs once every file is written
    std::string result;
  } cases[] = {
      {"nothing lost", false, [] {}, "Verified: 4 files, all bytes correct"},
      {"one byte changed", false, [this] { FlipByte(File(3), 300000); },
       "Verify failed: AutoGen3.Bin differs at byte 300000; 1.9 of 2 MB intact"},
      {"file cut short", false, [this] { fs::resize_file(File(2), 100000); },
       "Verify failed: AutoGen2.Bin differs at byte 100000; 1.5 of 2 MB intact"},
      {"file gone", false, [this] { fs::remove(File(4)); },
       "Verify failed: AutoGen4.Bin differs at byte 0; 1.5 of 2 MB intact"},
      {"unique tail changed", true, [this] { FlipByte(File(1), kFileKB * 1024 + 10); },
       "Verify failed: AutoGen1.Bin differs at byte 524298; 2.0 of 2.0 MB intact"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exactly one of the two content radios is checked. Text with the unique tail is used only in
    // the tail case, and random content in the others.
    form_->radFillWithThis->SetChecked(c.textWithTail);
    form_->radRandomContent->SetChecked(!c.textWithTail);
    form_->mmoFillText->SetText("line\r\n");
    form_->chkUnique->SetChecked(c.textWithTail);
    // The data is changed at the first "Verifying" status, after all four files are written and
    // before any is read back.
    AtFirstStatus(form_->StatusBar, "Verifying", [&] { c.loseData(); });
    Click(form_->btnGenerate);
    EXPECT_EQ(form_->StatusBar->SimpleText(), c.result);
    EXPECT_FALSE(form_->btnCancel->Visible());
  }
}

TEST_F(VerifyTest, DrawsOfAnotherHandlerBetweenChunksAreFollowed) {
  // After the second chunk of the first file, something else takes numbers
  // from the generator: the third chunk's draws go on from elsewhere.
  AtFirstStatus(form_->StatusBar, "131 of 524", [] {
    for (int i = 0; i < 3; ++i) {
      RandomBelow(1000);
    }
  });
  Click(form_->btnGenerate);
  // The report must stay correct even though three extra draws were taken between chunks.
  EXPECT_EQ(form_->StatusBar->SimpleText(), "Verified: 4 files, all bytes correct");
}

TEST_F(VerifyTest, CancelStopsTheVerification) {
  // SendMessage runs the Cancel click at once, inside the status update that starts the second
  // file's verification.
  AtFirstStatus(form_->StatusBar, "Verifying file 2 of 4",
                [&] { SendMessageA(form_->btnCancel->Handle(), BM_CLICK, 0, 0); });
  Click(form_->btnGenerate);
  EXPECT_EQ(form_->StatusBar->SimpleText(), "  CANCELED!");
  EXPECT_FALSE(form_->btnCancel->Visible());
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_TRUE(IsWindowEnabled(form_->btnSpeedMe->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form_->btnWipe->Handle()));
  for (int i = 1; i <= 4; ++i) {
    // Cancelling the verify removes no written file, and all of them keep their full size.
    EXPECT_EQ(fs::file_size(File(i)), kFileKB * 1024u) << "the written files stay";
  }
}

}  // namespace
}  // namespace tessalo::testing
