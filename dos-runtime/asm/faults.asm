; The processor's exception vectors in protected mode.
;
; Each vector has an entry of EXCEPTION_ENTRY_SIZE bytes (the start-up
; builds the IDT from that spacing).  The entry pushes a dummy error code
; where the processor pushes none, then the vector number; the common part
; leaves the faulting stack at once, since that stack may be what failed,
; and reports from a stack of its own.  __morestack is where the
; split-stack prologues go when the stack would pass tern_stack_limit.
%include "layout.inc"

extern tern_fault_stack_top

global tern_exceptions, __morestack

section .text
bits 32
align 16
tern_exceptions:
%assign vector 0
%rep EXCEPTION_COUNT
        align   EXCEPTION_ENTRY_SIZE
%if vector == 8 || (vector >= 10 && vector <= 14) || vector == 17 || vector == 21 || vector == 29 || vector == 30
%else
        push    byte 0
%endif
        push    byte vector
        jmp     near fault_common
%assign vector vector + 1
%endrep

; [esp] vector, [esp+4] error code, [esp+8] faulting EIP.
fault_common:
        mov     eax, DATA32_SELECTOR
        mov     ds, ax
        mov     es, ax
        mov     ebx, [ss:esp]
        mov     ecx, [ss:esp + 8]
        mov     ss, ax
        mov     esp, tern_fault_stack_top
        push    ecx
        push    ebx
        call    tern_report_fault   ; never returns

; The split-stack prologue's call: the return address into the function
; that found the stack exhausted is at [esp].  Reported as the vector
; after the processor's own.
__morestack:
        mov     ecx, [esp]
        mov     esp, tern_fault_stack_top
        push    ecx
        push    dword STACK_OVERFLOW_VECTOR
        call    tern_report_fault
