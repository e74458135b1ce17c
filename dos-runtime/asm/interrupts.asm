; The program's own Ctrl-C (INT 23h) and critical-error (INT 24h) handlers.
;
; Both run in real mode, called by DOS in the middle of a DOS call that the
; gate made.  Ctrl-C ends the program DOS's way, but first gives back the
; extended memory, which DOS knows nothing of; the critical error fails
; the DOS call, which the runtime then reports like any failed call,
; instead of DOS's "Abort" ending the program with the memory still held.
; DOS puts both vectors back from the PSP when the program ends.
;
; A child started by EXEC inherits both vectors until it sets its own, so
; either handler may run while the child is the current program: then DOS
; ends only the child, and the memory, still in use here, stays held.
%include "layout.inc"

extern tern_xms_entry
global install_dos_handlers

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

; When this program is the current one, unlocks and frees every block
; still held and disables A20 again; preserves every register.  DOS
; function 62h may be called at any time, even inside another DOS call.
release_if_ending:
        push    ax
        push    bx
        push    dx
        push    si
        mov     ah, 0x62            ; BX = the current PSP
        int     0x21
        cmp     bx, [cs:tern_psp_segment]
        jne     .done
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
.done:  pop     si
        pop     dx
        pop     bx
        pop     ax
        ret

; Returns with the carry set: DOS ends the current program.
on_control_c:
        call    release_if_ending
        stc
        retf

; AL = 3: fail the call that met the error.  Where DOS does not allow
; failing it (AH bit 3 clear), it would turn Fail into Abort, which ends
; the current program without INT 23h: the memory goes back first, and
; the answer says Abort (AL = 2) as it stands.
on_critical_error:
        test    ah, 0x08
        jz      .abort
        mov     al, 3
        iret
.abort: call    release_if_ending
        mov     al, 2
        iret
