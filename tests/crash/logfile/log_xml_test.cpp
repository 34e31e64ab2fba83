/*
 * Checks LogToXml, which turns stored report texts into one XML document with a Log element per
 * report, against a report that holds every section. Unit and routine cells of the call stack can
 * be protected: enciphered with a key made from a password, written in Base64 and prefixed with a
 * marker. The helper Protected builds such cells so that deciphering can be tried with the right
 * password, a wrong one and none. DecipheredStackNames and XmlEscaped are also tried on their own.
 */
#include "crash/logfile/log_xml.h"

#include <gtest/gtest.h>

#include "crash/delivery/codecs/base64.h"
#include "crash/delivery/codecs/block_cipher.h"
#include "crash/logfile/protected_names.h"
#include "crash/logfile/xml_writer.h"

namespace tessalo {
namespace {

// The password that both Protected and the expected decoding use; any other password leaves
// protected cells as they are.
constexpr char kPassword[] = "Debug!Names";

// Enciphers the name in place, so its length is kept before Base64, then puts the marker in front;
// the marker decides how the decoded name is placed in the unit, class and routine cells.
std::string Protected(std::string_view name, std::string_view marker) {
  std::string bytes(name);
  EncipherBuffer(CipherKeyFromPassword(kPassword), bytes.data(), bytes.data(), bytes.size());
  return std::string(marker) + Base64Buffer(bytes.data(), bytes.size());
}

// The message value goes on below its value column; the call stack has an exception thread marked
// [Main], a separator row, a blank row and a running thread; the stack and the memory dump share
// their lines side by side.
std::string Report() {
  return "Faultlog 6.0.20\r\n"
         "\r\n"
         "Application:\r\n"
         "---------------------------\r\n"
         "  1.2 Name/Description: Tessalo.exe\r\n"
         "  1.3 Version Number  : 1.4.0.7\r\n"
         "\r\n"
         "Exception:\r\n"
         "--------------------\r\n"
         "  2.6 Message: A <b> & \"c\":_d\r\n"
         "               .\r\n"
         "               e\r\n"
         "  2.7 ID     : 5A3C\r\n"
         "\r\n"
         "\r\n"
         "Call Stack Information:\r\n"
         "-----------------------------------------------------------\r\n"
         "|Address |Module     |Unit|Class|Procedure/Method|Line |\r\n"
         "-----------------------------------------------------------\r\n"
         "|*Exception Thread: ID=412; Priority=0; Class=; [Main]  |\r\n"
         "|-------------------------------------------------------|\r\n"
         "|00000001400012A0|Tessalo.exe|" +
         Protected("main_form", "?p") + "||" + Protected("TMainForm.btnGenerateClick", "?") +
         "|212[4]|\r\n"
         "|00000001400013B0|Tessalo.exe|tools.cpp||Run|17[0]|\r\n"
         "|-------------------------------------------------------|\r\n"
         "|                                                       |\r\n"
         "|Running Thread: ID=500; Priority=??; Class=Worker      |\r\n"
         "|-------------------------------------------------------|\r\n"
         "|00007FF812340000|kernelbase.dll|||RaiseException||\r\n"
         "-----------------------------------------------------------\r\n"
         "\r\n"
         "Modules Information:\r\n"
         "------------------------\r\n"
         "|Handle|Name|Description|Version|Size|Modified|Path|\r\n"
         "------------------------\r\n"
         "|0000000140000000|Tessalo.exe|Disk tools|1.4.0.7|2048|2026-12-13 04:31:58|C:\\P|\r\n"
         "------------------------\r\n"
         "\r\n"
         "Processes Information:\r\n"
         "------------------------\r\n"
         "|ID|Name|Description|Version|Memory|Priority|Threads|Path|\r\n"
         "------------------------\r\n"
         "|4|Tessalo.exe||1.4.0.7|1000|Normal|3|C:\\P|\r\n"
         "------------------------\r\n"
         "\r\n"
         "Assembler Information:\r\n"
         "----------------------------------------\r\n"
         "; main_form.cpp TMainForm.btnGenerateClick (Line=212 - Offset=4)\r\n"
         "; ----------------------------------------\r\n"
         "00000001400012A0  mov rax, [rbx]  ; <-- EXCEPTION\r\n"
         "00000001400012A3  ret\r\n"
         "\r\n"
         "Registers:\r\n"
         "-----------------------------\r\n"
         "RAX: 0000000000000001   RDI: ????????????????\r\n"
         "RBX: 0000000000000002   RSI: 0000000000000003\r\n"
         "\r\n"
         "Stack:               Memory Dump:\r\n"
         "------------------   ---------------------------------------------------------------\r\n"
         "0000000000AFF000: 0000000000000007   00000001400012A0: 48 8B 03 C3 00 00 00 00 00 "
         "00 00 00 00 00 00 41  H...............A\r\n"
         "\r\n\r\n\r\n";
}

bool Has(const std::string& xml, const std::string& part) {
  return xml.find(part) != std::string::npos;
}

// Every part is looked for as a substring, so each fixes only the exact text and order of what it
// spans, not its place in the document.
TEST(LogXml, EverySectionOfAReport) {
  std::string xml = LogToXml({Report()}, {}, kPassword);
  // Worked checks: the message joins its lines with CR LF, a line that is only '.' becomes empty
  // and ':_' becomes ': '; '212[4]' splits into Number 212 and Offset 4, and an empty line cell
  // gives both empty; the protected cells come back as main_form.cpp, TMainForm and
  // btnGenerateClick; RDI, whose value is question marks, is left out of Registers; the two ';'
  // header lines of the assembler give no Line, and text after ';' on a code line becomes its
  // Comment.
  const char* parts[] = {
      "<Doc>\r\n  <Log Version=\"6.0.20\">\r\n    <General>\r\n"
      "      <Group ID=\"1\" Label=\"Application\">\r\n"
      "        <Line ID=\"1.2\" Label=\"Name/Description\" Value=\"Tessalo.exe\"/>\r\n",
      "<Line ID=\"2.6\" Label=\"Message\" Value=\"A &#060;b&#062; &#038; &#034;c&#034;: "
      "d&#013;&#010;&#013;&#010;e\"/>",
      "<ExceptionThread ID=\"412\" Priority=\"0\" Class=\"\" MainThread=\"True\">",
      "<Line Address=\"00000001400012A0\" Module=\"Tessalo.exe\" Unit=\"main_form.cpp\" "
      "Class=\"TMainForm\" Procedure=\"btnGenerateClick\" Number=\"212\" Offset=\"4\"/>",
      "<Line Address=\"00000001400013B0\" Module=\"Tessalo.exe\" Unit=\"tools.cpp\" Class=\"\" "
      "Procedure=\"Run\" Number=\"17\" Offset=\"0\"/>",
      "<RunningThread ID=\"500\" Priority=\"??\" Class=\"Worker\" MainThread=\"False\">",
      "Procedure=\"RaiseException\" Number=\"\" Offset=\"\"/>\r\n      </RunningThread>\r\n"
      "    </CallStack>",
      "<Module Handle=\"0000000140000000\" Name=\"Tessalo.exe\" Description=\"Disk tools\" "
      "Version=\"1.4.0.7\" Size=\"2048\" Modified=\"2026-12-13 04:31:58\" Path=\"C:\\P\"/>",
      "<Process ID=\"4\" Name=\"Tessalo.exe\" Description=\"\" Version=\"1.4.0.7\" "
      "Memory=\"1000\" Priority=\"Normal\" Threads=\"3\" Path=\"C:\\P\"/>",
      "<Assembler>\r\n      <Line Address=\"00000001400012A0\" Command=\"mov rax, [rbx]\" "
      "Comment=\"&#060;-- EXCEPTION\"/>\r\n      <Line Address=\"00000001400012A3\" "
      "Command=\"ret\" Comment=\"\"/>\r\n    </Assembler>",
      "<Registers RAX=\"0000000000000001\" RBX=\"0000000000000002\" RSI=\"0000000000000003\"/>",
      "<Stack>\r\n        <Line Address=\"0000000000AFF000\" Value=\"0000000000000007\"/>",
      "<MemoryDump>\r\n        <Line Address=\"00000001400012A0\" Bytes=\"48 8B 03 C3 00 00 "
      "00 00 00 00 00 00 00 00 00 41\" Chars=\"H...............A\"/>",
      "  </Log>\r\n</Doc>\r\n",
  };
  for (const char* part : parts) {
    // On failure the message shows the missing part and the whole XML.
    EXPECT_TRUE(Has(xml, part)) << part << "\n--- in ---\n" << xml;
  }
}

// Without the password, or with a wrong one, protected cells are copied as they stand.
TEST(LogXml, ProtectedNamesNeedTheRightPassword) {
  // Protected gives the same text on every call, which lets the expected attribute text quote the
  // cells Report() built.
  std::string unit = Protected("main_form", "?p");
  std::string routine = Protected("TMainForm.btnGenerateClick", "?");
  for (const char* password : {"", "wrong password"}) {
    SCOPED_TRACE(password);
    std::string xml = LogToXml({Report()}, {}, password);
    // The routine cell is not split either: Class stays empty and Procedure holds the whole
    // protected text.
    EXPECT_TRUE(Has(xml, "Unit=\"" + unit + "\" Class=\"\" Procedure=\"" + routine + "\""));
  }
}

TEST(LogXml, ProtectedNameForms) {
  // Each case gives three cells and what they must become: '?p' keeps an extension the name has,
  // '?x' adds .cpp, a leading @ in a routine becomes _, and when any decoded name holds a
  // character such as a space, no cell changes, not even one that decoded cleanly.
  struct Case {
    const char* label;
    TStackNames cells;
    TStackNames expected;
  } cases[] = {
      {"unit with an extension of its own",
       {Protected("start.inc", "?p"), "", "Run"},
       {"start.inc", "", "Run"}},
      {"unit of the second kind", {Protected("util", "?x"), "", ""}, {"util.cpp", "", ""}},
      {"class cell alone",
       {"a.cpp", Protected("TForm", "?"), "Paint"},
       {"a.cpp", "TForm", "Paint"}},
      {"routine starting with @", {"a.cpp", "", Protected("@Init", "?")}, {"a.cpp", "", "_Init"}},
      {"a decoded name with other characters keeps all cells",
       {Protected("main form", "?p"), "", Protected("Run", "?")},
       {Protected("main form", "?p"), "", Protected("Run", "?")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same kPassword that enciphered the cells is the only other input.
    TStackNames names = DecipheredStackNames(c.cells, kPassword);
    EXPECT_EQ(names.unit, c.expected.unit);
    EXPECT_EQ(names.ownerType, c.expected.ownerType);
    EXPECT_EQ(names.routine, c.expected.routine);
  }
}

TEST(LogXml, OneLogElementPerReportAndAnEmptyLog) {
  // No reports give only the Doc element, each tag on its own CR LF-ended line.
  EXPECT_EQ(LogToXml({}, {}, ""), "<Doc>\r\n</Doc>\r\n");
  std::string xml = LogToXml({Report(), Report()}, {}, "");
  // A second Log start tag after the first shows that each report gets an element of its own.
  size_t first = xml.find("<Log ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(xml.find("<Log ", first + 1), std::string::npos);
  // Escapes are decimal references padded to three digits, as &#009; for the tab shows; the
  // apostrophe is escaped too.
  EXPECT_EQ(XmlEscaped("a'b\tc"), "a&#039;b&#009;c");
}

}  // namespace
}  // namespace tessalo
