#pragma once
// The crash reporter's options of one module of the process: the stored options plus
// what belongs to the running program only (the module, whether the reporter is on,
// the steps the user typed). Changes are grouped by BeginUpdate/EndUpdate; the end of
// the outermost group sends one change notification.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "crash/options/options_data.h"
#include "crash/options/options_stream.h"

namespace tessalo {

class EFaultOptionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFaultModuleOptions {
 public:
  TFaultModuleOptions() = default;
  TFaultModuleOptions(std::string moduleFileName, uint64_t moduleHandle)
      : moduleFileName_(std::move(moduleFileName)), moduleHandle_(moduleHandle) {}
  virtual ~TFaultModuleOptions() = default;
  TFaultModuleOptions(const TFaultModuleOptions&) = delete;
  TFaultModuleOptions& operator=(const TFaultModuleOptions&) = delete;

  virtual void SetReporterOn(bool on);
  virtual void SetFreezeWatch(bool on);
  // Copies the stored options; throws EFaultOptionsError for a null source.
  virtual void Assign(const TFaultModuleOptions* source);
  // Stored options to their defaults, no filters, no steps text, reporter on.
  virtual void ResetDefaults();
  virtual std::vector<uint8_t> WriteToStream() const;
  // false when the file cannot be written.
  virtual bool WriteToFile(const std::filesystem::path& path) const;
  // false, with the options left as they were, when the stream is not a whole options
  // stream of a supported version. Runs inside BeginUpdate/EndUpdate.
  virtual bool ReadFromStream(std::span<const uint8_t> stream, uint16_t version);
  virtual bool ReadFromFile(const std::filesystem::path& path, uint16_t version);
  // Takes up changes made elsewhere in the process; nothing to do here.
  virtual void Refresh() {}

  void BeginUpdate() { ++updateCount_; }
  // Ending the outermost update sends the change notification; an unmatched end is
  // ignored.
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  const TFaultOptionsData& Data() const { return data_; }
  // Direct changes; wrap them in BeginUpdate/EndUpdate so that others learn of them.
  TFaultOptionsData& MutableData() { return data_; }
  // Replaces the stored options in one update; FreezeWatch goes through its setter.
  void SetData(const TFaultOptionsData& data);

  // An index outside the table gives an empty text; setting one is ignored.
  const std::string& Text(int index) const;
  void SetText(int index, std::string text);

  TFaultExceptionsFilters& Filters() { return data_.filters; }
  const TFaultExceptionsFilters& Filters() const { return data_.filters; }
  // The deciding filter when filters are in use.
  std::optional<TFilterDecision> FilterDecision(const TExceptionIdentity& exception,
                                                const TEnvironmentSource& environment) const;

  bool ReporterOn() const { return reporterOn_; }
  const std::string& StepsText() const { return stepsText_; }
  void SetStepsText(std::string text) { stepsText_ = std::move(text); }
  const std::string& ModuleFileName() const { return moduleFileName_; }
  uint64_t ModuleHandle() const { return moduleHandle_; }

 protected:
  // Sent when the outermost update ends.
  virtual void Changed() {}

 private:
  TFaultOptionsData data_;
  std::string moduleFileName_;
  uint64_t moduleHandle_ = 0;
  int updateCount_ = 0;
  bool reporterOn_ = true;
  std::string stepsText_;
};

// Holds an update open for one scope, also when an exception passes.
class TOptionsUpdate {
 public:
  explicit TOptionsUpdate(TFaultModuleOptions& options) : options_(options) {
    options_.BeginUpdate();
  }
  ~TOptionsUpdate() { options_.EndUpdate(); }
  TOptionsUpdate(const TOptionsUpdate&) = delete;
  TOptionsUpdate& operator=(const TOptionsUpdate&) = delete;

 private:
  TFaultModuleOptions& options_;
};

}  // namespace tessalo
