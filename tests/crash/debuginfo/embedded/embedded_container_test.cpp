/*
 * Writes sample containers with WriteContainer and loads them with LoadEmbeddedData. It checks
 * every stored layout version, rejection of damaged or cut data, where passwords come from,
 * listing-only loads and the symbol address table. A successful load is checked end to end: header
 * fields, the options stream parsed into the passed TFaultModuleOptions, and a line lookup that
 * needs the whole debug block.
 */
#include "crash/debuginfo/embedded/embedded_container.h"

#include <gtest/gtest.h>

#include "container_fixtures.h"
#include "crash/debuginfo/embedded/embedded_debug_info.h"
#include "crash/options/fault_module_options.h"

namespace tessalo {
namespace {

using fixtures::SampleContent;

// The lookup of one address of the sample's first unit, as a check that the debug block
// came through whole.
std::string RoutineAt(const TEmbeddedData& data, uint64_t offset) {
  // The unit is stored as "main_form" without an extension, yet it reads back as "main_form.cpp".
  std::optional<TEmbeddedLocation> location = TEmbeddedDebugInfo(data).EmbeddedLineLookup(
      fixtures::kModuleBase, fixtures::kCodeBase + offset);
  return location ? location->unitFile + " " + location->ownerType + "." + location->routineName +
                        " " + std::to_string(location->line)
                  : "none";
}

TEST(EmbeddedContainer, ReadsEveryLayout) {
  struct Case {
    uint16_t stored;
    uint16_t version;
    bool flags;
  };
  // Stored versions 600 to 602 load renumbered as 6000 to 6002. Only those and 6020 keep the flag
  // bytes; the rest read them as zeros.
  const Case cases[] = {
      {300, 300, false},  // uncompressed, no leading block
      {420, 420, false},  // uncompressed, leading block, no escape form
      {460, 460, false},  // one zlib stream
      {501, 501, false},  // separate blocks, no continuation marks
      {600, 6000, true},  // renumbered
      {601, 6001, true}, {602, 6002, true}, {5000, 5000, false}, {6020, 6020, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TFaultModuleOptions options;
    TEmbeddedLoadSettings settings;
    settings.options = &options;
    std::optional<TEmbeddedData> data =
        LoadEmbeddedData(WriteContainer(SampleContent(c.stored)), settings);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->version, c.version);
    EXPECT_EQ(data->buildDate, 45000.5);
    EXPECT_EQ(data->flags, (c.flags ? std::array<uint8_t, 2>{7, 9} : std::array<uint8_t, 2>{}));
    EXPECT_EQ(data->optionsBlock, fixtures::SampleOptionsStream());
    EXPECT_EQ(options.Data().smtpServer, "mail.example");
    EXPECT_TRUE(data->passwordValid);
    EXPECT_EQ(RoutineAt(*data, 0x135), "main_form.cpp TMainForm.btnGenerateClick 20");
  }
}

TEST(EmbeddedContainer, RefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    std::vector<uint8_t> resource;
  };
  std::vector<uint8_t> wrongMagic = WriteContainer(SampleContent(6020));
  // Byte 3 lies in the magic.
  wrongMagic[3] = 0x20;
  std::vector<uint8_t> badDebugStream = WriteContainer(SampleContent(6020));
  badDebugStream.back() ^= 0xFF;  // the zlib stream's check value
  TContainerContent noOptions = SampleContent(6020);
  // An empty options block makes the whole load fail, not just the options.
  noOptions.optionsBlock.clear();
  const Case cases[] = {
      {"empty", {}},
      {"newer version", WriteContainer(SampleContent(6021))},
      {"wrong magic", wrongMagic},
      {"damaged debug stream", badDebugStream},
      {"empty options block", WriteContainer(noOptions)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadEmbeddedData(c.resource).has_value()) << c.what;
  }
}

TEST(EmbeddedContainer, OldMagicIsAccepted) {
  TContainerContent content = SampleContent(6020);
  content.magic = kEmbeddedOldMagic;
  EXPECT_TRUE(LoadEmbeddedData(WriteContainer(content)).has_value());
}

TEST(EmbeddedContainer, EveryTruncationFailsCleanly) {
  // For three layouts, every proper prefix from zero bytes up must load as nothing rather than as
  // partial data.
  for (uint16_t version : {300, 460, 6020}) {
    const std::vector<uint8_t> whole = WriteContainer(SampleContent(version));
    for (size_t size = 0; size < whole.size(); ++size) {
      std::span<const uint8_t> cut(whole.data(), size);
      EXPECT_FALSE(LoadEmbeddedData(cut).has_value())
          << "version " << version << ", " << size << " of " << whole.size() << " bytes";
    }
  }
}

TEST(EmbeddedContainer, PasswordComesFromTheModuleOrTheReporter) {
  const std::vector<uint8_t> resource = WriteContainer(SampleContent(6020, "open sesame"));
  auto answer = [](std::string password) {
    // Builds a request handler that ignores its argument and always answers with the given
    // password.
    return [password](const std::string&) { return password; };
  };

  // With no handler the load still succeeds, but passwordValid is false and names come back in the
  // "?p" Base64 form.
  std::optional<TEmbeddedData> none = LoadEmbeddedData(resource);
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->passwordValid);
  EXPECT_EQ(RoutineAt(*none, 0x100).substr(0, 2), "?p");

