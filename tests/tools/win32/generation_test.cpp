// The generation run through the real main window: files, names, bytes,
// status texts, Cancel and input/output errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "base/random_generator.h"
#include "main_form_fixture.h"

namespace tessalo::testing {
namespace {

namespace fs = std::filesystem;

// The whole file is read as raw bytes, with no newline translation.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// This replays the generator: each byte is a NextRandomBelow(state, 255) draw. The draws advance
// the caller's state, so consecutive calls continue one sequence.
std::vector<uint8_t> Draws(uint32_t& state, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) {
    b = static_cast<uint8_t>(NextRandomBelow(state, 255));
  }
  return bytes;
}

// The names are sorted, so comparisons do not depend on the order in which the directory lists
// them.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GenerationTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The folder name holds the process id and the test's name, so concurrent test processes and
    // different tests never share a folder.
    folder_ = fs::path(temp) / ("generation-" + std::to_string(GetCurrentProcessId()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    TMainForm& f = *form_;
    f.edtOutput->SetText(folder_.string());
    f.radPatern->SetChecked(true);
    f.edtFileName->SetText("AutoGen");
    f.edtFileExt->SetText("Bin");
    f.radB->SetChecked(true);
    // With 1 KB chunks, a 2500-byte file is written as 1024 + 1024 + 452 bytes.
    f.spnBuf1->SetValue(1);  // 1 KB chunks
  }
  void TearDown() override {
    MainFormTest::TearDown();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void Generate(int files, int bytes) {
    form_->spnNumberOfFile->SetValue(files);
    form_->spnSizeOfFile->SetValue(bytes);
    Click(form_->btnGenerate);
  }
  fs::path folder_;
};

TEST_F(GenerationTest, PatternFilesCarryTheGeneratorsBytesAcrossChunksAndFiles) {
  SetRandomState(0xC0FFEEu);
  uint32_t expected = 0xC0FFEEu;
  Generate(3, 2500);  // two full chunks and a half one per file
  EXPECT_EQ(FileNames(folder_),
            (std::vector<std::string>{"AutoGen1.Bin", "AutoGen2.Bin", "AutoGen3.Bin"}));
  for (int i = 1; i <= 3; ++i) {
    // expected is not reset between files, so file 2 must carry on exactly where file 1's draws
    // stopped. One generator stream runs across all chunks and files.
    EXPECT_EQ(ReadBytes(folder_ / ("AutoGen" + std::to_string(i) + ".Bin")), Draws(expected, 2500))
        << "file " << i;
  }
  EXPECT_TRUE(
      std::regex_match(form_->StatusBar->SimpleText(), std::regex(R"(Done in \d+(\.\d)? sec)")))
      << form_->StatusBar->SimpleText();
  EXPECT_FALSE(form_->btnCancel->Visible());
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(GenerationTest, RandomNamesDrawBeforeTheContent) {
  form_->radRandomName->SetChecked(true);
  SetRandomState(7);
  uint32_t expected = 7;
  Generate(2, 100);
  std::vector<std::string> names;
  for (int i = 1; i <= 2; ++i) {
    // For each file, the name's number is drawn first and then its 100 content bytes. With seed 7,
    // file 1's name takes draw 1, its content takes draws 2 to 101, and file 2's name takes draw
    // 102.
    uint32_t number = NextRandomBelow(expected, 100000000);
    std::string name = "Tessalo " + std::to_string(i) + std::to_string(number) + ".bin";
    EXPECT_EQ(ReadBytes(folder_ / name), Draws(expected, 100)) << name;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(FileNames(folder_), names);
}

TEST_F(GenerationTest, TextModesRepeatTheTextAndUniqueAddsTheTail) {
  struct Case {
    std::string text;
    bool unique;
    int size;
  } cases[] = {{"ab", false, 5}, {"x", false, 5}, {"ab", true, 5}, {"line\r\n", false, 3000}};
  form_->radFillWithThis->SetChecked(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    form_->mmoFillText->SetText(c.text);
    form_->chkUnique->SetChecked(c.unique);
    SetRandomState(42);
    uint32_t expected = 42;
    Generate(1, c.size);
    std::vector<uint8_t> bytes = ReadBytes(folder_ / "AutoGen1.Bin");
    std::vector<uint8_t> content;
    // The text is repeated cyclically up to the size, so "ab" at size 5 gives "ababa" and "x"
    // gives "xxxxx".
    for (int i = 0; i < c.size; ++i) {
      content.push_back(static_cast<uint8_t>(c.text[static_cast<size_t>(i) % c.text.size()]));
    }
    // With unique set, 1024 generator bytes follow the repeated text, which makes the file 1029
    // bytes for size 5.
    if (c.unique) {
      std::vector<uint8_t> tail = Draws(expected, 1024);
      content.insert(content.end(), tail.begin(), tail.end());
    }
    EXPECT_EQ(bytes, content);
  }
}

TEST_F(GenerationTest, TheDesignTextRepeatsExactlyWithEveryLineBreak) {
  // Fifteen lines, each ending in CR LF: 1119 characters, longer than the 1 KB buffer.
  std::string text;
  // Each of the 14 lines holds 7 * 11 characters plus CR LF, which is 79. Adding the last line of
  // 13 gives 14 * 79 + 13 = 1119.
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 7; ++j) {
      text += "dummy text ";
    }
    text += "\r\n";
  }
  text += "dummy text \r\n";
  ASSERT_EQ(text.size(), 1119u);
  form_->radFillWithThis->SetChecked(true);
  Generate(1, 5000);
  std::vector<uint8_t> bytes = ReadBytes(folder_ / "AutoGen1.Bin");
  ASSERT_EQ(bytes.size(), 5000u);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Byte i must equal text[i % 1119]. The repeat therefore continues without gaps or restarts
    // across the 1 KB chunk boundaries.
    ASSERT_EQ(bytes[i], static_cast<uint8_t>(text[i % text.size()])) << i;
  }
}

TEST_F(GenerationTest, BufferSizesTypedOutsideTheRangeCountAsTheNearestSize) {
  // Typed while the field has the focus, the text is not yet corrected: 0 and
  // negative sizes count as 1 KB, a size above the range as 102400 KB.
  DialogWatcher dialogs;
  int chunks = 0;
  TStatusBar* bar = form_->StatusBar;
  // Every simple status text containing " of " counts as one chunk. On the 100th chunk a Cancel is
  // posted, so a run that never advances still ends.
  bar->WindowProc = [&, original = bar->WindowProc](UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SB_SETTEXTA && LOBYTE(wParam) == SB_SIMPLEID &&
        std::string(reinterpret_cast<const char*>(lParam)).find(" of ") != std::string::npos &&
        ++chunks == 100) {
      // A buffer of no bytes would write nothing, forever.
      PostMessageA(form_->btnCancel->Handle(), BM_CLICK, 0, 0);
    }
    return original(message, wParam, lParam);
  };
  struct Case {
    const char* typed;
    int chunks;
  } cases[] = {{"0", 3}, {"-5", 3}, {"200000", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    chunks = 0;
    form_->spnBuf1->SetText(c.typed);
    SetRandomState(9);
    uint32_t expected = 9;
    Generate(1, 2500);
    EXPECT_EQ(ReadBytes(folder_ / "AutoGen1.Bin"), Draws(expected, 2500));
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_TRUE(std::regex_match(form_->StatusBar->SimpleText(), std::regex(R"(Done in .*)")))
        << form_->StatusBar->SimpleText();
  }
  EXPECT_TRUE(dialogs.Seen().empty()) << dialogs.Seen()[0].text;
}

TEST_F(GenerationTest, EmptyFillTextIsRefusedAndWritesNothing) {
  DialogWatcher watcher;
  form_->radFillWithThis->SetChecked(true);
  form_->mmoFillText->SetText("");
  Generate(2, 10);
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text,
            "Error! You must insert at least a character in the \"Fill with content box\"!");
  EXPECT_TRUE(FileNames(folder_).empty());
  EXPECT_FALSE(form_->btnCancel->Visible());
}

