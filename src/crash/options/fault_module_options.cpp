/*
 * Implements the per-module options object: reading and writing the stored options as a stream or
 * a file, resetting them, and bracketing changes with an update counter. Every method that
 * replaces the stored data goes through SetData, which opens its own update and routes freezeWatch
 * through the virtual setter, so a derived class sees that change. Changed runs once, when the
 * count returns to zero, so nested updates inside ReadFromStream or ResetDefaults notify only at
 * the outermost end.
 */
#include "crash/options/fault_module_options.h"

#include <fstream>
#include <iterator>

namespace tessalo {

void TFaultModuleOptions::SetReporterOn(bool on) {
  reporterOn_ = on;
}

void TFaultModuleOptions::SetFreezeWatch(bool on) {
  data_.freezeWatch = on;
}

// Copies only the stored data; this object's reporter switch, steps text, module name and handle
// stay as they are.
void TFaultModuleOptions::Assign(const TFaultModuleOptions* source) {
  if (source == nullptr) {
    throw EFaultOptionsError("Impossible to assign nil as TFaultModuleOptions.");
  }
  SetData(source->data_);
}

// The outer update makes the data reset, the cleared steps and the reporter switch end in a single
// Changed.
void TFaultModuleOptions::ResetDefaults() {
  TOptionsUpdate update(*this);
  SetData(TFaultOptionsData{});
  stepsText_.clear();
  SetReporterOn(true);
}

std::vector<uint8_t> TFaultModuleOptions::WriteToStream() const {
  return WriteOptionsStream(data_);
}

bool TFaultModuleOptions::WriteToFile(const std::filesystem::path& path) const {
  std::vector<uint8_t> stream = WriteToStream();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(stream.data()),
             static_cast<std::streamsize>(stream.size()));
  file.close();
  // The check comes after close, so a failed open, write or flush each give false.
  return !file.fail();
}

// A failed read still ends this update and so still sends Changed, with the data unchanged.
bool TFaultModuleOptions::ReadFromStream(std::span<const uint8_t> stream, uint16_t version) {
  TOptionsUpdate update(*this);
  std::optional<TFaultOptionsData> read = ReadOptionsStream(stream, version);
  if (!read) {
    return false;
  }
  SetData(*read);
  return true;
}

bool TFaultModuleOptions::ReadFromFile(const std::filesystem::path& path, uint16_t version) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  std::vector<uint8_t> stream((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
  if (file.bad()) {
    return false;
  }
  return ReadFromStream(stream, version);
}

void TFaultModuleOptions::EndUpdate() {
  if (updateCount_ == 0) {
    return;
  }
  // Changed runs only when the count falls from 1 to 0.
  if (--updateCount_ == 0) {
    Changed();
  }
}

void TFaultModuleOptions::SetData(const TFaultOptionsData& data) {
  TOptionsUpdate update(*this);
  data_ = data;
  // The setter decides whether a watchdog runs.
  SetFreezeWatch(data.freezeWatch);
}

const std::string& TFaultModuleOptions::Text(int index) const {
  // Out-of-range reads return a reference to this static empty string, so the reference stays
  // valid after the call.
  static const std::string kNoText;
  if (index < 0 || static_cast<size_t>(index) >= data_.texts.size()) {
    return kNoText;
  }
  return data_.texts[index];
}

void TFaultModuleOptions::SetText(int index, std::string text) {
  if (index < 0 || static_cast<size_t>(index) >= data_.texts.size()) {
    return;
  }
  data_.texts[index] = std::move(text);
}

std::optional<TFilterDecision> TFaultModuleOptions::FilterDecision(
    const TExceptionIdentity& exception, const TEnvironmentSource& environment) const {
  if (!data_.useFilters) {
    return std::nullopt;
  }
  return data_.filters.Decide(exception, environment);
}

}  // namespace tessalo
