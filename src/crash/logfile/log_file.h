#pragma once
// TLogFile: the crash reporter's log of the last reports, one text file. Reports are
// kept in order of arrival; fields are found and changed by their number.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crash/logfile/log_xml.h"

namespace tessalo {

enum class TLogLoad {
  kNew,         // no file yet, or an empty one
  kLoaded,      // every block of the file was a report
  kDamaged,     // some blocks were no reports; they are kept aside on the next save
  kUnreadable,  // the file exists but could not be read; saving will not overwrite it
};

class TLogFile {
 public:
  // Reads the file when it exists. A read-only log is never saved.
  TLogFile(std::filesystem::path path, bool readOnly);

  TLogLoad LoadResult() const { return load_; }
  const std::filesystem::path& Path() const { return path_; }
  int Count() const { return static_cast<int>(reports_.size()); }
  const std::string& Report(int index) const { return reports_[static_cast<size_t>(index)]; }

  // With keep > 0, the oldest reports go until keep - 1 remain before the new one.
  void AddReport(std::string_view report, int keep);

  // The last report whose field reads value, or -1.
  int Find(std::string_view number, std::string_view value) const;
  std::optional<std::string> GetField(std::string_view number, int index) const;
  bool SetField(std::string_view number, std::string_view value, int index, std::string_view label);

  // The NoDuplicates rule: when a stored report has this ID (field 2.7), its count
  // (field 2.8, 1 when absent) goes up by one and the answer is true.
  bool CountDuplicate(std::string_view id, std::string_view countLabel);

  // The DropLogOnNewVersion rule: when the last report names another version (field
  // 1.3), the file is deleted and the log emptied. A report that hides the field
  // tells no version and drops nothing.
  bool DropOnNewVersion(std::string_view currentVersion);

  std::string WholeText() const;

  // The XML copy of every stored report; protected names are deciphered when the
  // password is given. False when the file could not be written.
  bool ExportXml(const std::filesystem::path& xmlPath, const TThreadCaptions& captions,
                 std::string_view password) const;

  // Rewrites the whole file. Blocks of a damaged file that were no reports are first
  // kept in "<name>.damaged" beside it. False when the file could not be written.
  bool Save();

 private:
  std::filesystem::path path_;
  bool readOnly_;
  TLogLoad load_ = TLogLoad::kNew;
  std::vector<std::string> reports_;
  std::string damagedText_;  // the file as it was, when it held blocks of another kind
};

}  // namespace tessalo
