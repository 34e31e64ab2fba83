/*
 * Holds a log file's reports in memory as separate strings, each ending in kReportEnd, and writes
 * them back as one text. The constructor records in load_ how the read went, and Save acts on it:
 * it never overwrites an unreadable file, and it copies a damaged file's text beside it once.
 * Field access goes by report index, and CountDuplicate and DropOnNewVersion are built on Find,
 * GetField and SetField.
 */
#include "crash/logfile/log_file.h"

#include <charconv>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "crash/logfile/log_fields.h"
#include "crash/logfile/log_text.h"

namespace tessalo {
namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  try {
    // Binary mode keeps the CR LF breaks exactly as they are in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      return std::nullopt;
    }
    return text;
  } catch (const std::exception&) {
    return std::nullopt;  // the stream buffer reports a failed read by throwing
  }
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // The fail state after close covers a file that could not be opened, a short write and a failed
  // close alike.
  return !out.fail();
}

int CountOf(const std::optional<std::string>& text) {
  int count = 0;
  if (!text) {
    return 1;
  }
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
  // Anything but a whole positive number reads as 1: "3" gives 3, while "0", "3x" and " 3" each
  // give 1.
  return (error != std::errc() || end != text->data() + text->size() || count < 1) ? 1 : count;
}

}  // namespace

TLogFile::TLogFile(std::filesystem::path path, bool readOnly)
    : path_(std::move(path)), readOnly_(readOnly) {
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) {
    // If existence cannot even be checked, the file counts as unreadable, so Save leaves it alone.
    load_ = error ? TLogLoad::kUnreadable : TLogLoad::kNew;
    return;
  }
  std::optional<std::string> text = ReadWholeFile(path_);
  if (!text) {
    load_ = TLogLoad::kUnreadable;
    return;
  }
  TLogBlocks blocks = SplitLogText(*text);
  reports_ = std::move(blocks.reports);
  if (!blocks.unreadable.empty()) {
    load_ = TLogLoad::kDamaged;
    // The whole original text is kept, reports included, so that Save can store it aside.
    damagedText_ = std::move(*text);
  } else {
    load_ = reports_.empty() ? TLogLoad::kNew : TLogLoad::kLoaded;
  }
}

void TLogFile::AddReport(std::string_view report, int keep) {
  if (keep > 0 && reports_.size() >= static_cast<size_t>(keep)) {
    // Example: keep 3 with 5 stored reports erases the oldest 3, leaving 2, and the push then
    // makes 3. A keep of 0 or less keeps every report.
    reports_.erase(reports_.begin(), reports_.end() - (keep - 1));
  }
  reports_.push_back(std::string(report) + std::string(kReportEnd));
}

int TLogFile::Find(std::string_view number, std::string_view value) const {
  // Compared in stored form, as ReadField returns it. A report without the field yields nullopt
  // and never matches.
  std::string wanted = StoredFieldValueText(value);
  for (int i = Count() - 1; i >= 0; --i) {
    if (ReadField(Report(i), number) == wanted) {
      return i;
    }
  }
  return -1;
}

std::optional<std::string> TLogFile::GetField(std::string_view number, int index) const {
  if (index < 0 || index >= Count()) {
    return std::nullopt;
  }
  std::optional<std::string> text = ReadField(Report(index), number);
  if (!text) {
    return std::nullopt;
  }
  return FieldValueFromText(*text);
}

bool TLogFile::SetField(std::string_view number, std::string_view value, int index,
                        std::string_view label) {
  if (index < 0 || index >= Count()) {
    return false;
  }
  return WriteField(reports_[static_cast<size_t>(index)], number, value, label);
}

bool TLogFile::CountDuplicate(std::string_view id, std::string_view countLabel) {
  int index = Find("2.7", id);
  if (index < 0) {
    return false;
  }
  // The label matters only when the report has no 2.8 line yet. The answer is true once the ID is
  // found, whatever SetField returns.
  int count = CountOf(GetField("2.8", index));
  SetField("2.8", std::to_string(count + 1), index, countLabel);
  return true;
}

bool TLogFile::DropOnNewVersion(std::string_view currentVersion) {
  if (reports_.empty()) {
    return false;
  }
  std::optional<std::string> version = GetField("1.3", Count() - 1);
  if (!version || *version == currentVersion) {
    return false;
  }
  std::error_code error;
  // A failed delete is ignored, and the log is emptied in memory all the same. The damaged text is
  // dropped, so no ".damaged" copy is written later.
  std::filesystem::remove(path_, error);
  reports_.clear();
  damagedText_.clear();
  load_ = TLogLoad::kNew;
  return true;
}

std::string TLogFile::WholeText() const {
  return JoinLogText(reports_);
}

bool TLogFile::ExportXml(const std::filesystem::path& xmlPath, const TThreadCaptions& captions,
                         std::string_view password) const {
  return WriteWholeFile(xmlPath, LogToXml(reports_, captions, password));
}

bool TLogFile::Save() {
  if (readOnly_ || load_ == TLogLoad::kUnreadable) {
    return false;
  }
  if (!damagedText_.empty()) {
    std::filesystem::path aside = path_;
    aside += ".damaged";
    // If the copy cannot be written, the log itself is not rewritten and the damaged text stays
    // for the next try. After a successful copy it is cleared, so it is copied only once.
    if (!WriteWholeFile(aside, damagedText_)) {
      return false;
    }
    damagedText_.clear();
  }
  return WriteWholeFile(path_, WholeText());
}

}  // namespace tessalo
