/*
 * Tests how fault events reach registered TFaultlogReceiver objects, the callbacks in
 * FaultlogProcedures() and exported C functions. Receivers are called newest first and the
 * procedure last. All of them get the same flag by reference, so a receiver that clears it is seen
 * by those that come after. List events first reach the exports of the module passed in, here a
 * separately loaded event module, and then the receivers and procedures. This module's own exports
 * turn a lent text list into receiver lists and back, and its password exports cut answers to the
 * buffer size.
 */
#include "crash/intercept/win32/fault_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessalo {
namespace {

// Appends its name and the flag as it saw it ('+' set, '-' clear); a receiver built with clear
// then turns the flag off.
class TRecordingReceiver : public TFaultlogReceiver {
 public:
  TRecordingReceiver(std::string name, std::string& calls, bool clear)
      : name_(std::move(name)), calls_(calls), clear_(clear) {}
  void ExceptionNotify(const TFaultExceptionRecord&, bool& handle) override {
    calls_ += name_ + (handle ? "+" : "-") + " ";
    if (clear_) {
      handle = false;
    }
  }
  void ExceptionActionNotify(const TFaultExceptionRecord&, int action, bool&) override {
    calls_ += name_ + std::to_string(action) + " ";
  }

 private:
  std::string name_;
  std::string& calls_;
  bool clear_;
};

TEST(FaultEvents, ReceiversNewestFirstThenTheProcedureEachSeeingTheFlagSoFar) {
  std::string calls;
  TRecordingReceiver first("first", calls, false);
  TRecordingReceiver second("second", calls, true);
  RegisterFaultlogReceiver(&first);
  RegisterFaultlogReceiver(&second);
  FaultlogProcedures().exceptionNotify = [&](const TFaultExceptionRecord&, bool& handle) {
    // The procedure's entry has no trailing space, which marks it as the last one called.
    calls += std::string("procedure") + (handle ? "+" : "-");
  };
  const TFaultExceptionRecord record{};
  bool handle = true;
  // No module and not handled. second is registered last, so it runs first and sees '+' before
  // clearing; first and the procedure then see '-'.
  FireExceptionNotify(nullptr, record, false, handle);
  EXPECT_EQ(calls, "second+ first- procedure-");
  EXPECT_FALSE(handle);

  // A handled exception has its own event; these receivers do not listen to it.
  calls.clear();
  handle = true;
  // With handled true a separate event fires that these receivers do not override, so nothing is
  // recorded and the flag stays set.
  FireExceptionNotify(nullptr, record, true, handle);
  EXPECT_EQ(calls, "");
  EXPECT_TRUE(handle);

  UnregisterFaultlogReceiver(&second);
  calls.clear();
  bool execute = true;
  FireActionNotify(nullptr, record, acBeforeExit, execute);
  // acBeforeExit is recorded as action 8; only first remains registered.
  EXPECT_EQ(calls, "first8 ");
  UnregisterFaultlogReceiver(&first);
  // Resets the procedures so later tests start without them.
  FaultlogProcedures() = {};
}

TEST(FaultEvents, TheExportsOfThisModuleDeliverToItsReceivers) {
  std::string calls;
  TRecordingReceiver receiver("exported", calls, true);
  RegisterFaultlogReceiver(&receiver);
  using TExport = void(__cdecl*)(const TFaultExceptionRecord*, BOOL*);
  const auto exported = reinterpret_cast<TExport>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA(nullptr), "Faultlog_ExceptionNotifyEvent")));
  ASSERT_NE(exported, nullptr);
  const TFaultExceptionRecord record{};
  BOOL handle = TRUE;
  exported(&record, &handle);
  EXPECT_EQ(calls, "exported+ ");
  EXPECT_EQ(handle, FALSE);
  UnregisterFaultlogReceiver(&receiver);
}