  TEmbeddedLoadSettings fromModule;
  fromModule.modulePasswordRequest = answer("open sesame");
  std::optional<TEmbeddedData> own = LoadEmbeddedData(resource, fromModule);
  ASSERT_TRUE(own.has_value());
  EXPECT_TRUE(own->passwordValid);
  EXPECT_EQ(RoutineAt(*own, 0x100), "main_form.cpp TMainForm.FormCreate 10");

  // The reporter's handlers are asked only for modules other than the main executable.
  TEmbeddedLoadSettings fromReporter;
  fromReporter.reporterPasswordRequests = {answer("wrong"), answer("open sesame")};
  // isMainExecutable starts out true, so the reporter handlers are not asked and the password
  // stays invalid.
  EXPECT_FALSE(LoadEmbeddedData(resource, fromReporter)->passwordValid);
  fromReporter.isMainExecutable = false;
  // For a library the handlers are tried in order: "wrong" fails, and "open sesame" is accepted
  // and kept in password.
  std::optional<TEmbeddedData> library = LoadEmbeddedData(resource, fromReporter);
  ASSERT_TRUE(library.has_value());
  EXPECT_TRUE(library->passwordValid);
  EXPECT_EQ(library->password, "open sesame");
}

TEST(EmbeddedContainer, ListingReadsOnlyTheOptions) {
  TEmbeddedLoadSettings settings;
  settings.listingOnly = true;
  std::optional<TEmbeddedData> data =
      LoadEmbeddedData(WriteContainer(SampleContent(6020)), settings);
  ASSERT_TRUE(data.has_value());
  EXPECT_FALSE(data->optionsBlock.empty());
  // listingOnly reads the options but leaves debugBlock empty.
  EXPECT_TRUE(data->debugBlock.empty());
}

TEST(EmbeddedContainer, SymbolAddressesCountFromTheCode) {
  const std::vector<uint8_t> resource = WriteContainer(SampleContent(6020));
  // An address is the module base + 0x1000 + the stored offset: 0x400000 + 0x1000 + 0x120 =
  // 0x401120 for symbol 11.
  EXPECT_EQ(EmbeddedSymbolAddress(resource, 0x400000, 11), 0x401120u);
  EXPECT_EQ(EmbeddedSymbolAddress(resource, 0x400000, 0), 0x401010u);
  // Symbol 13 is not in the table. Number 255 is refused even when present, as with255 shows.
  EXPECT_FALSE(EmbeddedSymbolAddress(resource, 0x400000, 13).has_value());
  EXPECT_FALSE(EmbeddedSymbolAddress(resource, 0x400000, 255).has_value());

  TContainerContent with255 = SampleContent(6020);
  with255.symbols.push_back({255, 0x300, 0});
  EXPECT_FALSE(EmbeddedSymbolAddress(WriteContainer(with255), 0x400000, 255).has_value());
  // Old data has no table.
  EXPECT_FALSE(EmbeddedSymbolAddress(WriteContainer(SampleContent(460)), 0x400000, 11));
}

}  // namespace
}  // namespace tessalo
