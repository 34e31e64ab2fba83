#include "crash/intercept/win32/fault_events.h"

#include <gtest/gtest.h>

#include <string>

namespace tessalo {
namespace {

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
    calls += std::string("procedure") + (handle ? "+" : "-");
  };
  const TFaultExceptionRecord record{};
  bool handle = true;
  FireExceptionNotify(nullptr, record, false, handle);
  EXPECT_EQ(calls, "second+ first- procedure-");
  EXPECT_FALSE(handle);

  // A handled exception has its own event; these receivers do not listen to it.
  calls.clear();
  handle = true;
  FireExceptionNotify(nullptr, record, true, handle);
  EXPECT_EQ(calls, "");
  EXPECT_TRUE(handle);

  UnregisterFaultlogReceiver(&second);
  calls.clear();
  bool execute = true;
  FireActionNotify(nullptr, record, acBeforeExit, execute);
  EXPECT_EQ(calls, "first8 ");
  UnregisterFaultlogReceiver(&first);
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

}  // namespace
}  // namespace tessalo
