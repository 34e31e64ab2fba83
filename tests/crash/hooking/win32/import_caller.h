#pragma once
// Calls an imported kernel routine in a function of its own: within one function GCC
// loads an import slot once and keeps it, which would hide a patch made in between.

#include <windows.h>

DWORD ProcessIdThroughImport();
