/*
 * Tests THookedMethodsList, which replaces entries in a class's vtable and puts them back, using a
 * TProbe whose calls cannot be devirtualised. The fixture reads the vtable pointer from the first
 * word of the object, and Slot reads one entry, so each test can compare the table before and
 * after. The tests cover hooking and unhooking one slot, hooking twice, restoring on destruction,
 * and a table outside any loaded module, which is left unwritten.
 */
#include <gtest/gtest.h>

#include <memory>

#include "crash/hooking/win32/hooked_methods_list.h"
#include "probe_class.h"

namespace tessalo::hooking {
namespace {

// Plain functions that take the object as their first argument; on x64 this is passed where a
// method receives this.
int HookedFirst(const TProbe*) {
  return 10;
}
int HookedSecond(const TProbe*) {
  return 20;
}

void* MethodAddress(int (*method)(const TProbe*)) {
  return reinterpret_cast<void*>(method);
}

class VirtualMethodTest : public testing::Test {
 protected:
  std::unique_ptr<TProbe> probe_{MakeProbe()};
  const void* vtable_ = *reinterpret_cast<void* const*>(probe_.get());
  void* Slot(size_t index) const { return static_cast<void* const*>(vtable_)[index]; }
};

TEST_F(VirtualMethodTest, SlotsRedirectAndComeBack) {
  THookedMethodsList list;
  void* original = Slot(0);
  EXPECT_EQ(list.Hook(vtable_, 0, MethodAddress(HookedFirst)), original);
  EXPECT_EQ(CallFirst(*probe_), 10);
  EXPECT_EQ(CallSecond(*probe_), 2);
  EXPECT_TRUE(list.Unhook(vtable_, 0));
  EXPECT_EQ(Slot(0), original);
  EXPECT_EQ(CallFirst(*probe_), 1);
  // A second Unhook of the same slot finds nothing recorded and returns false.
  EXPECT_FALSE(list.Unhook(vtable_, 0));
}

TEST_F(VirtualMethodTest, HookingTwiceWithTheSameMethodReturnsTheFirstPrevious) {
  THookedMethodsList list;
  void* original = Slot(1);
  EXPECT_EQ(list.Hook(vtable_, 1, MethodAddress(HookedSecond)), original);
  // The second Hook returns the class's own method again, not HookedSecond, because the first
  // saved value is kept.
  EXPECT_EQ(list.Hook(vtable_, 1, MethodAddress(HookedSecond)), original);
  EXPECT_EQ(CallSecond(*probe_), 20);
  EXPECT_TRUE(list.Unhook(vtable_, 1));
  EXPECT_EQ(CallSecond(*probe_), 2);
}

TEST_F(VirtualMethodTest, DestroyingTheListRestoresEverySlot) {
  void* first = Slot(0);
  void* second = Slot(1);
  {
    THookedMethodsList list;
    list.Hook(vtable_, 0, MethodAddress(HookedFirst));
    list.Hook(vtable_, 1, MethodAddress(HookedSecond));
    // Another method over a hooked slot: undoing still brings back the class's own.
    EXPECT_EQ(list.Hook(vtable_, 0, MethodAddress(HookedSecond)), MethodAddress(HookedFirst));
    EXPECT_EQ(CallFirst(*probe_), 20);
  }
  EXPECT_EQ(Slot(0), first);
  EXPECT_EQ(Slot(1), second);
  EXPECT_EQ(CallFirst(*probe_), 1);
}

TEST_F(VirtualMethodTest, SlotsOutsideLoadedModulesAreNotWritten) {
  // A table on the stack lies in no loaded image, so Hook returns null and writes nothing.
  void* fakeVtable[2] = {Slot(0), Slot(1)};
  THookedMethodsList list;
  EXPECT_EQ(list.Hook(fakeVtable, 0, MethodAddress(HookedFirst)), nullptr);
  EXPECT_EQ(fakeVtable[0], Slot(0));
}

}  // namespace
}  // namespace tessalo::hooking
