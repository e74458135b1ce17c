; The A20 line in real mode: whether it is on, switching it on as the
; start-up found it needed, and back at the end.
;
; The start-up of the raw modes leaves A20 on and records how it got so in
; tern_a20_method: A20_XMS (the driver's local enable), A20_BIOS (INT 15h
; AX=2401h), A20_PORT92 (the fast gate), A20_KBC (the keyboard
; controller's output port), or A20_UNTOUCHED when it was on already.
; The same method switches it off again at the end, and on again when a
; child program left it off.
%include "layout.inc"

global a20_enable, a20_restore

section .data16
tern_a20_method         db A20_UNTOUCHED

section .text16
bits 16
; AL = 1 when A20 is on.  The byte at 0000:0500 and the one at FFFF:0510,
; 1 MiB above it, are the same memory when A20 is off: a change of one
; shows in the other.  Both are put back; interrupts stay off meanwhile.
; Preserves every register but AX.
a20_is_on:
        push    ds
        push    es
        push    si
        pushf
        cli
        xor     ax, ax
        mov     ds, ax
        dec     ax
        mov     es, ax
        mov     si, 0x500
        mov     ah, [ds:si]
        mov     al, [es:si + 0x10]
        push    ax
        mov     byte [ds:si], 0x00
        mov     byte [es:si + 0x10], 0xff
        cmp     byte [ds:si], 0xff
        pop     ax
        mov     [es:si + 0x10], al
        mov     [ds:si], ah
        setne   al
        popf
        pop     si
        pop     es
        pop     ds
        ret

; The same for C++, through the gate's far call: AX = 1 when A20 is on.
tern_a20_query:
        call    a20_is_on
        xor     ah, ah
        retf

; Switches A20 on, trying the BIOS, then the fast gate, then the keyboard
; controller, and records the method.  CF set when it stays off.
a20_enable:
        mov     byte [cs:tern_a20_method], A20_UNTOUCHED
        call    a20_is_on
        test    al, al
        jnz     .on
        mov     byte [cs:tern_a20_method], A20_BIOS
.try:   mov     bl, 1
        call    a20_set
        call    a20_is_on
        test    al, al
        jnz     .on
        inc     byte [cs:tern_a20_method]
        cmp     byte [cs:tern_a20_method], A20_KBC
        jbe     .try
        mov     byte [cs:tern_a20_method], A20_UNTOUCHED
        stc
        ret
.on:    clc
        ret

; Switches A20 off again the way it was switched on; nothing when it was on
; already.  Preserves every register.
a20_restore:
        push    bx
        mov     bl, 0
        call    a20_set
        pop     bx
        ret

; A child that switches A20 itself may leave it off: on again by the
; recorded method.  Far, for C++ through the gate; preserves every register.
tern_a20_again:
        push    ax
        push    bx
        call    a20_is_on
        test    al, al
        jnz     .done
        mov     bl, 1
        call    a20_set
.done:  pop     bx
        pop     ax
        retf

; BL = 1: A20 on, 0: off, by the recorded method.  Preserves every
; register but AX.
a20_set:
        mov     al, [cs:tern_a20_method]
        cmp     al, A20_XMS
        jne     .bios
        mov     ah, 0x06            ; XMS local disable, 05h enable
        sub     ah, bl
        call    far [cs:tern_xms_entry]
        ret
.bios:  cmp     al, A20_BIOS
        jne     .port
        mov     ah, 0x24            ; AL = 0 off, 1 on
        mov     al, bl
        int     0x15
        ret
.port:  cmp     al, A20_PORT92
        jne     .kbc
        in      al, 0x92            ; bit 1 gates A20; bit 0 would reset
        and     al, 0xfc
        shl     bl, 1
        or      al, bl
        shr     bl, 1
        out     0x92, al
        ret
.kbc:   cmp     al, A20_KBC
        jne     .done
        mov     ah, 0xdd            ; the output port: DDh off, DFh on
        shl     bl, 1
        or      ah, bl
        shr     bl, 1
        call    kbc_wait
        mov     al, 0xd1
        out     0x64, al
        call    kbc_wait
        mov     al, ah
        out     0x60, al
        call    kbc_wait
.done:  ret

kbc_wait:
        in      al, 0x64
        test    al, 0x02
        jnz     kbc_wait
        ret
