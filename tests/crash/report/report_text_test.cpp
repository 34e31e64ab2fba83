/*
 * Checks the text parts of a report: GeneralPart's numbered groups under a field mask,
 * AccessViolationMessage and MessageWithStop, and BuildReportText with all sections in order.
 * SampleFacts supplies one fixed set of facts for every case, and GroupOf cuts a single group out
 * of the result so its text can be compared whole.
 */
#include "crash/report/report_text.h"

#include <gtest/gtest.h>

#include "crash/report/access_violation_message.h"
#include "crash/report/general_part.h"

namespace tessalo {
namespace {

// Times are year, month, day, weekday, hour, minute, second and zone hours. The program is a
// console one (windowed false), and the two adapters give two-column network values.
TReportFacts SampleFacts() {
  TReportFacts facts;
  facts.application.startTime = {2025, 1, 6, 1, 10, 0, 0, 1};
  facts.application.fileName = "Tessalo.exe";
  facts.application.description = "Disk tests";
  facts.application.version = "1.0.0.0";
  facts.application.upSeconds = 3600;
  facts.exception.time = {2025, 1, 6, 1, 11, 0, 0, 1};
  facts.exception.address = 0x140001234;
  facts.exception.moduleName = "Tessalo.exe";
  facts.exception.typeName = "EAccessViolation";
  facts.exception.message = "Access violation";
  facts.exceptionId = "1A2B";
  facts.user.logonName = "me";
  facts.user.privileges = {{"SeShutdownPrivilege", false}, {"SeChangeNotifyPrivilege", true}};
  facts.controls.windowed = false;
  facts.computer.name = "PC";
  facts.system.type = "Microsoft Windows XP (64 bit)";
  facts.system.build = 2600;
  facts.adapters = {{"192.168.1.10", "255.255.255.0", "", "8.8.8.8", "", true},
                    {"10.0.0.2", "255.0.0.0", "10.0.0.1", "", "", false}};
  return facts;
}

// Takes from "Title:" up to the next blank line, or to the end for the last group; an absent group
// gives an empty string.
std::string GroupOf(const std::string& part, const std::string& title) {
  const size_t start = part.find(title + ":\r\n");
  if (start == std::string::npos) {
    return {};
  }
  const size_t end = part.find("\r\n\r\n", start);
  return part.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(GeneralPartTest, GroupsWithTheirFieldsNumberedAndFormatted) {
  // Mask bits count from byte 0. Group 1's six fields take bits 0 to 5, so bit 7 of byte 0 is
  // field 2.2.
  TShownFields shown = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  shown[0] &= ~(1 << 7);  // field 2.2
  const std::string part = GeneralPart(SampleFacts(), shown, DefaultCustomizedTexts());
  EXPECT_TRUE(part.starts_with("Application:\r\n")) << part;
  EXPECT_EQ(GroupOf(part, "Active Controls"), "") << "console programs have no group 4";
  // Name and description are joined as "name - (description)".
  EXPECT_NE(part.find("  1.2 Name/Description: Tessalo.exe - (Disk tests)\r\n"), std::string::npos);
  EXPECT_NE(part.find("  1.6 Up Time         : 1 hour, 0 second"), std::string::npos);
  EXPECT_EQ(part.find("  2.2 "), std::string::npos);
  // Names are padded so the colons line up even when the number grows, so "2.10 Note" has one
  // space less than "2.1 Date".
  EXPECT_NE(part.find("\r\n  2.1 Date          : Mon, 6 Jan 2025 11:00:00 +0100\r\n"
                      "  2.3 Module Name   : Tessalo.exe\r\n"),
            std::string::npos)
      << part;
  // The message gains a full stop, and count 1, status New and an empty note appear although the
  // facts set none of them.
  EXPECT_NE(part.find("  2.6 Message       : Access violation.\r\n"
                      "  2.7 ID            : 1A2B\r\n"
                      "  2.8 Count         : 1\r\n"
                      "  2.9 Status        : New\r\n"
                      "  2.10 Note         : \r\n"),
            std::string::npos)
      << part;
  // Each privilege name is padded to 31 characters before " - ON" or " - OFF", one per line.
  EXPECT_NE(part.find("  3.5 Privileges: SeShutdownPrivilege             - OFF\r\n"
                      "                  SeChangeNotifyPrivilege         - ON\r\n"),
            std::string::npos)
      << part;
  EXPECT_NE(part.find("  6.1 Type    : Microsoft Windows XP (64 bit)\r\n"), std::string::npos);
  const std::string network = GroupOf(part, "Network");
  // The adapters' values are joined with " - ", each address padded to three digits per octet.
  EXPECT_NE(network.find("  7.1 IP Address: 192.168.001.010 - 010.000.000.002\r\n"),
            std::string::npos)
      << network;
  // An empty gateway prints as 000.000.000.000.
  EXPECT_NE(network.find("  7.3 Gateway   : 000.000.000.000 - 010.000.000.001\r\n"),
            std::string::npos);
  EXPECT_TRUE(network.ends_with("  7.6 DHCP      : ON              - OFF            ")) << network;
  // The general part ends without a line break.
  EXPECT_FALSE(part.ends_with("\r\n"));
}

TEST(GeneralPartTest, GroupWithAllFieldsHiddenDisappearsAndNumbersStay) {
  TShownFields shown = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Zeroing byte 2 hides the user group and fields 4.1 to 4.3, yet the windowed program's control
  // text keeps the number 4.4.
  shown[2] = 0;           // bits 16-23: the user group and 4.1-4.3
  shown[1] &= ~(1 << 4);  // bit 12, field 2.7
  TReportFacts facts = SampleFacts();
  facts.controls.windowed = true;
  facts.controls.controlText = "Edit text";
  const std::string part = GeneralPart(facts, shown, DefaultCustomizedTexts());
  EXPECT_EQ(GroupOf(part, "User"), "");
  EXPECT_EQ(GroupOf(part, "Active Controls"),
            "Active Controls:\r\n-----------------------------\r\n"
            "  4.4 Control Text: Edit text");
  EXPECT_NE(part.find("  2.6 Message       : Access violation.\r\n"
                      "  2.8 Count         : 1\r\n"),
            std::string::npos)
      << part;
}

TEST(AccessViolationMessageTest, RebuiltWithModuleAndWithoutVshostWhenItRepeatsItself) {
  // The fields are the address, the write flag, the address accessed and the module name.
  TAccessViolation violation{0x140001234, true, 0x10, "app.vshost.exe"};
  const std::string inModule =
      "Access violation at address 0000000140001234 in module 'app.vshost.exe'. Write of "
      "address 0000000000000010";
  EXPECT_EQ(AccessViolationMessage(violation, "Access violation"), inModule);
  // When the given message already equals the rebuilt one, ".vshost" is dropped from the module
  // name.
  EXPECT_EQ(AccessViolationMessage(violation, inModule),
            "Access violation at address 0000000140001234 in module 'app.exe'. Write of "
            "address 0000000000000010");
  violation.moduleName.clear();
  violation.write = false;
  // Without a module there is no "in module" clause, and a clear write flag reads "Read of".
  EXPECT_EQ(AccessViolationMessage(violation, ""),
            "Access violation at address 0000000140001234. Read of address 0000000000000010");
  EXPECT_EQ(MessageWithStop("Done"), "Done.");
  EXPECT_EQ(MessageWithStop("Done."), "Done.");
  // A full stop is added only when the text lacks one, so an empty text becomes ".".
  EXPECT_EQ(MessageWithStop(""), ".");
}

TEST(ReportTextTest, SectionsInOrderWithOmittedPartsAsHeadings) {
  TFaultOptionsData options;
  // No optional part is on, so modules, processes, assembler and registers appear only as headings
  // with their rules.
  options.reportParts = 0;
  TReportInput input;
  input.facts = SampleFacts();
  // Custom keys and values are trimmed. Both inserted groups, custom data and the request steps,
  // are numbered 8.
  input.facts.customData = {{" Build ", " 42 "}};
  input.facts.steps = "Pressed Create";
  const std::string text = BuildReportText(input, options);
  EXPECT_TRUE(text.starts_with("Faultlog 6.0.20\r\n\r\nApplication:\r\n")) << text;
  const size_t custom = text.find(
      "\r\n\r\nCustom Information:\r\n-------------------\r\n  8.1 Build: 42\r\n"
      "\r\nRequest:\r\n----------------------\r\n  8.1 : Pressed Create\r\n"
      "\r\nCall Stack Information:\r\n");
  EXPECT_NE(custom, std::string::npos) << text;
  EXPECT_TRUE(
      text.ends_with("Modules Information:\r\n--------------------\r\n\r\n"
                     "Processes Information:\r\n----------------------\r\n\r\n"
                     "Assembler Information:\r\n----------------------\r\n\r\n\r\n"
                     "Registers:\r\n----------\r\n\r\n"))
      << text;
}

TEST(ReportTextTest, WithoutInsertedGroupsTheStackFollowsAfterOneBlankLine) {
  TFaultOptionsData options;
  TReportInput input;
  input.facts = SampleFacts();
  input.facts.customData = {{"a", "b"}};
  // Clearing bit 7 of byte 5, bit 47 overall, drops custom data. With no inserted group, the call
  // stack follows the network group after one blank line.
  options.shownFields[5] &= 0x7F;  // bit 47 off: no custom data
  const std::string text = BuildReportText(input, options);
  EXPECT_NE(text.find("  7.6 DHCP      : ON              - OFF            \r\n\r\n"
                      "Call Stack Information:\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Custom Information"), std::string::npos);
  EXPECT_NE(text.find("Processes Information:\r\n------"), std::string::npos);
  EXPECT_NE(text.find("\r\nRegisters:\r\n" + std::string(45, '-') + "\r\nRAX: ????"),
            std::string::npos);
}

}  // namespace
}  // namespace tessalo
