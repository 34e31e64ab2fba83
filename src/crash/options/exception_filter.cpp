/*
 * Matches an exception, named by its class chain, against a list of filters and turns the first
 * match into a decision. FindMatch walks the filters in order and asks FilterMatches about each
 * one that is on. Decide copies that filter's handler, dialog and action choices and expands
 * environment references in its message. Class names compare ignoring ASCII case after trimming
 * the filter's text, except for exceptions carrying the ActiveX class, whose carried names are
 * compared exactly.
 */
#include "crash/options/exception_filter.h"

#include <algorithm>
#include <string_view>

namespace tessalo {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

// Blanks and control characters at both ends, as people type class names into a tool.
std::string_view Trimmed(std::string_view text) {
  // The cast to unsigned char keeps bytes of 128 and above from counting as blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Scope bytes other than 1 and 2, which a read stream may hold, act like fsAll.
bool InScope(TFilterScope scope, bool handled) {
  if (scope == fsHandledOnly) {
    return handled;
  }
  if (scope == fsUnhandledOnly) {
    return !handled;
  }
  return true;
}

}  // namespace

// An exception whose chain holds TActiveXException matches only by its carried names, exactly
// against the untrimmed class text, and the filter's scope is not consulted. Otherwise the trimmed
// text is compared, ignoring case, with every name in the chain, so a filter on "Exception" also
// catches {"EInOutError", "Exception"}.
bool FilterMatches(const TFaultExceptionFilter& filter, const TExceptionIdentity& exception) {
  if (Contains(exception.classChain, kActiveXExceptionClass)) {
    return Contains(exception.carriedClassNames, filter.classNameText);
  }
  if (!InScope(filter.scope, exception.handled)) {
    return false;
  }
  std::string_view wanted = Trimmed(filter.classNameText);
  return std::any_of(exception.classChain.begin(), exception.classChain.end(),
                     [&](const std::string& name) { return EqualsIgnoringCase(name, wanted); });
}

const TFaultExceptionFilter* TFaultExceptionsFilters::FindMatch(
    const TExceptionIdentity& exception) const {
  for (const TFaultExceptionFilter& filter : items_) {
    if (filter.filterOn && FilterMatches(filter, exception)) {
      return &filter;
    }
  }
  return nullptr;
}

// The message goes through ExpandEnvironmentReferences only when it is non-empty, so an empty one
// leaves customMessage unset.
std::optional<TFilterDecision> TFaultExceptionsFilters::Decide(
    const TExceptionIdentity& exception, const TEnvironmentSource& environment) const {
  const TFaultExceptionFilter* filter = FindMatch(exception);
  if (filter == nullptr) {
    return std::nullopt;
  }
  TFilterDecision decision;
  decision.handler = filter->handlerChoice;
  decision.dialog = filter->dialogChoice;
  decision.action = filter->actionChoice;
  if (!filter->messageText.empty()) {
    decision.customMessage = ExpandEnvironmentReferences(filter->messageText, environment);
  }
  return decision;
}

}  // namespace tessalo
