#pragma once
// Exception filters: per exception class, which handler, dialog and action apply and
// which message replaces the exception's own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crash/options/environment_references.h"
#include "crash/options/option_flags.h"

namespace tessalo {

enum TFilterScope : uint8_t { fsAll = 0, fsHandledOnly = 1, fsUnhandledOnly = 2 };

enum TFilterDialog : uint8_t {
  fdNone = 0,
  fdDefaultStyle = 1,  // the options' DialogStyle
  fdMessageBox = 2,
  fdClassic = 3,
  fdDetailed = 4
};

enum TFilterHandler : uint8_t { fhNone = 0, fhStandard = 1, fhReporter = 2 };

// Fields in stream order. Enum fields may hold any stored byte.
struct TFaultExceptionFilter {
  bool filterOn = false;
  std::string classNameText;
  std::string messageText;
  TFilterScope scope = fsAll;
  TFilterDialog dialogChoice = fdNone;
  TFilterHandler handlerChoice = fhNone;
  TFaultAction actionChoice = faNone;

  bool operator==(const TFaultExceptionFilter&) const = default;
};

// What the reporter knows about one exception. Our C++ exceptions have no class tree
// to inspect at run time, so the raiser names it: the class first, then its ancestors
// ({"EInOutError", "Exception"}).
struct TExceptionIdentity {
  std::vector<std::string> classChain;
  // The class names that an exception from a COM server carries (the chain then holds
  // "TActiveXException"); filters match them by exact case.
  std::vector<std::string> carriedClassNames;
  bool handled = false;
};

inline constexpr char kActiveXExceptionClass[] = "TActiveXException";

// The outcome of the first filter that is on and matches.
struct TFilterDecision {
  TFilterHandler handler = fhNone;
  TFilterDialog dialog = fdNone;
  TFaultAction action = faNone;
  // The filter's message with environment references expanded; none when it is empty.
  std::optional<std::string> customMessage;
};

class TFaultExceptionsFilters {
 public:
  void Add(TFaultExceptionFilter filter) { items_.push_back(std::move(filter)); }
  int Count() const { return static_cast<int>(items_.size()); }
  // index must lie in 0 .. Count() - 1.
  const TFaultExceptionFilter& Item(int index) const { return items_.at(index); }
  TFaultExceptionFilter& Item(int index) { return items_.at(index); }
  void Clear() { items_.clear(); }

  // The first filter, in list order, that is on and matches; none when no filter does.
  const TFaultExceptionFilter* FindMatch(const TExceptionIdentity& exception) const;

  std::optional<TFilterDecision> Decide(const TExceptionIdentity& exception,
                                        const TEnvironmentSource& environment) const;

  bool operator==(const TFaultExceptionsFilters&) const = default;

 private:
  std::vector<TFaultExceptionFilter> items_;
};

bool FilterMatches(const TFaultExceptionFilter& filter, const TExceptionIdentity& exception);

}  // namespace tessalo
