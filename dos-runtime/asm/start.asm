; The 16-bit start-up of a tern DOS program.
;
; DOS starts the load module in real mode.  This file checks for a 386,
; shrinks the program's memory block to what it uses, finds out what the
; machine offers (offer.asm) and lets tern_choose_mode (C++) choose the
; mode.  In the raw modes it switches the A20 line on (through XMS, else
; itself, hiding the extended memory it takes behind an INT 15h hook),
; builds the descriptor tables and enters 32-bit protected mode with flat
; selectors based at the load module.  Then it calls the C++ start-up,
; main and exit; everything else is C++.  Where the mode is refused it
; says why on standard error and ends with status 2.
;
; Map: .entry16 (the first bytes of the module), .text16 (real mode),
; .data16 (the variables both modes share), .text (the 32-bit entry).
%include "layout.inc"

extern tern_bss_start, tern_bss_end, tern_memory_end
extern tern_exceptions              ; faults.asm: one entry per vector
extern install_dos_handlers, hook_int15 ; interrupts.asm
extern gather_offer                 ; offer.asm
extern a20_enable, a20_restore      ; a20.asm
extern start_dpmi                   ; dpmi.asm
extern start_vcpi                   ; vcpi.asm
extern refuse_cpu, refuse_memory, refuse_v86, refuse_extended, refuse_a20, refuse_dpmi
extern refuse_vcpi                  ; refusal.asm

global tern_gdtr, tern_idtr, tern_real_idtr, gdt, build_tables, protected_start
extern tern_real_jump_segment
global tern_stack_limit, tern_stack_top
global tern_fault_stack_top

; ------------------------------------------------------------- the entry
section .entry16 progbits alloc exec nowrite align=16
bits 16
global dos_entry
dos_entry:
        jmp     real_start
        times STACK_LIMIT_OFFSET - ($ - $$) db 0
tern_stack_limit:
        dd      0                   ; set below, once the stack is known

; ------------------------------------------------------------ real mode
section .text16 progbits alloc exec nowrite align=16
bits 16

; DS and ES hold the PSP's segment on entry, CS the load module's.
real_start:
        mov     ax, cs
        mov     ds, ax
        mov     [tern_psp_segment], es
        mov     [tern_load_segment], ax
        mov     bx, [es:0x2c]       ; a DPMI host puts a selector there
        mov     [tern_environment_segment], bx
        mov     [tern_real_jump_segment], ax
        call    check_386
        jc      refuse_cpu
        movzx   esp, sp             ; the 16-bit C++ code addresses its stack by ESP
        call    shrink_memory
        jc      refuse_memory
        call    gather_offer
        push    dword tern_machine_offer
        mov     eax, tern_choose_mode
        call    eax                 ; 32-bit near call: EIP pushed, as the 16-bit C++ returns
        add     sp, 4
        mov     [tern_mode], al
        cmp     al, MODE_RAW_XMS
        je      start_raw_xms
        cmp     al, MODE_RAW_BIOS
        je      start_raw_bios
        cmp     al, MODE_REFUSED_MEMORY
        je      refuse_extended
        cmp     al, MODE_VCPI
        je      start_vcpi_mode
        cmp     al, MODE_DPMI
        jne     refuse_v86
        call    build_tables        ; the real-mode stack, the stack limit
        call    install_dos_handlers
        call    start_dpmi          ; returns only when the host refuses
        jmp     refuse_dpmi

; A20 on through the driver (a local enable, undone at the end).
start_raw_xms:
        mov     ah, 0x05
        call    far [tern_xms_entry]
        cmp     ax, 1
        jne     refuse_a20
        mov     byte [tern_a20_method], A20_XMS
        jmp     start_raw

; Through the VCPI server, with A20 on through the XMS driver, from which
; the memory comes.
start_vcpi_mode:
        mov     ah, 0x05
        call    far [tern_xms_entry]
        cmp     ax, 1
        jne     refuse_a20
        mov     byte [tern_a20_method], A20_XMS
        call    build_tables
        call    install_dos_handlers
        call    start_vcpi          ; returns only when the server refuses
        call    a20_restore
        jmp     refuse_vcpi

; A20 on by the program itself, and the INT 15h hook in place, which
; reports less extended memory as the heap takes it from the top.
start_raw_bios:
        call    a20_enable
        jc      refuse_a20
        call    hook_int15
        jnc     start_raw
        call    a20_restore
        jmp     refuse_memory
start_raw:
        call    build_tables
        call    install_dos_handlers
        jmp     enter_protected_mode

; An 8086 keeps flag bits 12-15 set, a 286 in real mode keeps them clear;
; only a 386 or later lets them be changed.  CF set when it is no 386.
check_386:
        pushf
        pop     ax
        and     ax, 0x0fff
        push    ax
        popf
        pushf
        pop     ax
        and     ax, 0xf000
        cmp     ax, 0xf000
        je      .old
        or      ax, 0xf000
        push    ax
        popf
        pushf
        pop     ax
        test    ax, 0xf000
        jz      .old
        clc
        ret
.old:   stc
        ret

; Keeps the PSP, the load module, its bss and its stacks: everything up to
; tern_memory_end.  CF set when DOS refuses.
shrink_memory:
        mov     bx, [tern_load_segment]
        sub     bx, [tern_psp_segment]
        mov     eax, tern_memory_end
        add     eax, 15
        shr     eax, 4
        add     bx, ax
        mov     es, [tern_psp_segment]
        mov     ah, 0x4a
        int     0x21
        ret

