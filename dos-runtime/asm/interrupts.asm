; What the program leaves in real mode: its Ctrl-C (INT 23h) and
; critical-error (INT 24h) handlers, the INT 15h hook that hides the
; extended memory it took from the BIOS, and the release of everything
; DOS does not know of.
;
; Both DOS handlers run in real mode, called by DOS in the middle of a DOS
; call, in every mode: a DPMI client points the real-mode vectors at them
; itself once it runs (runtime/dpmi.cpp), past the host's reflection to
; protected mode, where a client may not end.  Ctrl-C during the program's
; own call makes that call return failed and sets tern_interrupted; the
; runtime then ends the program with status 0, as DOS would, but its own
; way, which gives back everything in every mode.  A critical error fails
; the call where DOS allows that; where it does not, the handler fails the
; program's own call itself instead of DOS's "Abort", which would end the
; program behind the runtime's back.  The runtime then reports the failed
; call like any other.  DOS puts both vectors back from the PSP when the
; program ends.
;
; Both know the program's own call by the stack: DOS runs the handlers on
; the stack the call was made on, a few bytes of its own above the call's
; interrupt frame, and the program's calls (through the gate or the DPMI
; host) are made on the real-mode stack: their frame is the top 6 bytes of
; tern_real_ss:tern_real_sp.  What DOS keeps between the two frames is
; its own affair (the caller's registers under INT 24h; the FreeDOS kernel
; keeps 8 bytes under INT 23h); a handler that fails the call itself
; leaves it behind, which DOS puts up with once a call above function 0Ch
; follows.
;
; A child started by EXEC inherits both vectors until it sets its own, so
; either handler may run while the child is the current program: then DOS
; ends only the child, and the memory, still in use here, stays held.
%include "layout.inc"

extern a20_restore
global install_dos_handlers, hook_int15

section .data16
tern_xms_handles:       times XMS_HANDLE_COUNT dw 0
tern_interrupted        db 0        ; 1 once Ctrl-C stopped the program's call
tern_bios_kilobytes     dd 0        ; what INT 15h reports while hooked
old_int15               dd 0        ; 0 while not hooked

section .text16
bits 16
; Called once by the start-up with DS at the load segment.
install_dos_handlers:
        mov     ax, 0x2523
        mov     dx, tern_control_c
        int     0x21
        mov     ax, 0x2524
        mov     dx, tern_critical_error
        int     0x21
        ret

; Called by the start-up of the raw mode without XMS, with DS at the load
; segment and tern_bios_kilobytes set.
hook_int15:
        mov     ax, 0x3515
        int     0x21
        mov     [old_int15], bx
        mov     [old_int15 + 2], es
        mov     ax, 0x2515
        mov     dx, on_int15
        int     0x21
        ret

; Gives back everything: frees every XMS block still held, switches A20
; back, and takes the INT 15h hook out if the vector is still ours (a child
; that hooked after us has taken its own out by now).  Far, for C++
; through the gate; preserves every register.
tern_release:
        push    ax
        push    dx
        push    si
        push    ds
        xor     ax, ax
        mov     ds, ax
        mov     si, tern_xms_handles
.next:  mov     dx, [cs:si]
        test    dx, dx
        jz      .empty
        mov     word [cs:si], 0
        push    dx
        mov     ah, 0x0d            ; unlock
        call    far [cs:tern_xms_entry]
        pop     dx
        mov     ah, 0x0a            ; free
        call    far [cs:tern_xms_entry]
.empty: add     si, 2
        cmp     si, tern_xms_handles + 2 * XMS_HANDLE_COUNT
        jb      .next
        call    a20_restore
        cmp     dword [cs:old_int15], 0
        je      .done
        cmp     word [0x15 * 4], on_int15
        jne     .done
        mov     ax, cs
        cmp     [0x15 * 4 + 2], ax
        jne     .done
        pushf
        cli
        mov     ax, [cs:old_int15]
        mov     [0x15 * 4], ax
        mov     ax, [cs:old_int15 + 2]
        mov     [0x15 * 4 + 2], ax
        popf
        mov     dword [cs:old_int15], 0
