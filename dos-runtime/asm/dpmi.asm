; The program as a 32-bit DPMI client.
;
; The host's mode switch leaves the program in 16-bit protected mode with
; selectors for its real-mode segments.  start_dpmi makes two descriptors
; of its own, 32-bit code and data, flat (4 GiB) and based at the load
; module, as the raw modes' GDT has them, and enters the common 32-bit
; start-up.  From then on DOS and the BIOS are reached through the host's
; real-mode calls (runtime/dpmi.cpp), faults through the host's exception
; handlers, and the end is INT 21h function 4Ch in protected mode, after
; the two descriptors are freed from the host's 16-bit selectors again.
%include "layout.inc"

extern tern_stack_top, tern_fault_stack_top, tern_protected_common
global start_dpmi

section .data16
align 4
tern_dpmi_entry         dd 0        ; the host's mode switch
tern_dpmi_paragraphs    dw 0        ; its private data
tern_code_selector      dw 0        ; the program's own descriptors
tern_data_selector      dw 0
first_cs                dw 0        ; the host's 16-bit selectors
first_ds                dw 0
first_ss                dw 0

section .text16
bits 16
; Called in real mode with DS at the load segment; returns only when the
; host cannot take the program.
start_dpmi:
        mov     bx, [tern_dpmi_paragraphs]
        test    bx, bx
        jz      .switch
        mov     ah, 0x48            ; the host's private data, below 1 MiB
        int     0x21
        jc      .refused
        mov     es, ax
.switch:
        mov     ax, 1               ; a 32-bit client
        call    far [tern_dpmi_entry]
        jc      .refused
        mov     [first_cs], cs
        mov     [first_ds], ds
        mov     [first_ss], ss
        call    make_descriptors
        jc      .refused
        mov     ax, [tern_data_selector]
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     esp, tern_stack_top
        push    dword [tern_code_selector]
        push    dword dpmi_protected_start
        o32 retf
.refused:
        ret

; Two descriptors from the host, set to the flat 32-bit code and data of
; the raw modes (ring 3, as the host runs its clients).  CF set on failure.
make_descriptors:
        xor     ax, ax              ; allocate CX descriptors
        mov     cx, 2
        int     0x31
        jc      .done
        mov     [tern_code_selector], ax
        mov     bx, ax
        mov     ax, 0x0003          ; the selector increment
        int     0x31
        add     ax, bx
        mov     [tern_data_selector], ax
        mov     bx, [tern_code_selector]
        mov     cx, 0xc0fa          ; 4 KiB units, 32-bit; present, ring 3, code
        call    set_descriptor
        jc      .done
        mov     bx, [tern_data_selector]
        mov     cx, 0xc0f2          ; the same for data
        call    set_descriptor
.done:  ret

; Descriptor BX: access rights CX, base the load module, limit 4 GiB.
set_descriptor:
        mov     ax, 0x0009
        int     0x31
        jc      .done
        mov     ax, 0x0007
        mov     dx, [tern_load_linear]
        mov     cx, [tern_load_linear + 2]
        int     0x31
        jc      .done
        mov     ax, 0x0008
        mov     cx, 0xffff
        mov     dx, 0xffff
        int     0x31
.done:  ret

; The end, from C++ (tern_dpmi_end): on the host's selectors again, the
; program's two descriptors go back, then DOS ends the client.  AL = the
; status.
dpmi_end16:
        mov     ds, [cs:first_ds]
        mov     ss, [cs:first_ss]
        mov     sp, REAL_STACK_SIZE  ; the first stack is the real-mode stack
        push    ax
        mov     ax, 0x0001
        mov     bx, [tern_data_selector]
        int     0x31
        mov     ax, 0x0001
        mov     bx, [tern_code_selector]
        int     0x31
        pop     ax
        mov     ah, 0x4c
        int     0x21

section .text
bits 32
dpmi_protected_start:
        push    dword 0x202         ; clean flags, interrupts on
        popfd
        jmp     tern_protected_common

; [[noreturn]] tern_dpmi_end(int status), cdecl.
tern_dpmi_end:
        mov     eax, [esp + 4]
        movzx   ecx, word [first_cs]
        push    ecx
        push    dword dpmi_end16
        retf

; The host calls an exception handler on a stack of its own with the
; return to the host, the error code and the state of the fault
; (EIP, CS, EFLAGS, ESP, SS) above it.  The handler points that state at
; dpmi_report, on the fault stack, with the vector and the faulting EIP as
; tern_report_fault's arguments, and returns to the host, which resumes
; there.  One entry per vector, DPMI_ENTRY_SIZE bytes apart.
align 16
tern_dpmi_exceptions:
%assign vector 0
%rep EXCEPTION_COUNT
        align   DPMI_ENTRY_SIZE
        push    byte vector
        jmp     near dpmi_exception
%assign vector vector + 1
%endrep

; [esp] vector, [esp+4] the return to the host (8 bytes), [esp+12] error
; code, [esp+16] EIP, [esp+20] CS, [esp+24] EFLAGS, [esp+28] ESP, [esp+32] SS.
dpmi_exception:
        push    ds
        push    eax
        push    ebx
        mov     ds, [cs:tern_data_selector]
        mov     eax, [esp + 12]     ; the vector
        mov     ebx, [esp + 12 + 16]
        mov     [tern_fault_stack_top - 8], eax
        mov     [tern_fault_stack_top - 4], ebx
        mov     dword [esp + 12 + 16], dpmi_report
        movzx   eax, word [tern_code_selector]
        mov     [esp + 12 + 20], eax
        and     dword [esp + 12 + 24], ~0x4100 ; no trace, no nested task
        mov     dword [esp + 12 + 28], tern_fault_stack_top - 8
        movzx   eax, word [tern_data_selector]
        mov     [esp + 12 + 32], eax
        pop     ebx
        pop     eax
        pop     ds
        add     esp, 4
        retf

dpmi_report:
        mov     eax, [cs:tern_data_selector]
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        call    tern_report_fault   ; never returns

; INT 3 is a software interrupt under DPMI: the protected-mode vector
; (function 0205h) comes here with EIP, CS and EFLAGS on the stack.
tern_dpmi_breakpoint:
        mov     ecx, [esp]
        mov     eax, [cs:tern_data_selector]
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     esp, tern_fault_stack_top
        push    ecx
        push    dword 3
        call    tern_report_fault   ; never returns
