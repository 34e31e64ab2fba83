#pragma once
// The log file's text: reports one after the other, four CR LF pairs between two.

#include <string>
#include <string_view>
#include <vector>

namespace tessalo {

inline constexpr std::string_view kReportEnd = "\r\n\r\n\r\n";

// A lone CR or a lone LF becomes CR LF.
std::string NormaliseLineBreaks(std::string_view text);

struct TLogBlocks {
  std::vector<std::string> reports;  // each ends in kReportEnd
  // Blocks that hold no report table: text of another kind or a damaged report.
  std::vector<std::string> unreadable;
};

// Splits at every run of four or more CR LF pairs; a block keeps all of its run but
// the last pair (all of a run of five or more that ends the text, whose last pair
// saving left out), so that a saved log reads back as it was stored. Only blocks with
// a table ("-\r\n|") are reports.
TLogBlocks SplitLogText(std::string_view fileText);

// Each report followed by CR LF; a fifth CR LF pair at the very end is left out.
std::string JoinLogText(const std::vector<std::string>& reports);

}  // namespace tessalo