TEST_F(GenerationTest, CancelDuringTheThirdFileKeepsTheFirstTwoWhole) {
  form_->radMB->SetChecked(true);
  form_->spnBuf1->SetValue(64);
  fs::path third = folder_ / "AutoGen3.Bin";
  HWND cancel = form_->btnCancel->Handle();
  // The thread polls about once a millisecond, up to 60000 times. PostMessage queues the click for
  // the window, which sees it the next time the run pumps messages.
  std::thread user([&] {
    // Press Cancel as soon as the third file appears.
    for (int i = 0; i < 60000 && !fs::exists(third); ++i) {
      Sleep(1);
    }
    PostMessageA(cancel, BM_CLICK, 0, 0);
  });
  Generate(5, 8);  // 8 MB files in 64 KB chunks
  user.join();
  // 8u << 20 is 8 MB. The first two files are whole, the third is cut short, and no fourth file is
  // started.
  EXPECT_EQ(fs::file_size(folder_ / "AutoGen1.Bin"), 8u << 20);
  EXPECT_EQ(fs::file_size(folder_ / "AutoGen2.Bin"), 8u << 20);
  ASSERT_TRUE(fs::exists(third));
  EXPECT_LT(fs::file_size(third), 8u << 20);
  EXPECT_FALSE(fs::exists(folder_ / "AutoGen4.Bin"));
  EXPECT_EQ(form_->StatusBar->SimpleText(), "  CANCELED!");
  EXPECT_FALSE(form_->btnCancel->Visible());
}

TEST_F(GenerationTest, CreateWhileARunIsActiveIsIgnored) {
  form_->radRandomName->SetChecked(true);
  // Queued now, this press reaches the window inside the run's message pump.
  PostMessageA(form_->btnGenerate->Handle(), BM_CLICK, 0, 0);
  // Names are random, so a second run started by the queued press would add files instead of
  // overwriting these. Exactly three files shows that the press was ignored.
  Generate(3, 3000);
  // Messages left over after the run are delivered before the folder is counted.
  PumpMessages();
  EXPECT_EQ(FileNames(folder_).size(), 3u);
}

TEST_F(GenerationTest, AFileThatCannotBeCreatedEndsTheRunWithItsError) {
  DialogWatcher watcher;
  form_->edtOutput->SetText((folder_ / "no such folder").string());
  Generate(2, 10);
  std::vector<SeenDialog> seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Invalid filename");
  EXPECT_FALSE(form_->btnCancel->Visible());
  EXPECT_EQ(Screen().Cursor(), crDefault);
  // After the error, the Generate button is usable again.
  EXPECT_TRUE(IsWindowEnabled(form_->btnGenerate->Handle()));
}

}  // namespace
}  // namespace tessalo::testing
