#include "crash/logfile/log_location.h"

#include <gtest/gtest.h>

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

TEST(LogLocation, TheFallbackLiesUnderTheApplicationDataFolder) {
  EXPECT_EQ(FallbackLogFileName("C:\\Users\\me\\AppData\\Roaming", "C:\\P\\Tessalo.exe",
                                "C:\\P\\Tessalo_PC.flog"),
            "C:\\Users\\me\\AppData\\Roaming\\Faultlog\\Tessalo\\Tessalo_PC.flog");
  EXPECT_EQ(FallbackLogFileName("C:\\", "C:\\P\\Tessalo.exe", "Tessalo.flog"),
            "C:\\Faultlog\\Tessalo\\Tessalo.flog");
}

}  // namespace
}  // namespace tessalo
