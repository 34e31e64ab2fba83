// While one tool runs, the other tools' start buttons are disabled; they come
// back on every way the run ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "drives/win32/drive_combo_box.h"
#include "main_form_fixture.h"
#include "status_hook.h"
#include "test_drives.h"

namespace tessalo::testing {
namespace {

namespace fs = std::filesystem;

// The scratch drive is cleared both before the form is built and after it is torn down.
class ToolButtonsTest : public MainFormTest {
 protected:
  void SetUp() override {
    ClearDrive(kScratchDrive);
    MainFormTest::SetUp();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    ClearDrive(kScratchDrive);
  }
  // Each tool's start button, by its Name, is mapped to whether its window is enabled.
  std::map<std::string, bool> Enabled() const {
    std::map<std::string, bool> enabled;
    for (TButton* button : {form_->btnGenerate, form_->btnSpeedMe, form_->btnWipe}) {
      enabled[button->Name()] = IsWindowEnabled(button->Handle()) != FALSE;
    }
    return enabled;
  }
  // This only fills in the inputs for two 10 KB files. The caller clicks.
  void GenerateInto(const fs::path& folder) {
    TMainForm& f = *form_;
    f.edtOutput->SetText(folder.string());
    f.spnNumberOfFile->SetValue(2);
    f.radKB->SetChecked(true);
    f.spnSizeOfFile->SetValue(10);
  }
};

TEST_F(ToolButtonsTest, WhileOneToolRunsTheOtherToolsCannotBeStarted) {
  const fs::path folder = fs::path(std::string(1, kScratchDrive) + ":\\") / "buttons";
  fs::create_directories(folder);
  struct Case {
    TButton* start;
    std::string statusDuringRun;
    std::function<void()> prepare;
  } cases[] = {
      {form_->btnGenerate, "Creating files", [&] { GenerateInto(folder); }},
      {form_->btnSpeedMe, "Writing...",
       [&] {
         ASSERT_TRUE(form_->drvSpeed->SetDrive(kScratchDrive));
         form_->spnBuf2->SetValue(2);
       }},
      {form_->btnWipe, "Pass: 1",
       [&] {
         ASSERT_TRUE(form_->drvWipe->SetDrive(kScratchDrive));
         form_->spnPass->SetValue(1);
         form_->spnBufData->SetValue(8);
       }},
  };
  const std::map<std::string, bool> allEnabled = {
      {"btnGenerate", true}, {"btnSpeedMe", true}, {"btnWipe", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start->Name());
    // An ASSERT inside prepare only leaves the lambda, and then the run is clicked anyway.
    c.prepare();
    std::map<std::string, bool> duringRun;
    // The states are captured inside the run, at the first status text that starts with the given
    // prefix.
    AtFirstStatus(form_->StatusBar, c.statusDuringRun, [&] { duringRun = Enabled(); });
    Click(c.start);
    // An empty map means the hook never fired, so there is nothing to check.
    ASSERT_FALSE(duringRun.empty()) << "the run never showed " << c.statusDuringRun;
    for (const auto& [name, enabled] : duringRun) {
      // The running tool's own button is not checked during its run.
      if (name != c.start->Name()) {
        EXPECT_FALSE(enabled) << name << " during the run";
      }
    }
    // After the run all three buttons must be enabled again. The same check runs before the next
    // case's click.
    EXPECT_EQ(Enabled(), allEnabled) << "after the run";
  }
}

TEST_F(ToolButtonsTest, ARunEndedByAnErrorGivesTheButtonsBack) {
  DialogWatcher watcher;
  // The folder does not exist, so creating the first file fails.
  GenerateInto(fs::path(std::string(1, kScratchDrive) + ":\\") / "no such folder");
  Click(form_->btnGenerate);
  ASSERT_EQ(watcher.Seen().size(), 1u);
  EXPECT_EQ(watcher.Seen()[0].text, "Invalid filename");
  EXPECT_TRUE(IsWindowEnabled(form_->btnSpeedMe->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form_->btnWipe->Handle()));
}

}  // namespace
}  // namespace tessalo::testing
