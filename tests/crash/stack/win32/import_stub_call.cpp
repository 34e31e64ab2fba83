// A call of an imported routine through the linker's jump stub: the routine is declared
// here without the import attribute that <windows.h> gives it.
#include <cstdint>

extern "C" {
using TResourceTypeCallback = int (*)(void* module, wchar_t* type, intptr_t parameter);
int EnumResourceTypesW(void* module, TResourceTypeCallback callback, intptr_t parameter);
int ChainResourceType(void* module, wchar_t* type, intptr_t run);

void ChainThroughStub(const void* run) {
  EnumResourceTypesW(nullptr, ChainResourceType, reinterpret_cast<intptr_t>(run));
}
}
