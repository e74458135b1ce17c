; HOLDXMS.COM KIB: takes KIB KiB of XMS (function 89h, else 09h) and
; ends without giving it back, so that the block stays taken until the
; machine starts again and the next program's blocks lie after it.
; Prints where the block lies; status 1 when the driver refuses.
;
; Build: nasm -f bin -o HOLDXMS.COM holdxms.asm
        cpu     386
        org     100h

start:  mov     si, 0x81            ; EDX: the decimal number of the tail
        xor     edx, edx
.skip:  lodsb
        cmp     al, ' '
        je      .skip
.digit: sub     al, '0'
        cmp     al, 9
        ja      .parsed
        imul    edx, 10
        movzx   eax, al
        add     edx, eax
        lodsb
        jmp     .digit
.parsed:
        mov     [kilobytes], edx
        mov     ax, 0x4300
        int     0x2f
        cmp     al, 0x80
        jne     .refused
        mov     ax, 0x4310
        int     0x2f
        mov     [driver], bx
        mov     [driver + 2], es
        mov     edx, [kilobytes]
        mov     ah, 0x89
        call    far [driver]
        cmp     ax, 1
        je      .lock
        mov     edx, [kilobytes]
        cmp     edx, 0xffff
        ja      .refused
        mov     ah, 0x09
        call    far [driver]
        cmp     ax, 1
        jne     .refused
.lock:  mov     ah, 0x0c            ; DX: the handle
        call    far [driver]
        cmp     ax, 1
        jne     .refused
        push    dx
        push    bx
        mov     dx, held
        mov     ah, 0x09
        int     0x21
        pop     ax                  ; the address: DX:BX
        pop     dx
        shl     edx, 16
        mov     dx, ax
        mov     eax, edx
        call    hex32
        mov     dx, crlf
        mov     ah, 0x09
        int     0x21
        mov     ax, 0x4c00
        int     0x21
.refused:
        mov     dx, refused
        mov     ah, 0x09
        int     0x21
        mov     ax, 0x4c01
        int     0x21

held    db      "XMS held from $"
crlf    db      13, 10, "$"
refused db      "HOLDXMS: the driver refuses", 13, 10, "$"
align 4
driver  dd      0
kilobytes dd    0

%include "block_move.inc"
