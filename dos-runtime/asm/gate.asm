; The gate from 32-bit protected mode to real mode and back, in the raw
; modes, and to virtual-8086 mode and back through the VCPI server.
;
; One entry per mode, which the mode's services name (runtime/mode.cpp):
; tern_raw_gate_enter (the raw modes) and tern_vcpi_gate_enter (the VCPI
; client) run one software interrupt (tern_gate_number) or one far call
; (tern_gate_target) in real (or virtual-8086) mode with the registers of
; the caller's block, which lies below 1 MiB at tern_gate_block (offset,
; segment), and store the registers back there: no copy on either side.
; Each says its way back, which the common real-mode part takes.  On the
; way back the gate reloads GDTR, IDTR and both stacks from its own copies
; (the VCPI switch loads them from tern_vcpi_switch): a child program
; started by EXEC may have changed any of them.
%include "layout.inc"

extern tern_gdtr, tern_idtr, tern_real_idtr, gdt

global tern_real_jump_segment

section .data16
align 4
tern_gate_block         dd 0
returned_ebx            dd 0        ; while BX addresses the block
tern_gate_number        db 0
tern_gate_kind          db GATE_INTERRUPT
align 4
tern_gate_target        dd 0
align 4
protected_esp           dd 0
way_back                dw 0        ; the real-mode code that returns

; Both entries are called from C++ (cdecl) and preserve every register
; but EAX, ECX and EDX.
%macro gate_entry 1
        push    ebp
        push    ebx
        push    esi
        push    edi
        mov     [protected_esp], esp
        mov     al, [tern_gate_number]
        mov     [interrupt_number], al  ; through the data alias of the code
        mov     word [way_back], %1
%endmacro

section .text
bits 32
tern_raw_gate_enter:
        gate_entry real_to_protected_mode
        jmp     CODE16_SELECTOR:to_16_bit

; The server's entry takes a frame like an IRET to virtual-8086 mode, DS
; mapping the whole linear space, interrupts off (they are).
tern_vcpi_gate_enter:
        gate_entry v86_to_protected_mode
        movzx   eax, word [tern_load_segment]
        push    eax                 ; GS
        push    eax                 ; FS
        push    eax                 ; DS
        push    eax                 ; ES
        movzx   ecx, word [tern_real_ss]
        push    ecx
        movzx   ecx, word [tern_real_sp]
        push    ecx
        push    dword 0             ; EFLAGS: the server's
        push    eax                 ; CS
        push    dword in_v86        ; EIP
        mov     cx, ZERO_DATA_SELECTOR
        mov     ds, cx
        mov     ax, 0xde0c
        call    far [cs:tern_vcpi_entry]

section .text16
bits 16
; 16-bit protected mode: segment registers get real-mode limits, then the
; far jump with the load segment patched in by the start-up enters real mode.
to_16_bit:
        mov     ax, DATA16_SELECTOR
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     eax, cr0
        and     al, 0xfe
        mov     cr0, eax
        db      0xea                ; jmp far tern_real_jump_segment:in_real_mode
        dw      in_real_mode
tern_real_jump_segment:             ; written by the start-up in real mode
        dw      0

in_real_mode:
        mov     ax, [cs:tern_real_ss]
        mov     ss, ax
        mov     sp, [cs:tern_real_sp]
        o32 lidt [cs:tern_real_idtr]
; The VCPI server arrives here with the real-mode stack set.
in_v86:
        lfs     bx, [cs:tern_gate_block]
        mov     eax, [fs:bx + RR_EAX]
        mov     ecx, [fs:bx + RR_ECX]
        mov     edx, [fs:bx + RR_EDX]
        mov     esi, [fs:bx + RR_ESI]
        mov     edi, [fs:bx + RR_EDI]
        mov     ebp, [fs:bx + RR_EBP]
        mov     es, [fs:bx + RR_ES]
        mov     ds, [fs:bx + RR_DS]
        mov     ebx, [fs:bx + RR_EBX]
        sti
        cmp     byte [cs:tern_gate_kind], GATE_FAR_CALL
        je      real_far_call
        db      0xcd                ; int interrupt_number
interrupt_number:
        db      0
        jmp     real_returned
real_far_call:
        call    far [cs:tern_gate_target]
; Flags survive the moves below; the stack may not have survived the call.
real_returned:
        cli
        mov     [cs:returned_ebx], ebx
        lfs     bx, [cs:tern_gate_block]
        mov     [fs:bx + RR_EAX], eax
        mov     ax, [cs:tern_real_ss]
        mov     ss, ax
        mov     sp, [cs:tern_real_sp]
        pushf
        pop     word [fs:bx + RR_FLAGS]
        mov     eax, [cs:returned_ebx]
        mov     [fs:bx + RR_EBX], eax
        mov     [fs:bx + RR_ECX], ecx
        mov     [fs:bx + RR_EDX], edx
        mov     [fs:bx + RR_ESI], esi
        mov     [fs:bx + RR_EDI], edi
        mov     [fs:bx + RR_EBP], ebp
        mov     [fs:bx + RR_DS], ds
        mov     [fs:bx + RR_ES], es
        jmp     word [cs:way_back]

real_to_protected_mode:
        o32 lgdt [cs:tern_gdtr]
        o32 lidt [cs:tern_idtr]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     dword CODE32_SELECTOR:back_in_protected_mode

; LTR would fault on a task state segment marked busy by the last switch.
v86_to_protected_mode:
        mov     byte [cs:gdt + TSS_SELECTOR + 5], 0x89
        mov     dword [cs:tern_vcpi_switch + 0x10], back_in_protected_mode
        mov     esi, [cs:tern_vcpi_switch_linear]
        mov     ax, 0xde0c
        int     0x67

section .text
bits 32
back_in_protected_mode:
        load_flat_data_selectors
        mov     esp, [protected_esp]
        push    dword 2             ; clean flags, interrupts off
        popfd
        cld
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        ret
