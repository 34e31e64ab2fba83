// A library with its own copy of the allocation functions: it finds the leak manager
// of the program that loaded it, so its blocks join the program's list.
#include <cstring>

extern "C" __declspec(dllexport) __attribute__((noinline)) void LeakInModule() {
  char* buffer = new char[24];
  std::memset(buffer, 'm', 24);
}