; Fills in the linear base of every descriptor, the exception gates and
; the pseudo-descriptors, and the real-mode stack.
build_tables:
        movzx   eax, word [tern_load_segment]
        shl     eax, 4
        mov     [tern_load_linear], eax
        mov     si, gdt + 8
.base:  mov     [si + 2], ax        ; base bits 0-15
        ror     eax, 16
        mov     [si + 4], al        ; bits 16-23
        mov     [si + 7], ah        ; bits 24-31
        ror     eax, 16
        add     si, 8
        cmp     si, gdt_based_end
        jb      .base
        mov     ebx, eax
        add     eax, tss            ; the task state segment, for VCPI
        mov     [gdt + TSS_SELECTOR + 2], ax
        shr     eax, 16
        mov     [gdt + TSS_SELECTOR + 4], al
        mov     [gdt + TSS_SELECTOR + 7], ah
        mov     eax, ebx
        add     eax, gdt
        mov     [tern_gdtr + 2], eax
        mov     eax, ebx
        add     eax, idt
        mov     [tern_idtr + 2], eax
        call    build_idt
        ; the real-mode stack: a segment that starts at its bottom
        mov     eax, real_stack
        shr     eax, 4
        add     ax, [tern_load_segment]
        mov     [tern_real_ss], ax
        mov     word [tern_real_sp], REAL_STACK_SIZE
        mov     dword [tern_stack_limit], tern_stack_bottom + 256 + STACK_LEAF_ROOM
        ret

; One interrupt gate per exception vector, each to its entry in faults.asm.
build_idt:
        mov     di, idt
        mov     esi, tern_exceptions
        mov     cx, EXCEPTION_COUNT
.gate:  mov     [di], si            ; offset bits 0-15
        mov     word [di + 2], CODE32_SELECTOR
        mov     word [di + 4], 0x8e00 ; present, ring 0, 32-bit interrupt gate
        mov     eax, esi
        shr     eax, 16
        mov     [di + 6], ax        ; offset bits 16-31
        add     esi, EXCEPTION_ENTRY_SIZE
        add     di, 8
        loop    .gate
        ret

; Interrupts stay off in protected mode: the IDT holds only the exception
; gates, and the hardware interrupts wait in the PIC until the next DOS call.
enter_protected_mode:
        cli
        o32 lgdt [tern_gdtr]
        o32 lidt [tern_idtr]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     dword CODE32_SELECTOR:protected_start

; ----------------------------------------------------- shared variables
section .data16 progbits alloc noexec write align=16
tern_load_segment       dw 0
tern_psp_segment        dw 0
tern_environment_segment dw 0
tern_real_ss            dw 0
tern_real_sp            dw 0
                        dw 0        ; keeps the doublewords aligned
tern_load_linear        dd 0
tern_xms_entry          dd 0        ; far address of the XMS driver
tern_mode               db MODE_REFUSED_V86
; Pseudo-descriptors: limit, then linear base; padded to 8 bytes.
tern_gdtr               dw gdt_end - gdt - 1
                        dd 0
                        dw 0
tern_idtr               dw idt_end - idt - 1
                        dd 0
                        dw 0
tern_real_idtr          dw 0x3ff    ; the real-mode interrupt vectors at 0
                        dd 0
                        dw 0
align 8
; Bases are filled in by build_tables; limits in 4 KiB units for the flat ones.
gdt:    dq 0
        dw 0xffff, 0, 0x9a00, 0x00cf ; CODE32_SELECTOR
        dw 0xffff, 0, 0x9200, 0x00cf ; DATA32_SELECTOR
        dw 0xffff, 0, 0x9a00, 0x0000 ; CODE16_SELECTOR
        dw 0xffff, 0, 0x9200, 0x0000 ; DATA16_SELECTOR
gdt_based_end:                      ; the ones above are based at the load module
        dw TSS_SIZE - 1, 0, 0x8900, 0 ; TSS_SELECTOR: an available 32-bit TSS
        dw 0xffff, 0, 0x9200, 0x00cf ; ZERO_DATA_SELECTOR: flat 4 GiB from 0
        times 3 dq 0                ; VCPI_SELECTOR: the VCPI server's three
gdt_end:
align 4
tss:    times TSS_SIZE db 0
idt:    times EXCEPTION_COUNT dq 0
idt_end:

; ------------------------------------------------------------------ bss
; Not cleared: DOS calls and faults use them only after writing them.
section .bss16 nobits alloc noexec write align=16
real_stack:             resb REAL_STACK_SIZE
tern_transfer_buffer:   resb TRANSFER_SIZE

; The fault stack lies above the limit that the stack checks compare with.
section .stack nobits alloc noexec write align=16
tern_stack_bottom:      resb STACK_SIZE
tern_stack_top:
fault_stack:            resb FAULT_STACK_SIZE
tern_fault_stack_top:

; ------------------------------------------------------- protected mode
section .text
bits 32
; Flags as a 386 leaves them after reset: NT and IOPL may arrive set from
; real mode, and interrupts stay off.
protected_start:
        load_flat_data_selectors
        mov     esp, tern_stack_top
        push    dword 2
        popfd
; The DPMI start-up joins here with the stack and selectors set and the
; interrupts on, as a DPMI client keeps them.
global tern_protected_common
tern_protected_common:
        cld
        mov     edi, tern_bss_start
        mov     ecx, tern_bss_end
        sub     ecx, edi
        xor     eax, eax
        rep stosb
        call    tern_c_start        ; fills in the argument count and vector
        push    dword [tern_argument_vector]
        push    dword [tern_argument_count]
        call    main
        add     esp, 8
        push    eax
        call    exit
