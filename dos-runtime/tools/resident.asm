; RESIDENT.COM: stays resident with INT 15h, 21h and 2Fh hooked, each
; handing every call on to the vector it found, as resident programs do.
; The tests run it from TERN.EXE: whatever it chains to must stay valid
; after TERN.EXE has ended.
;
; Build: nasm -f bin -o RESIDENT.COM resident.asm
        cpu     386
        org     100h

start:  jmp     install

old15   dd      0
old21   dd      0
old2f   dd      0
on15:   jmp     far [cs:old15]
on21:   jmp     far [cs:old21]
on2f:   jmp     far [cs:old2f]
resident_end:

install:
        mov     ax, 0x3515
        mov     di, old15
        mov     dx, on15
        call    hook
        mov     ax, 0x3521
        mov     di, old21
        mov     dx, on21
        call    hook
        mov     ax, 0x352f
        mov     di, old2f
        mov     dx, on2f
        call    hook
        mov     es, [0x2c]          ; the environment is not needed resident
        mov     ah, 0x49
        int     0x21
        mov     ah, 0x09
        mov     dx, message
        int     0x21
        mov     ax, 0x3100
        mov     dx, (resident_end - start + 0x100 + 15) / 16
        int     0x21

; AX = 35xxh for vector xx: its old value to [DI], then DX the new one.
hook:   push    ax
        int     0x21
        mov     [di], bx
        mov     [di + 2], es
        pop     ax
        mov     ah, 0x25
        int     0x21
        ret

message db      "resident", 13, 10, "$"
