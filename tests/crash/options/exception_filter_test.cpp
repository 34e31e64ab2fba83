/*
 * Tests how TFaultExceptionsFilters picks a filter for an exception described by
 * TExceptionIdentity: its class chain from the class itself up to the root, any carried names, and
 * whether it was handled. FindMatch walks the list in order and returns the first filter that is
 * on and matches. Decide turns that filter into a TFilterDecision with its custom message
 * expanded. The last test covers the list's own operations.
 */
#include "crash/options/exception_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessalo {
namespace {

// Each class chain lists the class first and its ancestors after it, ending at Exception.
const std::vector<std::string> kAccessViolation = {"EAccessViolation", "EExternal", "Exception"};
const std::vector<std::string> kInOutError = {"EInOutError", "Exception"};
const std::vector<std::string> kComError = {"TActiveXException", "EOleSysError", "Exception"};

// Builds a filter that varies only in class, scope and on-state. Its message is empty and its
// dialog, handler and action choices are fixed.
TFaultExceptionFilter Filter(const char* className, TFilterScope scope = fsAll, bool on = true) {
  return {on, className, "", scope, fdDetailed, fhReporter, faNone};
}

struct Case {
  const char* what;
  std::vector<TFaultExceptionFilter> filters;
  std::vector<std::string> classChain;
  std::vector<std::string> carried;
  bool handled;
  int expectedFilter;  // -1: none matches
};

TEST(ExceptionFilters, FirstFilterThatIsOnAndMatchesDecides) {
  // Names in the class chain match regardless of case or surrounding blanks, and a filter for any
  // class in the chain applies. Carried names must match exactly. Once an exception has carried
  // names, neither its chain nor the scope is consulted.
  const Case cases[] = {
      {"the class itself", {Filter("EInOutError")}, kInOutError, {}, false, 0},
      {"a base class applies to descendants", {Filter("Exception")}, kInOutError, {}, false, 0},
      {"an unrelated class", {Filter("EInOutError")}, kAccessViolation, {}, false, -1},
      {"a descendant does not apply to its base",
       {Filter("EInOutError")},
       {"Exception"},
       {},
       false,
       -1},
      {"lower case with blanks around",
       {Filter("  eaccessviolation\t ")},
       kAccessViolation,
       {},
       false,
       0},
      {"scope 2 skips a handled exception",
       {Filter("Exception", fsUnhandledOnly)},
       kInOutError,
       {},
       true,
       -1},
      {"scope 2 takes an unhandled exception",
       {Filter("Exception", fsUnhandledOnly)},
       kInOutError,
       {},
       false,
       0},
      {"scope 1 takes a handled exception",
       {Filter("Exception", fsHandledOnly)},
       kInOutError,
       {},
       true,
       0},
      {"scope 1 skips an unhandled exception",
       {Filter("Exception", fsHandledOnly)},
       kInOutError,
       {},
       false,
       -1},
      {"a filter that is off is passed over",
       {Filter("EInOutError", fsAll, false), Filter("Exception")},
       kInOutError,
       {},
       false,
       1},
      {"list order, not the closest class, decides",
       {Filter("Exception"), Filter("EInOutError")},
       kInOutError,
       {},
       false,
       0},
      {"the scope of an earlier filter lets a later one decide",
       {Filter("EInOutError", fsHandledOnly), Filter("EInOutError", fsUnhandledOnly)},
       kInOutError,
       {},
       false,
       1},
      {"a COM exception matches a carried name",
       {Filter("EOleSysError")},
       kComError,
       {"EOleSysError", "EOleError"},
       false,
       0},
      {"carried names compare by case",
       {Filter("eolesyserror")},
       kComError,
       {"EOleSysError"},
       false,
       -1},
      {"carried names are not trimmed",
       {Filter(" EOleSysError")},
       kComError,
       {"EOleSysError"},
       false,
       -1},
      {"a COM exception ignores its class chain",
       {Filter("Exception")},
       kComError,
       {"EOleSysError"},
       false,
       -1},
      {"a COM exception ignores the scope",
       {Filter("EOleError", fsHandledOnly)},
       kComError,
       {"EOleError"},
       false,
       0},
      {"no filters", {}, kInOutError, {}, false, -1},
  };
  for (const Case& c : cases) {
    TFaultExceptionsFilters filters;
    for (const TFaultExceptionFilter& filter : c.filters) {
      filters.Add(filter);
    }
    TExceptionIdentity exception{c.classChain, c.carried, c.handled};
    const TFaultExceptionFilter* match = filters.FindMatch(exception);
    if (c.expectedFilter < 0) {
      EXPECT_EQ(match, nullptr) << c.what;
    } else {
      // Compared by address, so FindMatch must return a pointer into the list's own storage, the
      // same item that Item returns.
      EXPECT_EQ(match, &filters.Item(c.expectedFilter)) << c.what;
    }
  }
}

TEST(ExceptionFilters, DecisionCarriesTheChoicesAndTheExpandedMessage) {
  TEnvironmentSource environment;
  environment.variable = [](const std::string& name) -> std::optional<std::string> {
    if (name == "_ExceptMsg") {
      return "Disk full";
    }
    return std::nullopt;
  };
  TFaultExceptionsFilters filters;
  // Filter fields in order: on, class name, message, scope, dialog, handler, action.
  filters.Add({true, "EInOutError", "Storage trouble: %_ExceptMsg%", fsAll, fdMessageBox,
               fhStandard, faTerminate});
  filters.Add({true, "Exception", "", fsAll, fdNone, fhNone, faRestart});

  std::optional<TFilterDecision> io = filters.Decide({kInOutError, {}, false}, environment);
  ASSERT_TRUE(io.has_value());
  EXPECT_EQ(io->handler, fhStandard);
  EXPECT_EQ(io->dialog, fdMessageBox);
  EXPECT_EQ(io->action, faTerminate);
  // The message's %_ExceptMsg% is expanded through the given environment, giving "Disk full" here.
  EXPECT_EQ(io->customMessage, "Storage trouble: Disk full");

  std::optional<TFilterDecision> other = filters.Decide({kAccessViolation, {}, false}, environment);
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->handler, fhNone);
  EXPECT_EQ(other->action, faRestart);
  // An empty filter message yields no customMessage rather than an empty one.
  EXPECT_FALSE(other->customMessage.has_value());

  // EAbort's chain names no filtered class, so Decide returns no decision at all.
  EXPECT_FALSE(filters.Decide({{"EAbort"}, {}, false}, environment).has_value());
}

TEST(ExceptionFilters, ListOperations) {
  TFaultExceptionsFilters filters;
  filters.Add(Filter("A"));
  filters.Add(Filter("B"));
  ASSERT_EQ(filters.Count(), 2);
  EXPECT_EQ(filters.Item(1).classNameText, "B");
  // Item returns a reference, so switching a filter off here changes what FindMatch sees.
  filters.Item(1).filterOn = false;
  EXPECT_EQ(filters.FindMatch({{"B"}, {}, false}), nullptr);
  // Indexes from Count() on throw std::out_of_range.
  EXPECT_THROW(filters.Item(2), std::out_of_range);
  filters.Clear();
  EXPECT_EQ(filters.Count(), 0);
}

}  // namespace
}  // namespace tessalo
