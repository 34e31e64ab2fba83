#pragma once
// A report in the log's layout, small but with what the log reads: numbered groups with
// aligned fields, a hidden field, a value over two lines, and a table.

#include <string>

namespace tessalo {

inline std::string SampleReport(const std::string& id = "5A3C",
                                const std::string& version = "1.4.0.7",
                                const std::string& count = "1") {
  return "Faultlog 6.0.20\r\n"
         "\r\n"
         "Application:\r\n"
         "-------------------------------------\r\n"
         "  1.1 Start Date     : Sun, 13 Dec 2026 04:31:58 +0000\r\n"
         "  1.2 Name/Description: Tessalo.exe\r\n"
         "  1.3 Version Number : " +
         version +
         "\r\n"
         "\r\n"
         "Exception:\r\n"
         "--------------------------------\r\n"
         "  2.1 Date   : Sun, 13 Dec 2026 04:32:10 +0000\r\n"
         "  2.6 Message: File access denied.\r\n"
         "               second line:_with colon\r\n"
         "               .\r\n"
         "  2.7 ID     : " +
         id +
         "\r\n"
         "  2.8 Count  : " +
         count +
         "\r\n"
         "  2.9 Status : New\r\n"
         "\r\n"
         "Call Stack Information:\r\n"
         "--------------------------------\r\n"
         "|Address |Module     |Line|\r\n"
         "--------------------------------\r\n"
         "|0040A1B2|Tessalo.exe|12[3]|\r\n"
         "--------------------------------\r\n"
         "\r\n";
}

}  // namespace tessalo
