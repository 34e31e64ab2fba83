/*
 * Tests TFaultModuleOptionsEx, which adds a shared store and a watchdog switch to the module
 * options. Several MemoryStore objects over one SharedMemory let two options objects see the same
 * block, and they count each Store call. Only an object built as the running module publishes on
 * the outermost EndUpdate or on SetData, and reads back on Refresh. The watchdog control is called
 * whenever the combined state of reporter-on and FreezeWatch changes.
 */
#include "crash/options/fault_module_options_ex.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "options_fixtures.h"

namespace tessalo {
namespace {

// One process's shared block, seen through several stores.
struct SharedMemory {
  std::vector<uint8_t> block;
  // Counts Store calls, so the tests can check when and how often publishing happens.
  int stores = 0;
};

class MemoryStore : public TSharedOptionsStore {
 public:
  explicit MemoryStore(std::shared_ptr<SharedMemory> memory) : memory_(std::move(memory)) {}
  bool Store(std::span<const uint8_t> block) override {
    memory_->block.assign(block.begin(), block.end());
    ++memory_->stores;
    return true;
  }
  std::vector<uint8_t> Load() override { return memory_->block; }

 private:
  std::shared_ptr<SharedMemory> memory_;
};

std::unique_ptr<TFaultModuleOptionsEx> RunningModuleOptions(
    const std::shared_ptr<SharedMemory>& memory) {
  // The boolean marks the running module, the only kind that publishes and refreshes.
  auto options = std::make_unique<TFaultModuleOptionsEx>("App.exe", 0x140000000, true);
  options->SetSharedStore(std::make_unique<MemoryStore>(memory));
  return options;
}

TEST(FaultModuleOptionsEx, TheEndOfAnUpdatePublishesTheOptions) {
  auto memory = std::make_shared<SharedMemory>();
  auto options = RunningModuleOptions(memory);

  options->BeginUpdate();
  options->MutableData().mailSubject = "first";
  options->BeginUpdate();
  options->MutableData().keepReports = 5;
  options->EndUpdate();
  // Closing the inner update publishes nothing. Only the outermost EndUpdate stores, and it stores
  // once for both changes.
  EXPECT_EQ(memory->stores, 0);
  options->EndUpdate();
  ASSERT_EQ(memory->stores, 1);

  // The block wraps an options stream, which is unwrapped first and then parsed at the current
  // version.
  std::optional<std::span<const uint8_t>> stream = DecodeSharedOptionsBlock(memory->block);
  ASSERT_TRUE(stream.has_value());
  std::optional<TFaultOptionsData> published = ReadOptionsStream(*stream, kOptionsVersion);
  ASSERT_TRUE(published.has_value());
  EXPECT_EQ(published->mailSubject, "first");
  EXPECT_EQ(published->keepReports, 5);
}

TEST(FaultModuleOptionsEx, RefreshTakesUpChangesMadeElsewhere) {
  auto memory = std::make_shared<SharedMemory>();
  auto options = RunningModuleOptions(memory);
  // Another module of the process changes the running module's options.
  auto elsewhere = RunningModuleOptions(memory);
  elsewhere->SetData(SampleOptions());
  int storesBefore = memory->stores;

  // Refresh decodes the block that the other options object published and takes its data as its
  // own.
  options->Refresh();

  EXPECT_TRUE(options->Data() == SampleOptions());
  EXPECT_EQ(memory->stores, storesBefore) << "what was read back is not written again";
}

TEST(FaultModuleOptionsEx, RefreshKeepsTheOptionsWithoutAUsableBlock) {
  auto memory = std::make_shared<SharedMemory>();
  auto options = RunningModuleOptions(memory);
  options->SetData(SampleOptions());

  std::vector<uint8_t> unmarked = EncodeSharedOptionsBlock(WriteOptionsStream(TFaultOptionsData{}));
  unmarked[4] = 0;
  std::vector<uint8_t> damagedStream = EncodeSharedOptionsBlock(std::vector<uint8_t>(40, 0xFF));
  // An empty block, a block with its fifth byte cleared, and a wrapper around 40 0xFF bytes each
  // fail to yield options. In every case Refresh keeps the current data.
  for (const std::vector<uint8_t>& block : {std::vector<uint8_t>{}, unmarked, damagedStream}) {
    memory->block = block;
    options->Refresh();
    EXPECT_TRUE(options->Data() == SampleOptions());
  }
}

TEST(FaultModuleOptionsEx, OtherModulesNeitherPublishNorRefresh) {
  auto memory = std::make_shared<SharedMemory>();
  TFaultModuleOptionsEx other("Plugin.dll", 0x7FF800000000, false);
  other.SetSharedStore(std::make_unique<MemoryStore>(memory));
  other.SetData(SampleOptions());
  EXPECT_EQ(memory->stores, 0);

  // Even a valid block is ignored by a module that is not the running one.
  memory->block = EncodeSharedOptionsBlock(WriteOptionsStream(TFaultOptionsData{}));
  other.Refresh();
  EXPECT_TRUE(other.Data() == SampleOptions());
}

TEST(FaultModuleOptionsEx, WatchdogRunsWhileReporterOnAndFreezeWatchHold) {
  TFaultModuleOptionsEx options("App.exe", 0x140000000, true);
  std::vector<bool> calls;
  options.SetWatchdogControl([&](bool run) { calls.push_back(run); });
  EXPECT_TRUE(calls.empty()) << "FreezeWatch is off by default";

  options.SetFreezeWatch(true);
  options.SetFreezeWatch(true);
  options.SetReporterOn(false);
  options.SetReporterOn(true);
  options.SetFreezeWatch(false);
  // Trace: FreezeWatch on starts the watchdog (true), and the repeat changes nothing. Reporter off
  // stops it (false), reporter on starts it again (true), and FreezeWatch off stops it (false).
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));

  calls.clear();
  TFaultOptionsData watched;
  watched.freezeWatch = true;
  // Reading a stream with freezeWatch set starts the watchdog, and ending an update that clears it
  // stops it.
  ASSERT_TRUE(options.ReadFromStream(WriteOptionsStream(watched), kOptionsVersion));
  options.BeginUpdate();
  options.MutableData().freezeWatch = false;
  options.EndUpdate();
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST(FaultModuleOptionsEx, OtherModulesLeaveTheWatchdogAlone) {
  TFaultModuleOptionsEx options("Plugin.dll", 0x7FF800000000, false);
  bool called = false;
  options.SetWatchdogControl([&](bool) { called = true; });
  // This is not the running module, so the control is never called.
  options.SetFreezeWatch(true);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tessalo
