#pragma once
// Routines written in assembly so that their first bytes are known.

extern "C" {
// jrcxz first: 2 when the argument is zero, else 1.
int RoutineJrcxzFirst(long long value);
// mov eax, [rip+...] first: 40 + value.
int RoutineRipRelativeFirst(long long value);
// call rel32 first: 3 * value.
int RoutineCallFirst(long long value);
// An import-style stub, jmp [rip+slot], leading to RoutineBehindStub.
int RoutineStub(long long value);
// value + 100.
int RoutineBehindStub(long long value);
}
