/*
 * Converts between the log file's text and its list of reports. Reading turns every line break
 * into CR LF and makes sure the text ends in kReportEnd. It then cuts the text at runs of four or
 * more CR LF pairs and sorts the pieces into reports and unreadable blocks. Writing puts one CR LF
 * after each report.
 */
#include "crash/logfile/log_text.h"

namespace tessalo {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kSeparator = "\r\n\r\n\r\n\r\n";

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string NormaliseLineBreaks(std::string_view text) {
  std::string result;
  // The extra sixteenth leaves room for lone CR or LF characters, each of which grows to two
  // bytes.
  result.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      result += kLineBreak;
      // A CR followed by an LF is one break, so the LF is skipped. "\r\r" still gives two pairs.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else if (c == '\n') {
      result += kLineBreak;
    } else {
      result += c;
    }
  }
  return result;
}

TLogBlocks SplitLogText(std::string_view fileText) {
  std::string text = NormaliseLineBreaks(fileText);
  if (!EndsWith(text, kReportEnd)) {
    text += kReportEnd;
  }
  TLogBlocks blocks;
  auto keep = [&blocks](std::string block) {
    // A dash line ending directly before a table row marks a report. Blocks holding only
    // whitespace are dropped.
    if (block.find("-\r\n|") != std::string::npos) {
      blocks.reports.push_back(std::move(block));
    } else if (!IsBlank(block)) {
      blocks.unreadable.push_back(std::move(block));
    }
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t run = text.find(kSeparator, start);
    if (run == std::string::npos) {
      keep(text.substr(start));
      break;
    }
    size_t runEnd = run + kSeparator.size();
    // At the end of the text the compare sees fewer than two characters and stops the loop.
    while (text.compare(runEnd, kLineBreak.size(), kLineBreak) == 0) {
      runEnd += kLineBreak.size();
    }
    // Saving leaves out the fifth pair at the very end: a run of five or more there
    // is all the last report's own.
    size_t pairs = (runEnd - run) / kLineBreak.size();
    bool wholeRun = runEnd == text.size() && pairs >= 5;
    // Example: a run of four pairs between two reports leaves three pairs in the first block, its
    // kReportEnd. A run of five pairs ending the text stays whole in the last block.
    keep(text.substr(start, runEnd - (wholeRun ? 0 : kLineBreak.size()) - start));
    start = runEnd;
  }
  return blocks;
}

std::string JoinLogText(const std::vector<std::string>& reports) {
  std::string text;
  for (const std::string& report : reports) {
    text += report;
    text += kLineBreak;
  }
  // Without this step a report that already ends in four pairs would end the file in five.
  if (EndsWith(text, "\r\n\r\n\r\n\r\n\r\n")) {
    text.resize(text.size() - kLineBreak.size());
  }
  return text;
}

}  // namespace tessalo