.done:  pop     ds
        pop     si
        pop     dx
        pop     ax
        retf

; The BIOS sizes of extended memory, less what this program took from the
; top: AH=88h (AX: KiB above 1 MiB, at most FFFFh) and AX=E801h (AX and CX:
; KiB from 1 to 16 MiB, BX and DX: 64 KiB blocks above).  Everything else
; goes to the old vector.
on_int15:
        cmp     ah, 0x88
        je      .size
        cmp     ax, 0xe801
        je      .e801
        jmp     far [cs:old_int15]
.size:  mov     ax, 0xffff
        cmp     dword [cs:tern_bios_kilobytes], 0xffff
        ja      .clear
        mov     ax, [cs:tern_bios_kilobytes]
        jmp     .clear
.e801:  push    eax
        mov     eax, [cs:tern_bios_kilobytes]
        mov     cx, 15 * 1024
        xor     dx, dx
        cmp     eax, 15 * 1024
        jbe     .low
        sub     eax, 15 * 1024
        shr     eax, 6
        mov     dx, ax
        jmp     .both
.low:   mov     cx, ax
.both:  pop     eax
        mov     ax, cx
        mov     bx, dx
; Returns with the carry clear in the flags that IRET restores.
.clear: push    bp
        mov     bp, sp
        and     byte [bp + 6], 0xfe
        pop     bp
        iret

; When this program is the current one, gives back everything; preserves
; every register.  DOS function 62h may be called at any time, even inside
; another DOS call.
release_if_ending:
        push    ax
        push    bx
        mov     ah, 0x62            ; BX = the current PSP
        int     0x21
        cmp     bx, [cs:tern_psp_segment]
        jne     .done
        push    cs
        call    tern_release
.done:  pop     bx
        pop     ax
        ret

; ZF set when DOS called the handler on the stack of the program's own
; call: SS its real-mode stack, and at most Most_Dos_Bytes bytes of DOS's
; between the handler's frame and the call's.  Changes only the flags.
MOST_DOS_BYTES equ 64
%macro on_own_call_stack 0
        push    ax
        mov     ax, ss
        cmp     ax, [cs:tern_real_ss]
        jne     %%done
        mov     ax, [cs:tern_real_sp]
        sub     ax, 2 + 6 + 6
        sub     ax, sp
        cmp     ax, MOST_DOS_BYTES
        ja      %%no
        cmp     ax, ax
        jmp     %%done
%%no:   test    sp, sp              ; never 0 here: ZF clear
%%done: pop     ax
%endmacro

; During the program's own call: the call fails.  Anything else (a
; child's call) DOS ends (carry set), after the memory goes back if the
; program ending is this one.  Once the program is ending on Ctrl-C,
; DOS's calls go on (IRET: DOS makes the call again), so that it ends its
; own way.
tern_control_c:
        cmp     byte [cs:tern_interrupted], 0
        jne     .again
        on_own_call_stack
        jne     .end
        mov     byte [cs:tern_interrupted], 1
        jmp     fail_the_call
.again: iret
.end:   call    release_if_ending
        stc
        retf

; Returns from the program's call, whose interrupt frame is the top of the
; real-mode stack, with the carry set.
fail_the_call:
        mov     sp, [cs:tern_real_sp]
        sub     sp, 6
        push    bp
        mov     bp, sp
        or      byte [bp + 6], 1
        pop     bp
        iret

; AL = 3: fail the call that met the error.  Where DOS does not allow
; failing it (AH bit 3 clear), the program's own call is failed here, AX
; the extended error (13h plus the error code DI holds).  A child's call
; gets Abort, which ends the child; so does the program's own call where
; the stack is not as expected, with the memory given back first.
tern_critical_error:
        test    ah, 0x08
        jz      .no_fail
        mov     al, 3
        iret
.no_fail:
        on_own_call_stack
        jne     .abort
        mov     ax, di
        xor     ah, ah
        add     ax, 0x13
        jmp     fail_the_call
.abort: call    release_if_ending
        mov     al, 2
        iret
