/*
 * Defines the test routines in GNU assembly, each aligned to 16 bytes and starting with one kind
 * of instruction a hook must move: jrcxz, a rip-relative load, a call rel32, or an indirect jmp
 * through a slot in data. The argument arrives in rcx, as the Windows x64 convention passes it.
 */
#include "test_routines.h"

// StubSlot in .data holds RoutineBehindStub's address, and RoutineStub jumps through it.
asm(R"(
        .text
        .p2align 4
        .globl RoutineJrcxzFirst
RoutineJrcxzFirst:
        jrcxz   1f
        movl    $1, %eax
        ret
        int3
1:      movl    $2, %eax
        ret

        .p2align 4
        .globl RoutineRipRelativeFirst
RoutineRipRelativeFirst:
        movl    RipRelativeValue(%rip), %eax
        addl    %ecx, %eax
        ret

        .p2align 4
        .globl RoutineCallFirst
RoutineCallFirst:
        call    TripleOfFirstArgument
        ret
        int3
TripleOfFirstArgument:
        leal    (%rcx,%rcx,2), %eax
        ret

        .p2align 4
        .globl RoutineStub
RoutineStub:
        jmp     *StubSlot(%rip)

        .p2align 4
        .globl RoutineBehindStub
RoutineBehindStub:
        movl    %ecx, %eax
        addl    $100, %eax
        ret

        .data
        .p2align 3
RipRelativeValue:
        .long   40
        .long   0
StubSlot:
        .quad   RoutineBehindStub
        .text
)");
