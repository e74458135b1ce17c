; CLOBBER.COM: writes the top MiB of the highest usable memory below
; 4 GiB that INT 15h AX=E820h reports (AX=E801h where there is no E820h),
; through the BIOS's block move (AH=87h), as a program that sizes memory
; without a driver does; never below 1 MiB, where less is reported.
; Prints the range it wrote.
;
; Build: nasm -f bin -o CLOBBER.COM clobber.asm
        cpu     386
        org     100h

start:  xor     ebx, ebx
        xor     ebp, ebp            ; EBP: the highest end found
.entry: mov     eax, 0xe820
        mov     edx, 0x534d4150
        mov     ecx, 20
        push    cs
        pop     es
        mov     di, entry
        int     0x15
        jc      .listed
        cmp     eax, 0x534d4150
        jne     .listed
        cmp     dword [entry + 16], 1
        jne     .skip
        cmp     dword [entry + 4], 0
        jne     .skip
        cmp     dword [entry + 12], 0
        jne     .skip
        mov     eax, [entry]
        add     eax, [entry + 8]
        jc      .skip
        cmp     eax, ebp
        jbe     .skip
        mov     ebp, eax
.skip:  test    ebx, ebx
        jnz     .entry
.listed:
        test    ebp, ebp
        jnz     .found
        mov     ax, 0xe801          ; KiB to 16 MiB, 64 KiB blocks above
        int     0x15
        jc      .none
        movzx   ebp, bx
        shl     ebp, 16
        add     ebp, 0x1000000
        test    bx, bx
        jnz     .found
        movzx   ebp, ax
        shl     ebp, 10
        add     ebp, 0x100000
.found: mov     edx, ebp            ; EDX: the end, EBP: the start
        sub     ebp, 0x100000
        cmp     ebp, 0x100000
        jae     .above
        mov     ebp, 0x100000
.above: cmp     edx, ebp
        jbe     .none
        sub     edx, ebp
        shr     edx, 16             ; the 64 KiB pieces
        jz      .none
        mov     ax, cs              ; the source: 64 KiB of 55h above this program
        add     ax, 0x1000
        mov     es, ax
        xor     di, di
        mov     cx, 0x8000
        mov     ax, 0x5555
        rep stosw
        mov     ax, es
        movzx   eax, ax
        shl     eax, 4
        mov     esi, eax
        mov     bx, source
        call    base
        mov     edi, ebp
        mov     cx, dx
.move:  push    cx
        mov     eax, edi
        mov     bx, target
        call    base
        push    cs
        pop     es
        mov     si, descriptors
        mov     cx, 0x8000          ; words: 64 KiB
        mov     ah, 0x87
        int     0x15
        pop     cx
        jc      .none
        add     edi, 0x10000
        loop    .move
        mov     eax, ebp
        call    hex32
        mov     al, '-'
        call    char
        lea     eax, [edi - 1]
        call    hex32
        mov     dx, crlf
        mov     ah, 0x09
        int     0x21
        mov     ax, 0x4c00
        int     0x21
.none:  mov     dx, nothing
        mov     ah, 0x09
        int     0x21
        mov     ax, 0x4c01
        int     0x21

crlf    db      " written", 13, 10, "$"
nothing db      "no extended memory written", 13, 10, "$"
entry   times 24 db 0

%include "block_move.inc"
