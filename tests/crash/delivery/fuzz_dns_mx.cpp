// libFuzzer entry point: any datagram is read without leaving it, without looping and
// gives either nothing or a name no longer than DNS allows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crash/delivery/dns_mx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view datagram(reinterpret_cast<const char*>(data), size);
  auto exchange = tessalo::ReadMxAnswer(datagram);
  if (exchange && (exchange->empty() || exchange->size() > 255 + 63)) {
    __builtin_trap();
  }
  return 0;
}
