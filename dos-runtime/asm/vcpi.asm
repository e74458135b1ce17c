; The program as a VCPI client, in virtual-8086 mode under an EMS manager.
;
; The server switches to protected mode for the program (INT 67h AX=DE0Ch)
; with the program's own page directory, GDT, IDT and task state segment,
; and back to virtual-8086 mode when the program calls its entry point.
; The directory and page table 0 are two pages of conventional memory;
; the server fills table 0 with its mapping of the first megabytes
; (DE01h), and the program adds the tables for its extended memory
; (runtime/vcpi.cpp).  The gate (gate.asm) makes the way back and forth.
%include "layout.inc"

extern gdt, tern_gdtr, tern_idtr, protected_start
global start_vcpi

section .data16
align 4
tern_vcpi_entry         dd 0        ; the server's entry: offset,
                        dw VCPI_SELECTOR ; and its code selector
tern_vcpi_tables        dw 0        ; segment of the directory; table 0 follows
tern_vcpi_first_free    dw 0        ; the first entry of table 0 the server left
align 4
; What DE0Ch loads: CR3, the linear addresses of GDTR and IDTR, LDTR, TR,
; and where protected mode begins.
tern_vcpi_switch:
                        dd 0        ; CR3
                        dd 0        ; GDTR, linear
                        dd 0        ; IDTR, linear
                        dw 0        ; LDTR: none
                        dw TSS_SELECTOR
                        dd protected_start ; EIP, then the gate's way back
                        dw CODE32_SELECTOR
tern_vcpi_switch_linear dd 0

section .text16
bits 16
; Called in virtual-8086 mode with DS at the load segment, after the
; descriptor tables are built; returns only when the server refuses.
start_vcpi:
        mov     ah, 0x48            ; the directory and table 0, 4 KiB aligned
        mov     bx, 0x300
        int     0x21
        jc      .refused
        add     ax, 0xff
        xor     al, al
        mov     [tern_vcpi_tables], ax
        mov     es, ax
        xor     di, di
        mov     cx, 4096            ; both pages cleared
        xor     ax, ax
        cld
        rep stosw
        mov     ax, es
        add     ax, 0x100
        mov     es, ax
        xor     di, di
        mov     si, gdt + VCPI_SELECTOR
        mov     ax, 0xde01
        int     0x67
        test    ah, ah
        jnz     .refused
        mov     [tern_vcpi_entry], ebx
        shr     di, 2
        mov     [tern_vcpi_first_free], di
        mov     cx, [tern_vcpi_tables]
        shr     cx, 8               ; the directory's page number
        call    physical_page
        jc      .refused
        mov     [tern_vcpi_switch], edx
        inc     cx                  ; table 0
        call    physical_page
        jc      .refused
        or      dl, 0x07            ; present, writable, user: as the server's
        mov     es, [tern_vcpi_tables]
        mov     [es:0], edx
        mov     eax, [tern_load_linear]
        add     eax, tern_gdtr
        mov     [tern_vcpi_switch + 4], eax
        mov     eax, [tern_load_linear]
        add     eax, tern_idtr
        mov     [tern_vcpi_switch + 8], eax
        mov     esi, [tern_load_linear]
        add     esi, tern_vcpi_switch
        mov     [tern_vcpi_switch_linear], esi
        cli
        mov     ax, 0xde0c          ; on to protected_start
        int     0x67
.refused:
        ret

; EDX = the physical address of page CX of the first megabyte (DE06h).
physical_page:
        mov     ax, 0xde06
        int     0x67
        test    ah, ah
        jz      .done
        stc
.done:  ret