// A receiver that adds its own entry to every list and answers password requests.
class TListReceiver : public TFaultlogReceiver {
 public:
  void CustomDataRequest(const TFaultExceptionRecord&, TNameValues& data) override {
    // The value is the list size at call time, which shows the order: Receiver=2 means two entries
    // were already there.
    data.emplace_back("Receiver", std::to_string(data.size()));
  }
  void AttachedFilesRequest(const TFaultExceptionRecord&,
                            std::vector<std::string>& files) override {
    files.push_back("receiver.txt");
  }
  void CustomWebFieldsRequest(const TFaultExceptionRecord&, TNameValues& fields) override {
    fields.emplace_back("Receiver", std::to_string(fields.size()));
  }
  void PasswordRequest(const TFaultExceptionRecord* record, std::string& password) override {
    // With an empty answer the password passed in is extended with a tag saying whether a record
    // came; otherwise the answer replaces it.
    password = answer.empty() ? password + (record != nullptr ? "+record" : "+none") : answer;
  }
  std::string answer;
};

// Registers for the scope of a test; the destructor also clears every procedure.
class TRegistered {
 public:
  explicit TRegistered(TFaultlogReceiver& receiver) : receiver_(receiver) {
    RegisterFaultlogReceiver(&receiver_);
  }
  ~TRegistered() {
    UnregisterFaultlogReceiver(&receiver_);
    FaultlogProcedures() = {};
  }

 private:
  TFaultlogReceiver& receiver_;
};

TEST(FaultEvents, ListEventsReachTheExportsOfTheExceptionsModuleBeforeThisModulesReceivers) {
  HMODULE eventModule = LoadLibraryA(TESSALO_EVENT_MODULE);
  ASSERT_NE(eventModule, nullptr) << GetLastError();
  TListReceiver receiver;
  TRegistered registered(receiver);
  FaultlogProcedures().customDataRequest = [](const TFaultExceptionRecord&, TNameValues& data) {
    data.emplace_back("Procedure", std::to_string(data.size()));
  };
  FaultlogProcedures().attachedFilesRequest = [](const TFaultExceptionRecord&,
                                                 std::vector<std::string>& files) {
    files.push_back("procedure.txt");
  };
  TFaultExceptionRecord record{};
  record.reportText = "the report";

  struct Case {
    const char* what;
    HMODULE module;
    TNameValues data;
    std::vector<std::string> files;
    TNameValues fields;
  };
  // The event module adds its Module line after Given, so the receiver sees 2 entries and the
  // procedure 3. It puts its own file first, drops private.txt and replaces the web fields.
  // kernel32.dll has none of the exports, and nullptr stands for this module, so in those cases
  // the lists reach the receivers and procedures unchanged.
  const Case cases[] = {
      {"the module answers first",
       eventModule,
       {{"Given", "x"}, {"Module", "the report"}, {"Receiver", "2"}, {"Procedure", "3"}},
       {"C:\\module\\state.txt", "report.flog", "Screenshot.png", "receiver.txt", "procedure.txt"},
       {{"Component", "event module"}, {"Receiver", "1"}}},
      {"a module without the exports",
       GetModuleHandleA("kernel32.dll"),
       {{"Given", "x"}, {"Receiver", "1"}, {"Procedure", "2"}},
       {"report.flog", "private.txt", "Screenshot.png", "receiver.txt", "procedure.txt"},
       {{"Old", "1"}, {"Receiver", "1"}}},
      {"the exception is this module's",
       nullptr,
       {{"Given", "x"}, {"Receiver", "1"}, {"Procedure", "2"}},
       {"report.flog", "private.txt", "Screenshot.png", "receiver.txt", "procedure.txt"},
       {{"Old", "1"}, {"Receiver", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNameValues data = {{"Given", "x"}};
    FireCustomDataRequest(c.module, record, data);
    EXPECT_EQ(data, c.data);
    std::vector<std::string> files = {"report.flog", "private.txt", "Screenshot.png"};
    FireAttachedFilesRequest(c.module, record, files);
    EXPECT_EQ(files, c.files);
    TNameValues fields = {{"Old", "1"}};
    FireCustomWebFieldsRequest(c.module, record, fields);
    EXPECT_EQ(fields, c.fields);
  }
  FreeLibrary(eventModule);
}

// The list as another module lends it to this program's exports.
struct TLentLines {
  // list.owner points at this object; Text and SetText cast it back to reach text, so the list is
  // used in place.
  TFaultlogTextList list{this, &Text, &SetText};
  std::string text;

  static const char* __cdecl Text(TFaultlogTextList* list) {
    return static_cast<TLentLines*>(list->owner)->text.c_str();
  }
  static void __cdecl SetText(TFaultlogTextList* list, const char* text) {
    static_cast<TLentLines*>(list->owner)->text = text;
  }
};

template <typename Routine>
Routine OwnExport(const char* name) {
  // The detour through void* converts the FARPROC result to the requested function pointer type.
  return reinterpret_cast<Routine>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), name)));
}

