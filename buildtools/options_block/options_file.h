#pragma once
// The options file: the crash reporter's options of a program as "Name = value" lines,
// read into the record that the options stream is written from. The format is
// described at the top of resources/crash/reporter_options.txt.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "crash/options/options_data.h"

namespace tessalo::options_block {

// Values for env(NAME): the build environment, or a table in tests.
using TVariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

struct TOptionsFileError {
  int line = 0;
  std::string message;
};

// Options the file does not name keep their defaults. Nothing, with the error, when a
// line is not understood. Messages never repeat a value: the file may hold passwords.
std::optional<TFaultOptionsData> ParseOptionsFile(std::string_view text,
                                                  const TVariableLookup& environment,
                                                  TOptionsFileError& error);

}  // namespace tessalo::options_block
