#pragma once
// What the raising thread does with its window messages while the reporter's dialog
// is open: input to the program's own windows would act behind the dialog's back.

#include <cstdint>

namespace tessalo {

// At most this many pending messages are handled per 10 ms step of the wait.
inline constexpr int kMessagesPerStep = 11;

// Keyboard and mouse input (client and non-client) is thrown away with a beep.
constexpr bool IsDiscardedInput(uint32_t message) {
  return (message >= 0xA1 && message <= 0xA9) || (message >= 0x100 && message <= 0x102) ||
         (message >= 0x104 && message <= 0x106) || (message >= 0x201 && message <= 0x209);
}

}  // namespace tessalo
