; The program's own Ctrl-C (INT 23h) and critical-error (INT 24h) handlers.
;
; Both run in real mode, called by DOS in the middle of a DOS call that the
; gate made.  Ctrl-C ends the program DOS's way, but first gives back the
; extended memory, which DOS knows nothing of; the critical error fails
; the DOS call, which the runtime then reports like any failed call,
; instead of DOS's "Abort" ending the program with the memory still held.
; DOS puts both vectors back from the PSP when the program ends.
%include "layout.inc"

extern tern_xms_entry
global tern_xms_handles, install_dos_handlers

section .data16
tern_xms_handles:       times XMS_HANDLE_COUNT dw 0

section .text16
bits 16
; Called once by the start-up with DS at the load segment.
install_dos_handlers:
        mov     ax, 0x2523
        mov     dx, on_control_c
        int     0x21
        mov     ax, 0x2524
        mov     dx, on_critical_error
        int     0x21
        ret

; Unlocks and frees every block still held, disables A20 again, then
; returns with the carry set: DOS ends the program.
on_control_c:
        push    ax
        push    bx
        push    dx
        push    si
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
        mov     ah, 0x06
        call    far [cs:tern_xms_entry]
        pop     si
        pop     dx
        pop     bx
        pop     ax
        stc
        retf

; AL = 3: fail the call that met the error.
on_critical_error:
        mov     al, 3
        iret
