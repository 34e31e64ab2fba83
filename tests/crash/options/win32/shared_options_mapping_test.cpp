/*
 * Checks TSharedOptionsMapping, a store for encoded option blocks that separate handles reach
 * under one name. Store writes a block and Load returns the block held now. A store can grow the
 * mapping, but not while another handle keeps the old one open. The last test links two
 * TFaultModuleOptionsEx objects through mappings of one name, and a change ended with EndUpdate in
 * one reaches the other after Refresh.
 */
#include "crash/options/win32/shared_options_mapping.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crash/options/fault_module_options_ex.h"

namespace tessalo {
namespace {

// A name of its own per test, so that blocks left by one test do not feed the next.
std::string TestBlockName() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return SharedOptionsBlockNameOf(GetModuleHandleA(nullptr)) + "-" + test->name();
}

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    // The bytes follow the index, so a cut or shifted copy shows up in the comparison.
    bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  return bytes;
}

TEST(SharedOptionsMapping, NameOfTheRunningModule) {
  HMODULE module = GetModuleHandleA(nullptr);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%08lX%016llX", GetCurrentProcessId(),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(module)));
  EXPECT_EQ(SharedOptionsBlockNameOf(module), expected);
}

TEST(SharedOptionsMapping, AnotherHandleReadsWhatWasStored) {
  TSharedOptionsMapping writer(TestBlockName());
  TSharedOptionsMapping reader(TestBlockName());
  // Load gives an empty vector while nothing has been stored under the name.
  EXPECT_TRUE(reader.Load().empty()) << "no block before the first store";

  std::vector<uint8_t> block = EncodeSharedOptionsBlock(Pattern(3000));
  ASSERT_TRUE(writer.Store(block));
  EXPECT_EQ(reader.Load(), block);

  // A shorter block later: the reader stops at the new size.
  std::vector<uint8_t> shorter = EncodeSharedOptionsBlock(Pattern(10));
  ASSERT_TRUE(writer.Store(shorter));
  // The mapping was sized for the larger block, yet Load returns only the shorter one, so the size
  // in the block header decides how much is read.
  EXPECT_EQ(reader.Load(), shorter);
}

TEST(SharedOptionsMapping, GrowsForALargerBlock) {
  TSharedOptionsMapping store(TestBlockName());
  ASSERT_TRUE(store.Store(EncodeSharedOptionsBlock(Pattern(100))));
  // A 300 KiB block is far larger than the first one, so Store must replace the mapping with a
  // larger one.
  std::vector<uint8_t> large = EncodeSharedOptionsBlock(Pattern(300 * 1024));
  ASSERT_TRUE(store.Store(large));
  EXPECT_EQ(store.Load(), large);
}

TEST(SharedOptionsMapping, CannotGrowWhileAnotherModuleHoldsTheBlock) {
  TSharedOptionsMapping first(TestBlockName());
  ASSERT_TRUE(first.Store(EncodeSharedOptionsBlock(Pattern(100))));
  // The other module's handle keeps the small mapping alive under the same name.
  TSharedOptionsMapping second(TestBlockName());
  ASSERT_TRUE(second.Store(EncodeSharedOptionsBlock(Pattern(200))));

  // A 1 MiB block does not fit the mapping that second still holds, so Store reports false instead
  // of writing.
  EXPECT_FALSE(first.Store(EncodeSharedOptionsBlock(Pattern(1024 * 1024))));
  std::optional<std::span<const uint8_t>> kept =
      DecodeSharedOptionsBlock(std::span<const uint8_t>(second.Load()));
  EXPECT_TRUE(kept.has_value()) << "the block in place stays readable";
}

TEST(SharedOptionsMapping, OptionsChangedInOneModuleReachTheOther) {
  std::string name = TestBlockName();
  TFaultModuleOptionsEx running("Tessalo.exe", 0x140000000, true);
  running.SetSharedStore(std::make_unique<TSharedOptionsMapping>(name));
  running.BeginUpdate();
  running.MutableData().mailSubject = "set by the program";
  // EndUpdate publishes the changes made since BeginUpdate to the shared block.
  running.EndUpdate();

  // A library of the process sees the block under the same name and changes it.
  TFaultModuleOptionsEx library("Tessalo.exe", 0x140000000, true);
  library.SetSharedStore(std::make_unique<TSharedOptionsMapping>(name));
  // Refresh loads the shared block and replaces the local data, filters included.
  library.Refresh();
  EXPECT_EQ(library.Data().mailSubject, "set by the program");
  library.BeginUpdate();
  library.MutableData().mailSubject = "set by the library";
  library.Filters().Add({true, "EInOutError", "", fsAll, fdDetailed, fhReporter, faNone});
  library.EndUpdate();

  running.Refresh();
  EXPECT_EQ(running.Data().mailSubject, "set by the library");
  EXPECT_EQ(running.Filters().Count(), 1);
  // Besides the two changed values, the whole data must match between the two modules.
  EXPECT_TRUE(running.Data() == library.Data());
}

}  // namespace
}  // namespace tessalo
