/*
 * Tests LoadSkin's handling of rejected and description-less stores, the form filter
 * FormSkinAllowed, and the built-in list of third-party control classes. Rejected stores are
 * checked for their TStoreError code and for which of them raise the user message. TMessages
 * collects messages through a handler that captures it by pointer.
 */
#include "skin/data/skin_loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skin/data/form_skin_filter.h"
#include "skin/data/skin3rd_list.h"
#include "skin_fixture.h"
#include "store_fixtures.h"

namespace tessalo::skin {
namespace {

using testing::StoreOf;
using testing::TestEnvironment;

struct TMessages {
  std::vector<std::string> texts;
  // The handler captures this, so the TMessages object must outlive every call made through it.
  TSkinReader::TMessageHandler Handler() {
    return [this](const std::string& text) { texts.push_back(text); };
  }
};

TEST(SkinLoaderTest, RejectedStoresBuildNothing) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> store;
    TStoreError error;
    size_t messages;
  };
  std::vector<uint8_t> good = StoreOf("[Buttons]\nBitmap=b.bmp\n", {{"b.bmp", TPixelImage(5, 5)}});
  // The first case passes a second argument to LayoutOf. The loader answers that with
  // UnknownVersion and exactly one message.
  std::vector<TCase> cases = {
      {"old version",
       fixtures::PackLiterals(
           fixtures::ArchiveBytes(fixtures::LayoutOf({{"skin.ini", "[Buttons]\n"}}, 10000))),
       TStoreError::UnknownVersion, 1},
      {"cut inside its length field", std::vector<uint8_t>(good.begin(), good.begin() + 3),
       TStoreError::Truncated, 0},
      {"empty", {}, TStoreError::Truncated, 0},
  };
  // Sizes that claim more than the data: the archive's last entry loses bytes.
  fixtures::TArchiveLayout layout = fixtures::LayoutOf({{"skin.ini", "[Buttons]\n"}});
  // Making the last entry claim 100 more bytes than it holds gives SizesExceedData, without a
  // message.
  layout.sizes.back() += 100;
  cases.push_back({"sizes beyond the data", fixtures::PackLiterals(fixtures::ArchiveBytes(layout)),
                   TStoreError::SizesExceedData, 0});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TMessages messages;
    // The error starts as None, so the check below proves that LoadSkin wrote it.
    TStoreError error = TStoreError::None;
    EXPECT_FALSE(LoadSkin(c.store, TestEnvironment(), messages.Handler(), &error));
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(messages.texts.size(), c.messages);
    if (c.messages > 0) {
      // The message uses a bare \r between its two lines.
      EXPECT_EQ(messages.texts[0], "This is Older Skin File\rPlease update to new version !");
    }
  }
}

// A store with pictures but no "skin.ini" is still accepted. The model has no elements, the three
// MDI buttons have no images, and the buttons element exists with an empty picture.
TEST(SkinLoaderTest, StoreWithoutDescriptionGivesAnEmptySkin) {
  std::vector<uint8_t> store =
      fixtures::PackLiterals(fixtures::ArchiveBytes(fixtures::LayoutOf({{"a.bmp", "x"}})));
  TMessages messages;
  std::optional<TSkinModel> skin = LoadSkin(store, TestEnvironment(), messages.Handler());
  ASSERT_TRUE(skin);
  EXPECT_FALSE(skin->borderTop);
  EXPECT_FALSE(skin->tabs);
  EXPECT_EQ(skin->sysButtons.size(), 3u);  // the MDI buttons, without images
  EXPECT_TRUE(skin->buttons->bitmap.IsEmpty());
}

// Without a handler, SysMonthCal32 is always refused, and TfrDesigner only when xcFastReport is
// among the controls. Once a handler is given, it alone decides and is asked for every name, three
// times here.
TEST(FormSkinFilterTest, HandlerDecidesAloneOtherwiseCalendarsAndReportWindowsAreRefused) {
  TSkinControls withReports = kDefaultSkinControls | Bit(xcFastReport);
  EXPECT_FALSE(FormSkinAllowed("SysMonthCal32", kDefaultSkinControls, nullptr));
  EXPECT_TRUE(FormSkinAllowed("TfrDesigner", kDefaultSkinControls, nullptr));
  EXPECT_FALSE(FormSkinAllowed("TfrDesigner", withReports, nullptr));
  EXPECT_TRUE(FormSkinAllowed("TMainForm", withReports, nullptr));

  std::vector<std::string> asked;
  TFormSkinQuery query = [&](const std::string& name, bool& doSkin) {
    asked.push_back(name);
    doSkin = name != "TMainForm";
  };
  EXPECT_TRUE(FormSkinAllowed("SysMonthCal32", withReports, query));
  EXPECT_TRUE(FormSkinAllowed("TfrDesigner", withReports, query));
  EXPECT_FALSE(FormSkinAllowed("TMainForm", withReports, query));
  EXPECT_EQ(asked.size(), 3u);
}

TEST(Skin3rdListTest, BuiltInListMapsEveryClassToOneKind) {
  const std::vector<std::string>& lines = BuiltInSkin3rd();
  // The list holds 118 lines. TWWDBCombobox=combobox appears twice, so duplicates are kept.
  EXPECT_EQ(lines.size(), 118u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TPngSpeedbutton=pngspeedbutton"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "TWWDBCombobox=combobox"), 2);
  for (const std::string& line : lines) {
    // Each line must be "class=kind" with text on both sides of the first '='. The trmtoolbar
    // classes appear only in the stored main-form list.
    size_t equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << line;
    EXPECT_GT(equals, 0u) << line;
    EXPECT_LT(equals + 1, line.size()) << line;
    EXPECT_FALSE(line.starts_with("trmtoolbar")) << line;
  }
}

}  // namespace
}  // namespace tessalo::skin
