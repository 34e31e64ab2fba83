/*
 * Wraps GetCurrentProcessId in a noinline function so that each test call reads the import slot
 * again.
 */
#include "import_caller.h"

[[gnu::noinline]] DWORD ProcessIdThroughImport() {
  return GetCurrentProcessId();
}
