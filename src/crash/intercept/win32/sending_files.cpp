/*
 * Gathers the files sent with a report in the temporary folder. These are the extra files from the
 * options, the report or whole log, a copy of the screenshot, an XML copy of the log and any files
 * the caller's callback adds; PackArchive then zips them. Every file made here, the archive
 * included, is listed in temporary_ and removed by the destructor, with errors ignored.
 * KeepArchive needs archive_, so it only acts after a successful PackArchive, moving the archive
 * into the log folder before destruction.
 */
#include "crash/intercept/win32/sending_files.h"

#include <windows.h>

#include <cstdio>
#include <fstream>

#include "crash/delivery/codecs/report_archives.h"
#include "crash/intercept/attachment_names.h"
#include "crash/intercept/win32/process_windows.h"
#include "crash/logfile/log_file.h"
#include "crash/logfile/log_location.h"

namespace tessalo {
namespace {

constexpr char kArchiveName[] = "BugReport.zip";

std::filesystem::path TemporaryFolder() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  return folder;
}

std::string TimeStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  // Fourteen digits from year to second, used in file names when the options ask for it; the
  // buffer holds them and the null.
  std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The stream's state after the write tells whether both opening and writing succeeded.
  return static_cast<bool>(file);
}

}  // namespace

TSendingFiles::TSendingFiles(const TSendingInput& input)
    : input_(input), computer_(ComputerName()), stamp_(TimeStamp()) {
  const TFaultOptionsData& options = input.options;
  std::error_code error;
  for (const std::string& name : SplitFileList(options.extraFiles)) {
    // Extra files that are missing or not regular files are skipped; the error_code form keeps the
    // check from throwing.
    if (std::filesystem::is_regular_file(name, error)) {
      attachments_.emplace_back(name);
    }
  }
  const std::string logName =
      input.logPath.empty() ? "BugReport.flog" : input.logPath.filename().string();
  // When the report travels in the mail body it is not attached as a file.
  if (!input.forMailBody) {
    std::string text = input.report;
    // The whole log replaces the report text only when the flag is set and there is a log file.
    if ((options.sendFlags & send_flags::kSendWholeLog) != 0 && !input.logPath.empty()) {
      text = TLogFile(input.logPath, true).WholeText();
    }
    const std::filesystem::path reportFile = Temporary(logName);
    // Only a written file is attached, but Temporary has already listed the path for removal.
    if (WriteText(reportFile, text)) {
      attachments_.push_back(reportFile);
    }
  }
  if (!input.screenshotPath.empty()) {
    const std::filesystem::path screenshot = Temporary("Screenshot.png");
    if (std::filesystem::copy_file(input.screenshotPath, screenshot,
                                   std::filesystem::copy_options::overwrite_existing, error)) {
      attachments_.push_back(screenshot);
    }
  }
  // The XML copy is named after the log name, with the thread captions taken from texts 98, 100
  // and 101.
  if ((options.sendFlags & send_flags::kSendXmlCopy) != 0 && !input.logPath.empty()) {
    const std::filesystem::path xml =
        Temporary(XmlCopyName(logName, std::filesystem::path()).filename().string());
    const TThreadCaptions captions{options.texts[98], options.texts[100], options.texts[101]};
    if (TLogFile(input.logPath, true).ExportXml(xml, captions, "")) {
      attachments_.push_back(xml);
    }
  }
  if (input.addFiles) {
    std::vector<std::string> names;
    for (const auto& file : attachments_) {
      names.push_back(file.string());
    }
    const size_t before = names.size();
    input.addFiles(names);
    // The callback sees every name so far and may append more. Only names past the old count are
    // taken, so changes to earlier entries are not carried over.
    for (size_t i = before; i < names.size(); ++i) {
      attachments_.emplace_back(names[i]);
    }
  }
}

TSendingFiles::~TSendingFiles() {
  std::error_code error;
  for (const auto& file : temporary_) {
    std::filesystem::remove(file, error);
  }
}

std::filesystem::path TSendingFiles::Temporary(const std::string& name) {
  const TFaultOptionsData& options = input_.options;
  const std::filesystem::path path =
      TemporaryFolder() /
      AttachmentName(name, computer_, stamp_,
                     (options.sendFlags & send_flags::kComputerNameInFileNames) != 0,
                     (options.sendFlags & send_flags::kDateTimeInFileNames) != 0);
  temporary_.push_back(path);
  return path;
}

std::filesystem::path TSendingFiles::PackArchive() {
  const std::filesystem::path archive = TemporaryFolder() / kArchiveName;
  // The archive's name is fixed, without computer name or time. It is listed for removal before
  // zipping, so a partial archive is removed too. On failure the path returned is empty and
  // archive_ is left as it was.
  temporary_.push_back(archive);
  if (!ZipReportFiles(archive, input_.options.archivePassword, attachments_)) {
    return {};
  }
  archive_ = archive;
  return archive;
}

void TSendingFiles::KeepArchive(const std::filesystem::path& logFolder) {
  // Nothing is kept without a packed archive or a log folder.
  if (archive_.empty() || logFolder.empty()) {
    return;
  }
  const TFaultOptionsData& options = input_.options;
  const std::filesystem::path kept =
      logFolder / AttachmentName(kArchiveName, computer_, stamp_,
                                 (options.sendFlags & send_flags::kComputerNameInFileNames) != 0,
                                 (options.sendFlags & send_flags::kDateTimeInFileNames) != 0);
  // The move replaces an existing file and may copy across volumes. KeepArchiveCopies runs only
  // after it succeeds.
  if (MoveFileExA(archive_.string().c_str(), kept.string().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    KeepArchiveCopies(logFolder);
  }
}

}  // namespace tessalo
