// A log file is outside data: whatever it holds, reading it, its fields and its XML copy
// neither crash nor throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "crash/logfile/log_fields.h"
#include "crash/logfile/log_text.h"
#include "crash/logfile/log_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  tessalo::TLogBlocks blocks = tessalo::SplitLogText(text);
  for (std::string& report : blocks.reports) {
    (void)tessalo::ReadField(report, "2.7");
    tessalo::WriteField(report, "2.8", "2", "Count");
    tessalo::WriteField(report, "1.19", "a\nb: c", "Note");
  }
  blocks.reports.push_back(text);
  (void)tessalo::LogToXml(blocks.reports, {}, "password");
  return 0;
}
