/*
 * Tests TFaultModuleOptions: its defaults, reset, the nested update count that gates the Changed
 * notification, assignment, stream and file reading and writing, texts by number, and the use of
 * filters. CountingOptions overrides Changed to count notifications. SetData and a successful
 * ReadFromStream each notify once. Changes made inside BeginUpdate/EndUpdate notify only at the
 * outermost EndUpdate.
 */
#include "crash/options/fault_module_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "options_fixtures.h"

namespace tessalo {
namespace {

// Counts the change notifications.
class CountingOptions : public TFaultModuleOptions {
 public:
  int changes = 0;

 protected:
  // The base class calls this each time the options report a change.
  void Changed() override { ++changes; }
};

TEST(FaultModuleOptions, StartsWithTheDefaults) {
  TFaultModuleOptions options("C:\\App\\App.exe", 0x140000000);
  const TFaultOptionsData& d = options.Data();
  EXPECT_TRUE(options.ReporterOn());
  EXPECT_TRUE(options.StepsText().empty());
  EXPECT_EQ(options.ModuleFileName(), "C:\\App\\App.exe");
  EXPECT_EQ(options.ModuleHandle(), 0x140000000u);

  EXPECT_EQ(d.projectFlag, 0);
  EXPECT_TRUE(d.useFilters);
  EXPECT_EQ(d.reportParts, 48);
  EXPECT_FALSE(d.reportInMailBody);
  EXPECT_TRUE(d.writeLog);
  EXPECT_FALSE(d.freezeWatch);
  EXPECT_EQ(d.freezeSeconds, 60);
  EXPECT_FALSE(d.smtpSenderAddress.empty());
  EXPECT_EQ(d.smtpServerPort, 25);
  EXPECT_EQ(d.exitChoice, faRestart);
  EXPECT_EQ(d.keepReports, 32);
  EXPECT_EQ(d.exitChoiceAfter, 3);
  EXPECT_EQ(d.mailMode, mmNone);
  // By default every field is shown: all six entries are 0xFF.
  EXPECT_EQ(d.shownFields, (TShownFields{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(d.uploadMode, umNone);
  EXPECT_EQ(d.sendFlags, 81);
  EXPECT_EQ(d.dialogFlags, 399);
  EXPECT_NE(d.htmlTemplate.find("<%HTML_TAG%>"), std::string::npos);
  EXPECT_EQ(d.stackFlags, 15);
  EXPECT_EQ(d.handlingFlags, 88);
  EXPECT_EQ(d.leakFlags, 30);
  EXPECT_EQ(d.crashLoopAction, faRestart);
  EXPECT_EQ(d.crashLoopCount, 10);
  EXPECT_EQ(d.crashLoopMinutes, 1);
  EXPECT_EQ(d.buildFlags, 1);
  EXPECT_EQ(d.dialogStyle, dsClassic);
  EXPECT_EQ(d.proxyServerPort, 8080);
  EXPECT_EQ(d.filters.Count(), 0);
  EXPECT_EQ(d.texts, DefaultCustomizedTexts());
  EXPECT_EQ(d.textsLanguage, "English");
}

TEST(FaultModuleOptions, ResetDefaultsUndoesEveryChange) {
  TFaultModuleOptions options;
  options.SetData(SampleOptions());
  options.SetStepsText("clicked Create");
  options.SetReporterOn(false);

  options.ResetDefaults();

  // Comparing with a default-constructed TFaultOptionsData shows that every stored value is back
  // to its default.
  EXPECT_TRUE(options.Data() == TFaultOptionsData{});
  EXPECT_EQ(options.Filters().Count(), 0);
  EXPECT_TRUE(options.StepsText().empty());
  EXPECT_TRUE(options.ReporterOn());
}

TEST(FaultModuleOptions, OnlyTheOutermostUpdateNotifies) {
  CountingOptions options;
  options.BeginUpdate();
  options.BeginUpdate();
  options.MutableData().mailSubject = "changed";
  options.EndUpdate();
  EXPECT_EQ(options.changes, 0);
  options.EndUpdate();
  EXPECT_EQ(options.changes, 1);

  // An unmatched EndUpdate neither notifies nor drives the count below zero.
  options.EndUpdate();  // unmatched
  EXPECT_EQ(options.changes, 1);
  EXPECT_EQ(options.UpdateCount(), 0);

  options.SetData(SampleOptions());
  EXPECT_EQ(options.changes, 2);
  // SetData and a successful ReadFromStream each notify once without leaving an update open.
  ASSERT_TRUE(options.ReadFromStream(WriteOptionsStream(TFaultOptionsData{}), kOptionsVersion));
  EXPECT_EQ(options.changes, 3);
  EXPECT_EQ(options.UpdateCount(), 0);
}

TEST(FaultModuleOptions, AssignCopiesTheStoredOptionsAndRefusesNull) {
  TFaultModuleOptions source;
  source.SetData(SampleOptions());
  TFaultModuleOptions target("B.dll", 0x10000000);
  target.Assign(&source);
  EXPECT_TRUE(target.Data() == SampleOptions());
  // Assign copies only the option data; the module name stays the target's own.
  EXPECT_EQ(target.ModuleFileName(), "B.dll");

  try {
    target.Assign(nullptr);
    FAIL() << "no error";
  } catch (const EFaultOptionsError& error) {
    EXPECT_STREQ(error.what(), "Impossible to assign nil as TFaultModuleOptions.");
  }
  // The refused assignment leaves the earlier data untouched.
  EXPECT_TRUE(target.Data() == SampleOptions());
}

TEST(FaultModuleOptions, AFailedReadLeavesTheOptionsAsTheyWere) {
  TFaultModuleOptions options;
  options.SetData(SampleOptions());
  std::vector<uint8_t> stream = WriteOptionsStream(TFaultOptionsData{});
  // Dropping the last byte makes the stream too short to read.
  stream.resize(stream.size() - 1);
  EXPECT_FALSE(options.ReadFromStream(stream, kOptionsVersion));
  // A version the reader does not accept also fails, and neither failure changes the data.
  EXPECT_FALSE(options.ReadFromStream(WriteOptionsStream(TFaultOptionsData{}), 5000));
  EXPECT_TRUE(options.Data() == SampleOptions());
}

TEST(FaultModuleOptions, FileRoundTrip) {
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("options-" + std::to_string(std::random_device{}()) + ".bin");
  TFaultModuleOptions written;
  written.SetData(SampleOptions());
  ASSERT_TRUE(written.WriteToFile(file));

  TFaultModuleOptions read;
  EXPECT_TRUE(read.ReadFromFile(file, kOptionsVersion));
  EXPECT_TRUE(read.Data() == SampleOptions());
  std::filesystem::remove(file);

  // Reading a removed file and writing into a folder that does not exist both return false instead
  // of throwing.
  EXPECT_FALSE(read.ReadFromFile(file, kOptionsVersion));
  EXPECT_FALSE(written.WriteToFile(file.parent_path() / "no such folder" / "x.bin"));
}

TEST(FaultModuleOptions, TextsByNumber) {
  TFaultModuleOptions options;
  EXPECT_EQ(options.Text(110), "Send.");
  options.SetText(3, "Tessalo - Error");
  EXPECT_EQ(options.Text(3), "Tessalo - Error");
  EXPECT_EQ(options.Data().texts[3], "Tessalo - Error");

  // Valid numbers run from 0 to 157. Out-of-range numbers are ignored when set and read back as
  // empty text.
  options.SetText(158, "ignored");
  options.SetText(-1, "ignored");
  EXPECT_EQ(options.Text(158), "");
  EXPECT_EQ(options.Text(-1), "");
  // The whole table equals the defaults with only entry 3 replaced, so the ignored writes touched
  // nothing.
  EXPECT_EQ(options.Data().texts, [] {
    TCustomizedTexts texts = DefaultCustomizedTexts();
    texts[3] = "Tessalo - Error";
    return texts;
  }());
}

TEST(FaultModuleOptions, FiltersApplyOnlyWhenSwitchedOn) {
  TFaultModuleOptions options;
  options.Filters().Add({true, "Exception", "", fsAll, fdNone, fhNone, faNone});
  TExceptionIdentity exception{{"EInOutError", "Exception"}, {}, false};
  EXPECT_TRUE(options.FilterDecision(exception, TEnvironmentSource{}).has_value());
  options.MutableData().useFilters = false;
  // With useFilters off, FilterDecision gives no decision even though a matching filter is on.
  EXPECT_FALSE(options.FilterDecision(exception, TEnvironmentSource{}).has_value());
}

}  // namespace
}  // namespace tessalo