TEST(FaultEvents, ListExportsOfThisModuleDeliverTheLentListToItsReceivers) {
  TListReceiver receiver;
  TRegistered registered(receiver);
  using TListExport = void(__cdecl*)(const TFaultExceptionRecord*, TFaultlogTextList*);
  struct Case {
    const char* name;
    std::string given;
    std::string expected;
  };
  // A bare \n is accepted as a line break and B keeps its second '='; two entries come in, so the
  // receiver adds Receiver=2, and every line comes back ending in \r\n. An empty list gives
  // Receiver=0.
  const Case cases[] = {
      {"Faultlog_CustomDataRequestEventEx", "A=1\nB=2=3", "A=1\r\nB=2=3\r\nReceiver=2\r\n"},
      {"Faultlog_AttachedFilesRequestEvent", "one.txt\r\ntwo.txt\r\n",
       "one.txt\r\ntwo.txt\r\nreceiver.txt\r\n"},
      {"Faultlog_CustomWebFieldsRequestEvent", "", "Receiver=0\r\n"},
  };
  const TFaultExceptionRecord record{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto exported = OwnExport<TListExport>(c.name);
    ASSERT_NE(exported, nullptr);
    TLentLines lent;
    lent.text = c.given;
    exported(&record, &lent.list);
    EXPECT_EQ(lent.text, c.expected);
  }
}

TEST(FaultEvents, PasswordExportsNeverWritePastTheBuffer) {
  TListReceiver receiver;
  TRegistered registered(receiver);
  using TPasswordExport = void(__cdecl*)(char*);
  using TPasswordExportEx = void(__cdecl*)(const TFaultExceptionRecord*, char*);
  const auto plain = OwnExport<TPasswordExport>("Faultlog_PasswordRequestEvent");
  const auto ex = OwnExport<TPasswordExportEx>("Faultlog_PasswordRequestEventEx");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(ex, nullptr);
  const TFaultExceptionRecord record{};
  struct Case {
    const char* what;
    bool withRecord;
    std::string answer;  // empty: the receiver extends the password tried
    std::string expected;
  };
  const Case cases[] = {
      {"plain form", false, "", "tried+none"},
      {"the second form gets the record", true, "", "tried+record"},
      {"a long answer is cut to 255 characters", false, std::string(300, 'p'),
       std::string(255, 'p')},
      {"also in the second form", true, std::string(256, 'q'), std::string(255, 'q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receiver.answer = c.answer;
    struct {
      char password[kPasswordBufferSize];
      // Placed right after the password array and filled with 'G', so any write past
      // kPasswordBufferSize changes it.
      char guard[16];
    } buffer;
    std::memset(&buffer, 'G', sizeof buffer);
    std::strcpy(buffer.password, "tried");
    if (c.withRecord) {
      ex(&record, buffer.password);
    } else {
      plain(buffer.password);
    }
    EXPECT_EQ(std::string(buffer.password), c.expected);
    // Answers of 300 and 256 characters are both cut to 255, and the guard bytes must stay
    // untouched in both forms.
    EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(16, 'G'));
  }
}

}  // namespace
}  // namespace tessalo
