/*
 * Tests how the log file's path is built. LogFileName takes a TLogNameSource and uses it as
 * follows. With no folder option, the log goes next to the module, named after its stem, with
 * ".vshost" dropped. A folder option replaces the module's folder. A full path ending in .flog, in
 * any case, is used as given. A computer name is appended after "_" with characters that cannot
 * appear in file names replaced by "_". LogNameSourceOf fills the source from options, expanding
 * %NAME% through the environment source and passing the computer name only when the report-parts
 * flag asks for it.
 */
#include "crash/logfile/log_location.h"

#include <gtest/gtest.h>

#include "crash/options/option_flags.h"

namespace tessalo {
namespace {

TEST(LogLocation, TheLogFileName) {
  struct Case {
    TLogNameSource source;
    const char* expected;
  } cases[] = {
      {{"", "C:\\Programs\\Tessalo\\Tessalo.exe", ""}, "C:\\Programs\\Tessalo\\Tessalo.flog"},
      {{"D:\\Logs", "C:\\P\\Tessalo.exe", ""}, "D:\\Logs\\Tessalo.flog"},
      {{"D:\\Logs\\", "C:\\P\\Tessalo.exe", ""}, "D:\\Logs\\Tessalo.flog"},
      {{"", "C:\\P\\Tessalo.vshost.exe", ""}, "C:\\P\\Tessalo.flog"},
      {{"D:\\All\\crashes.FLOG", "C:\\P\\Tessalo.exe", ""}, "D:\\All\\crashes.FLOG"},
      {{"", "C:\\P\\Tessalo.exe", "WORK:PC?7"}, "C:\\P\\Tessalo_WORK_PC_7.flog"},
      {{"D:\\All\\crashes.flog", "C:\\P\\Tessalo.exe", "PC"}, "D:\\All\\crashes_PC.flog"},
      {{"", "C:\\P\\plugin.dll", ""}, "C:\\P\\plugin.flog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(LogFileName(c.source), c.expected);
  }
}

TEST(LogLocation, TheOptionsGiveTheFolderAndTheComputerName) {
  TEnvironmentSource environment;
  environment.variable = [](const std::string& name) -> std::optional<std::string> {
    if (name == "LOGS") {
      return "E:\\Shared";
    }
    return std::nullopt;
  };
  TFaultOptionsData options;
  options.logFolder = "%LOGS%\\Tessalo";
  options.reportParts = report_parts::kComputerNameInLogName;
  TLogNameSource source = LogNameSourceOf(options, "C:\\P\\Tessalo.exe", "DESK/1", environment);
  // LOGS expands to E:\Shared, and "DESK/1" becomes "DESK_1" because the flag is set.
  EXPECT_EQ(LogFileName(source), "E:\\Shared\\Tessalo\\Tessalo_DESK_1.flog");

  options.reportParts = 0;
  source = LogNameSourceOf(options, "C:\\P\\Tessalo.exe", "DESK/1", environment);
  EXPECT_EQ(LogFileName(source), "E:\\Shared\\Tessalo\\Tessalo.flog");
}

TEST(LogLocation, TheXmlCopyIsNamedLikeTheLog) {
  // The XML copy keeps the log's stem, including the computer name, but is placed in the given
  // folder with an .xml extension.
  EXPECT_EQ(XmlCopyName(std::filesystem::path("logs") / "Tessalo_PC.flog", "tmp"),
            std::filesystem::path("tmp") / "Tessalo_PC.xml");
}

TEST(LogLocation, TheFallbackLiesUnderTheApplicationDataFolder) {
  // The fallback path is the application data folder, then Faultlog, then the executable's stem,
  // then the log's file name without its original folder.
  EXPECT_EQ(FallbackLogFileName("C:\\Users\\me\\AppData\\Roaming", "C:\\P\\Tessalo.exe",
                                "C:\\P\\Tessalo_PC.flog"),
            "C:\\Users\\me\\AppData\\Roaming\\Faultlog\\Tessalo\\Tessalo_PC.flog");
  EXPECT_EQ(FallbackLogFileName("C:\\", "C:\\P\\Tessalo.exe", "Tessalo.flog"),
            "C:\\Faultlog\\Tessalo\\Tessalo.flog");
}

}  // namespace
}  // namespace tessalo
