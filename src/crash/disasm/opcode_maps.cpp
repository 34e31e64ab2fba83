// The template tables of the one-byte, two-byte and group opcodes, in the template
// language of template_expander.cpp. Undefined opcodes are "%c", shown as data.
#include "crash/disasm/opcode_tables.h"

namespace tessalo::disasm {

// clang-format off
const TOpcodeMap kOneByteMap = {
    /* 00 */ "add     #Eb , #Gb ", "add     #Ev , #Gv ", "add     #Gb , #Eb ", "add     #Gv , #Ev ",
    /* 04 */ "add     al, #Ib ", "add     @eax, #Iv ", "push    es", "pop     es",
    /* 08 */ "or      #Eb , #Gb ", "or      #Ev , #Gv ", "or      #Gb , #Eb ", "or      #Gv , #Ev ",
    /* 0C */ "or      al, #Ib ", "or      @eax, #Iv ", "push    cs", "@c2",
    /* 10 */ "adc     #Eb , #Gb ", "adc     #Ev , #Gv ", "adc     #Gb , #Eb ", "adc     #Gv , #Ev ",
    /* 14 */ "adc     al, #Ib ", "adc     @eax, #Iv ", "push    ss", "pop     ss",
    /* 18 */ "sbb     #Eb , #Gb ", "sbb     #Ev , #Gv ", "sbb     #Gb , #Eb ", "sbb     #Gv , #Ev ",
    /* 1C */ "sbb     al, #Ib ", "sbb     @eax, #Iv ", "push    ds", "pop     ds",
    /* 20 */ "and     #Eb , #Gb ", "and     #Ev , #Gv ", "and     #Gb , #Eb ", "and     #Gv , #Ev ",
    /* 24 */ "and     al, #Ib ", "and     @eax, #Iv ", "@pe", "daa",
    /* 28 */ "sub     #Eb , #Gb ", "sub     #Ev , #Gv ", "sub     #Gb , #Eb ", "sub     #Gv , #Ev ",
    /* 2C */ "sub     al, #Ib ", "sub     @eax, #Iv ", "@pc", "das",
    /* 30 */ "xor     #Eb , #Gb ", "xor     #Ev , #Gv ", "xor     #Gb , #Eb ", "xor     #Gv , #Ev ",
    /* 34 */ "xor     al, #Ib ", "xor     @eax, #Iv ", "@ps", "aaa",
    /* 38 */ "cmp     #Eb , #Gb ", "cmp     #Ev , #Gv ", "cmp     #Gb , #Eb ", "cmp     #Gv , #Ev ",
    /* 3C */ "cmp     al, #Ib ", "cmp     @eax, #Iv ", "@pd", "aas",
    /* 40 */ "inc     @eax", "inc     @ecx", "inc     @edx", "inc     @ebx",
    /* 44 */ "inc     @esp", "inc     @ebp", "inc     @esi", "inc     @edi",
    /* 48 */ "dec     @eax", "dec     @ecx", "dec     @edx", "dec     @ebx",
    /* 4C */ "dec     @esp", "dec     @ebp", "dec     @esi", "dec     @edi",
    /* 50 */ "push    @eax", "push    @ecx", "push    @edx", "push    @ebx",
    /* 54 */ "push    @esp", "push    @ebp", "push    @esi", "push    @edi",
    /* 58 */ "pop     @eax", "pop     @ecx", "pop     @edx", "pop     @ebx",
    /* 5C */ "pop     @esp", "pop     @ebp", "pop     @esi", "pop     @edi",
    /* 60 */ "pusha@o4", "popa@o4", "bound   #Gv , #Ma ", "arpl    #Ew , #Gw ",
    /* 64 */ "@pf", "@pg", "@so", "@sa",
    /* 68 */ "push    #Iv ", "imul    #Gv , #Ev , #Iv ", "push    #Hb ", "imul    #Gv , #Ev , #Hb ",
    /* 6C */ "insb", "ins@o4", "outsb", "outs@o4",
    /* 70 */ "jo      #Jbj", "jno     #Jbj", "jb      #Jbj", "jnb     #Jbj",
    /* 74 */ "jz      #Jbj", "jnz     #Jbj", "jbe     #Jbj", "jnbe    #Jbj",
    /* 78 */ "js      #Jbj", "jns     #Jbj", "jp      #Jbj", "jnp     #Jbj",
    /* 7C */ "jl      #Jbj", "jnl     #Jbj", "jle     #Jbj", "jnle    #Jbj",
    /* 80 */ "@ga#Eb , #Ib ", "@ga#Ev , #Iv ", "@ga#Eb , #Ib ", "@ga#Ev , #Hb ",
    /* 84 */ "test    #Eb , #Gb ", "test    #Ev , #Gv ", "xchg    #Eb , #Gb ", "xchg    #Ev , #Gv ",
    /* 88 */ "mov     #Eb , #Gb ", "mov     #Ev , #Gv ", "mov     #Gb , #Eb ", "mov     #Gv , #Ev ",
    /* 8C */ "mov     #Ev , #Sw ", "lea     #Gv , #M  ", "mov     #Sw , #Ev ", "pop     #Ev ",
    /* 90 */ "nop", "xchg    @ecx, @eax", "xchg    @edx, @eax", "xchg    @ebx, @eax",
    /* 94 */ "xchg    @esp, @eax", "xchg    @ebp, @eax", "xchg    @esi, @eax", "xchg    @edi, @eax",
    /* 98 */ "c@o2@o4@oe", "c@o4@o8", "call    #Ap ", "wait",
    /* 9C */ "pushf@o4", "popf@o4", "sahf", "lahf",
    /* A0 */ "mov     al, #Ob ", "mov     @eax, #Ov ", "mov     #Ob , al", "mov     #Ov , @eax",
    /* A4 */ "movsb", "movs@o4", "cmpsb", "cmps@o4",
    /* A8 */ "test    al, #Ib ", "test    @eax, #Iv ", "stosb", "stos@o4",
    /* AC */ "lodsb", "lods@o4", "scasb", "scas@o4",
    /* B0 */ "mov     al, #Ib ", "mov     cl, #Ib ", "mov     dl, #Ib ", "mov     bl, #Ib ",
    /* B4 */ "mov     ah, #Ib ", "mov     ch, #Ib ", "mov     dh, #Ib ", "mov     bh, #Ib ",
    /* B8 */ "mov     @eax, #Iv ", "mov     @ecx, #Iv ", "mov     @edx, #Iv ", "mov     @ebx, #Iv ",
    /* BC */ "mov     @esp, #Iv ", "mov     @ebp, #Iv ", "mov     @esi, #Iv ", "mov     @edi, #Iv ",
    /* C0 */ "@gb#Eb , #Ib ", "@gb#Ev , #Ib ", "ret     #Iw ", "ret",
    /* C4 */ "les     #Gv , #Mp ", "lds     #Gv , #Mp ", "mov     #Eb , #Ib ", "mov     #Ev , #Iv ",
    /* C8 */ "enter   #Iw , #Ib ", "leave", "retf    #Iw ", "retf",
    /* CC */ "int     3", "int     #Ib ", "into", "iret@o4",
    /* D0 */ "@gb#Eb , 1", "@gb#Ev , 1", "@gb#Eb , cl", "@gb#Ev , cl",
    /* D4 */ "aam     #Ib ", "aad     #Ib ", "%c", "xlat",
    /* D8 */ "@ca", "@cb", "@cc", "@cd",
    /* DC */ "@ce", "@cf", "@cg", "@ch",
    /* E0 */ "loopnz  #Jbj", "loopz   #Jbj", "loop    #Jbj", "j@ecxz   #Jbj",
    /* E4 */ "in      al, #Ib ", "in      @eax, #Ib ", "out     #Ib , al", "out     #Ib , @eax",
    /* E8 */ "call    #Jvc", "jmp     #Jvj", "jmp     #Ap ", "jmp     #Jbj",
    /* EC */ "in      al, dx", "in      @eax, dx", "out     dx, al", "out     dx, @eax",
    /* F0 */ "lock", "%c", "repne", "rep",
    /* F4 */ "hlt", "cmc", "@gc@h1", "@gc@h2",
    /* F8 */ "clc", "stc", "cli", "sti",
    /* FC */ "cld", "std", "@gd@h3", "@ge@h4",
};

// After 0F.
const TOpcodeMap kTwoByteMap = {
    /* 00 */ "@gf#Ew ", "%c", "lar     #Gv , #Ev ", "lsl     #Gv , #Ev ",
    /* 04 */ "%c", "syscall", "clts", "%c",
    /* 08 */ "invd", "wbinvd", "%c", "ud2",
    /* 0C */ "%c", "%c", "%c", "%c",
    /* 10 */ "%c", "%c", "%c", "%c",
    /* 14 */ "%c", "%c", "%c", "%c",
    /* 18 */ "%c", "%c", "%c", "%c",
    /* 1C */ "%c", "%c", "%c", "nop     #Ev ",
    /* 20 */ "mov     #Rd , #Cd ", "mov     #Rd , #Dd ", "mov     #Cd , #Rd ", "mov     #Dd , #Rd ",
    /* 24 */ "mov     #Rd , #Td ", "%c", "mov     #Td , #Rd ", "%c",
    /* 28 */ "%c", "%c", "%c", "%c",
    /* 2C */ "%c", "%c", "%c", "%c",
    /* 30 */ "wrmsr", "rdtsc", "rdmsr", "rdpmc",
    /* 34 */ "sysenter", "sysexit", "%c", "%c",
    /* 38 */ "%c", "%c", "%c", "%c",
    /* 3C */ "%c", "%c", "%c", "%c",
    /* 40 */ "cmovo   #Gv , #Ev ", "cmovno  #Gv , #Ev ", "cmovb   #Gv , #Ev ", "cmovnb  #Gv , #Ev ",
    /* 44 */ "cmovz   #Gv , #Ev ", "cmovnz  #Gv , #Ev ", "cmovbe  #Gv , #Ev ", "cmovnbe #Gv , #Ev ",
    /* 48 */ "cmovs   #Gv , #Ev ", "cmovns  #Gv , #Ev ", "cmovp   #Gv , #Ev ", "cmovnp  #Gv , #Ev ",
    /* 4C */ "cmovl   #Gv , #Ev ", "cmovnl  #Gv , #Ev ", "cmovle  #Gv , #Ev ", "cmovnle #Gv , #Ev ",
    /* 50 */ "%c", "%c", "%c", "%c",
    /* 54 */ "%c", "%c", "%c", "%c",
    /* 58 */ "%c", "%c", "%c", "%c",
    /* 5C */ "%c", "%c", "%c", "%c",
    /* 60 */ "punpcklbw #Pq , #Qd ", "punpcklwd #Pq , #Qd ", "punpckldq #Pq , #Qd ", "packsswb #Pq , #Qq ",
    /* 64 */ "pcmpgtb #Pq , #Qq ", "pcmpgtw #Pq , #Qq ", "pcmpgtd #Pq , #Qq ", "packuswb #Pq , #Qq ",
    /* 68 */ "punpckhbw #Pq , #Qq ", "punpckhwd #Pq , #Qq ", "punpckhdq #Pq , #Qq ", "packssdw #Pq , #Qq ",
    /* 6C */ "%c", "%c", "movd    #Pd , #Ed ", "movq    #Pq , #Qq ",
    /* 70 */ "pshufw  #Pq , #Qq , #Ib ", "@gg#Qq , #Ib ", "@gh#Qq , #Ib ", "@gi#Qq , #Ib ",
    /* 74 */ "pcmpeqb #Pq , #Qq ", "pcmpeqw #Pq , #Qq ", "pcmpeqd #Pq , #Qq ", "emms",
    /* 78 */ "%c", "%c", "%c", "%c",
    /* 7C */ "%c", "%c", "movd    #Ed , #Pd ", "movq    #Qq , #Pq ",
    /* 80 */ "jo      #Jvj", "jno     #Jvj", "jb      #Jvj", "jnb     #Jvj",
    /* 84 */ "jz      #Jvj", "jnz     #Jvj", "jbe     #Jvj", "jnbe    #Jvj",
    /* 88 */ "js      #Jvj", "jns     #Jvj", "jp      #Jvj", "jnp     #Jvj",
    /* 8C */ "jl      #Jvj", "jnl     #Jvj", "jle     #Jvj", "jnle    #Jvj",
    /* 90 */ "seto    #Eb ", "setno   #Eb ", "setb    #Eb ", "setnb   #Eb ",
    /* 94 */ "setz    #Eb ", "setnz   #Eb ", "setbe   #Eb ", "setnbe  #Eb ",
    /* 98 */ "sets    #Eb ", "setns   #Eb ", "setp    #Eb ", "setnp   #Eb ",
    /* 9C */ "setl    #Eb ", "setnl   #Eb ", "setle   #Eb ", "setnle  #Eb ",
    /* A0 */ "push    fs", "pop     fs", "cpuid", "bt      #Ev , #Gv ",
    /* A4 */ "shld    #Ev , #Gv , #Ib ", "shld    #Ev , #Gv , cl", "%c", "%c",
    /* A8 */ "push    gs", "pop     gs", "rsm", "bts     #Ev , #Gv ",
    /* AC */ "shrd    #Ev , #Gv , #Ib ", "shrd    #Ev , #Gv , cl", "%c", "imul    #Gv , #Ev ",
    /* B0 */ "cmpxchg #Eb , #Gb ", "cmpxchg #Ev , #Gv ", "lss     #Gv , #Mp ", "btr     #Ev , #Gv ",
    /* B4 */ "lfs     #Gv , #Mp ", "lgs     #Gv , #Mp ", "movzx   #Gv , @m#Eb ", "movzx   #Gv , @m#Ew ",
    /* B8 */ "%c", "%c", "%c", "btc     #Ev , #Gv ",
    /* BC */ "bsf     #Gv , #Ev ", "bsr     #Gv , #Ev ", "movsx   #Gv , @m#Eb ", "movsx   #Gv , @m#Ew ",
    /* C0 */ "xadd    #Eb , #Gb ", "xadd    #Ev , #Gv ", "%c", "%c",
    /* C4 */ "%c", "%c", "%c", "@gj#Mq ",
    /* C8 */ "bswap   @eax", "bswap   @ecx", "bswap   @edx", "bswap   @ebx",
    /* CC */ "bswap   @esp", "bswap   @ebp", "bswap   @esi", "bswap   @edi",
    /* D0 */ "%c", "psrlw   #Pq , #Qq ", "psrld   #Pq , #Qq ", "psrlq   #Pq , #Qq ",
    /* D4 */ "paddq   #Pq , #Qq ", "pmullw  #Pq , #Qq ", "%c", "%c",
    /* D8 */ "psubusb #Pq , #Qq ", "psubusw #Pq , #Qq ", "%c", "pand    #Pq , #Qq ",
    /* DC */ "paddusb #Pq , #Qq ", "paddusw #Pq , #Qq ", "%c", "pandn   #Pq , #Qq ",
    /* E0 */ "%c", "psraw   #Pq , #Qq ", "psrad   #Pq , #Qq ", "%c",
    /* E4 */ "%c", "pmulhw  #Pq , #Qq ", "%c", "%c",
    /* E8 */ "psubsb  #Pq , #Qq ", "psubsw  #Pq , #Qq ", "%c", "por     #Pq , #Qq ",
    /* EC */ "paddsb  #Pq , #Qq ", "paddsw  #Pq , #Qq ", "%c", "pxor    #Pq , #Qq ",
    /* F0 */ "%c", "psllw   #Pq , #Qq ", "pslld   #Pq , #Qq ", "psllq   #Pq , #Qq ",
    /* F4 */ "pmuludq #Pq , #Qq ", "pmaddwd #Pq , #Qq ", "%c", "%c",
    /* F8 */ "psubb   #Pq , #Qq ", "psubw   #Pq , #Qq ", "psubd   #Pq , #Qq ", "psubq   #Pq , #Qq ",
    /* FC */ "paddb   #Pq , #Qq ", "paddw   #Pq , #Qq ", "paddd   #Pq , #Qq ", "%c",
};

// Mnemonics by the reg field of the mod-reg-rm byte ("@ga" ... "@gj").
const std::array<TGroupRow, kGroupCount> kGroupMap = {{
    // 80-83
    {"add     ", "or      ", "adc     ", "sbb     ", "and     ", "sub     ", "xor     ", "cmp     "},
    // C0, C1, D0-D3
    {"rol     ", "ror     ", "rcl     ", "rcr     ", "shl     ", "shr     ", "%c", "sar     "},
    // F6, F7
    {"test    ", "%c", "not     ", "neg     ", "mul     ", "imul    ", "div     ", "idiv    "},
    // FE
    {"inc     ", "dec     ", "%c", "%c", "%c", "%c", "%c", "%c"},
    // FF
    {"inc     ", "dec     ", "call    ", "call    ", "jmp     ", "jmp     ", "push    ", "%c"},
    // 0F 00
    {"sldt    ", "str     ", "lldt    ", "ltr     ", "verr    ", "verw    ", "%c", "%c"},
    // 0F 71
    {"%c", "%c", "psrlw   ", "%c", "psraw   ", "%c", "psllw   ", "%c"},
    // 0F 72
    {"%c", "%c", "psrld   ", "%c", "psrad   ", "%c", "pslld   ", "%c"},
    // 0F 73
    {"%c", "%c", "psrlq   ", "%c", "%c", "%c", "psllq   ", "%c"},
    // 0F C7
    {"%c", "cmpxchg8b ", "%c", "%c", "%c", "%c", "%c", "%c"},
}};

// The operands of F6, F7, FE and FF by the reg field ("@h1" ... "@h4").
const std::array<TGroupRow, kGroupSuffixCount> kGroupSuffixes = {{
    // F6
    {"#Eb , #Ib ", "", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb "},
    // F7
    {"#Ev , #Iv ", "", "#Ev ", "#Ev ", "#Ev ", "#Ev ", "#Ev ", "#Ev "},
    // FE
    {"#Eb ", "#Eb ", "", "", "", "", "", ""},
    // FF
    {"#Ev ", "#Ev ", "#Ev ", "#Mp ", "#Ev ", "#Mp ", "#Ev ", ""},
}};
// clang-format on

}  // namespace tessalo::disasm
