; What the program leaves in real mode: its Ctrl-C (INT 23h) and
; critical-error (INT 24h) handlers, the INT 15h hook that hides the
; extended memory it took from the BIOS, and the release of everything
; DOS does not know of.
;
; The INT 15h hook lives in a block of conventional memory of its own, at
; the top: a program that hooks INT 15h after this one and stays resident
; keeps the hook as its old vector, so at the end the hook cannot go with
; the program.  It then stays, handing every call on unchanged, and its
; block is no longer the program's, so DOS keeps it.  Where the vector is
; still the hook's at the end, the old one goes back and DOS frees the
; block with the program's others.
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

; The hook's block, from its start: the data, then the code.
HOOK_OLD        equ 0               ; dd: the vector it hands calls on to
                                    ; HOOK_FREE (4), dd: layout.inc
HOOK_NEXT       equ 8               ; dd: the BIOS's E820h continuation after the pieces
HOOK_TOTAL      equ 12              ; dd: KiB above 1 MiB the start-up found
HOOK_BIOS88     equ 16              ; dw: what AH=88h answered then
HOOK_AT         equ 18              ; dw: the next E820h piece to hand out
HOOK_END        equ 20              ; dw: the end of the pieces
HOOK_PASS       equ 22              ; db: 1 once the program has ended
HOOK_SIZE       equ 24              ; dd: the bytes the BIOS gave of the entry split
HOOK_ATTRIBUTES equ 28              ; dd: its extended attributes, where it gave 24
HOOK_PIECES     equ 32              ; three E820h entries of 20 bytes
                                    ; HOOK_CODE (92): layout.inc
%if HOOK_CODE != HOOK_PIECES + 3 * 20
%error "HOOK_CODE must follow the pieces"
%endif
PIECES_MARK     equ 0x7465726e      ; EBX while pieces of a split entry are left
SMAP            equ 0x534d4150

section .data16
tern_xms_handles:       times XMS_HANDLE_COUNT dw 0
tern_interrupted        db 0        ; 1 once Ctrl-C stopped the program's call
tern_int15_segment      dw 0        ; the hook's block while it hides memory, else 0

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
; segment: copies the hook into a block at the top of conventional memory
; (last fit, so that the program's end leaves no hole below it) and points
; INT 15h at it.  CF set when DOS has no room.
hook_int15:
        mov     ax, 0x5800          ; the allocation strategy, put back below
        int     0x21
        push    ax
        mov     ax, 0x5801
        mov     bx, 2
        int     0x21
        mov     ah, 0x48
        mov     bx, (int15_hook_end - int15_hook + 15) / 16
        int     0x21
        pop     bx
        pushf
        push    ax
        mov     ax, 0x5801
        int     0x21
        pop     ax
        popf
        jc      .done
        mov     [tern_int15_segment], ax
        mov     es, ax
        mov     si, int15_hook
        xor     di, di
        mov     cx, int15_hook_end - int15_hook
        cld
        rep movsb
        mov     eax, [tern_machine_offer + OFFER_BIOS_KILOBYTES]
        mov     [es:HOOK_FREE], eax
        mov     [es:HOOK_TOTAL], eax
        mov     ah, 0x88
        int     0x15
        jnc     .sized
        xor     ax, ax
.sized: mov     [es:HOOK_BIOS88], ax
        push    es
        mov     ax, 0x3515
        int     0x21
        mov     ax, es
        pop     es
        mov     [es:HOOK_OLD], bx
        mov     [es:HOOK_OLD + 2], ax
        push    ds
        push    es
        pop     ds
        mov     ax, 0x2515
        mov     dx, HOOK_CODE
        int     0x21
        pop     ds
        clc
.done:  ret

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
        mov     ax, [cs:tern_int15_segment]
        test    ax, ax
        jz      .done
        mov     word [cs:tern_int15_segment], 0
        push    es
        mov     es, ax
        cmp     word [0x15 * 4], HOOK_CODE
        jne     .stays
        cmp     [0x15 * 4 + 2], ax
        jne     .stays
        pushf
        cli
        mov     ax, [es:HOOK_OLD]
        mov     [0x15 * 4], ax
        mov     ax, [es:HOOK_OLD + 2]
        mov     [0x15 * 4 + 2], ax
        popf
        jmp     .hooked
; Owned by DOS (8) from now on, as the end frees the program's blocks;
; written into the block's header, as no DOS call may be made from the
; critical-error handler.
.stays: mov     byte [es:HOOK_PASS], 1
        mov     ax, es
        dec     ax
        mov     es, ax
        mov     word [es:1], 8
.hooked:
        pop     es
.done:  pop     ds
        pop     si
        pop     dx
        pop     ax
        retf

; ------------------------------------------------------------- the hook
; Copied to offset 0 of its own block, so it addresses its data through CS
; at the HOOK_* offsets.  While the program holds memory it answers from
; the BIOS's sizes less what the program took from the top: AH=88h (AX:
; KiB above 1 MiB), AX=E801h (AX and CX: KiB from 1 to 16 MiB, BX and DX:
; 64 KiB blocks above) and AX=E820h (the program's memory a reserved piece
; of the usable entry it lies in).  Everything else goes to the old vector.
align 16
int15_hook:
        times HOOK_CODE db 0
        cmp     byte [cs:HOOK_PASS], 0
        jne     .chain
        cmp     ah, 0x88
        je      .size
        cmp     ax, 0xe801
        je      .e801
        cmp     ax, 0xe820
        jne     .chain
        cmp     edx, SMAP
        je      .e820
.chain: jmp     far [cs:HOOK_OLD]
; What the BIOS said less what the program holds, at least 0.
.size:  push    ebx
        push    eax
        mov     ebx, [cs:HOOK_TOTAL]
        sub     ebx, [cs:HOOK_FREE]
        movzx   eax, word [cs:HOOK_BIOS88]
        sub     eax, ebx
        jnc     .fits
        xor     eax, eax
.fits:  mov     bx, ax
        pop     eax
        mov     ax, bx
        pop     ebx
        jmp     .clear
.e801:  push    eax
        mov     eax, [cs:HOOK_FREE]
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
        jmp     .clear
.e820:  cmp     ebx, PIECES_MARK
        je      .piece
        pushf
        call    far [cs:HOOK_OLD]
        jc      .carry
        cmp     eax, SMAP
        jne     .clear
        call    split_entry
        jmp     .clear
.piece: mov     ax, [cs:HOOK_AT]
        cmp     ax, [cs:HOOK_END]
        jae     .carry
        call    next_piece
        mov     ecx, [cs:HOOK_SIZE]
        cmp     ecx, 24
        jb      .sized
        mov     eax, [cs:HOOK_ATTRIBUTES]
        mov     [es:di + 20], eax
.sized: mov     eax, SMAP
; Returns with the carry clear in the flags that IRET restores.
.clear: push    bp
        mov     bp, sp
        and     byte [bp + 6], 0xfe
        pop     bp
        iret
.carry: push    bp
        mov     bp, sp
        or      byte [bp + 6], 1
        pop     bp
        iret

; The entry the BIOS put at ES:DI (ECX bytes), when it is usable memory
; that the program's memory overlaps: split into what lies below it, the
; reserved part and what lies above, the first of them at ES:DI, the
; others queued for the calls that follow (EBX = PIECES_MARK until the
; last).  Each piece is as long as the BIOS's entry, with its extended
; attributes where it has them.  Preserves every register but EBX.
split_entry:
        cmp     dword [es:di + 16], 1
        jne     .keep
        cmp     dword [es:di + 4], 0
        jne     .keep               ; from 4 GiB on: above the program's memory
        mov     [cs:HOOK_SIZE], ecx
        push    eax
        mov     eax, [es:di + 20]
        mov     [cs:HOOK_ATTRIBUTES], eax
        push    ecx
        push    edx
        push    esi
        push    ebp
        mov     esi, [cs:HOOK_FREE]
        shl     esi, 10
        add     esi, 0x100000       ; ESI: the program's memory from here
        mov     ecx, [cs:HOOK_TOTAL]
        shl     ecx, 10
        add     ecx, 0x100000       ; ECX: to here
        mov     eax, [es:di]
        xor     edx, edx
        add     eax, [es:di + 8]
        adc     edx, [es:di + 12]   ; EDX:EAX: the entry's end
        mov     ebp, [es:di]        ; EBP: its start
        cmp     ebp, ecx
        jae     .none
        test    edx, edx
        jnz     .over
        cmp     eax, esi
        jbe     .none
.over:  mov     [cs:HOOK_NEXT], ebx
        mov     bx, HOOK_PIECES
        cmp     ebp, esi
        jae     .held
        push    esi
        sub     esi, ebp
        mov     dword [cs:bx + 4], 0
        mov     [cs:bx + 8], esi
        pop     esi
        mov     [cs:bx], ebp
        mov     dword [cs:bx + 12], 0
        mov     dword [cs:bx + 16], 1
        add     bx, 20
        mov     ebp, esi
.held:  mov     [cs:bx], ebp        ; from the later of the two starts
        mov     dword [cs:bx + 4], 0
        push    eax
        test    edx, edx
        jnz     .cap
        cmp     eax, ecx
        jbe     .ends
.cap:   mov     eax, ecx            ; to the earlier of the two ends
.ends:  sub     eax, ebp
        mov     [cs:bx + 8], eax
        pop     eax
        mov     dword [cs:bx + 12], 0
        mov     dword [cs:bx + 16], 2
        add     bx, 20
        test    edx, edx
        jnz     .above
        cmp     eax, ecx
        jbe     .queued
.above: mov     [cs:bx], ecx
        mov     dword [cs:bx + 4], 0
        sub     eax, ecx
        sbb     edx, 0
        mov     [cs:bx + 8], eax
        mov     [cs:bx + 12], edx
        mov     dword [cs:bx + 16], 1
        add     bx, 20
.queued:
        mov     [cs:HOOK_END], bx
        mov     word [cs:HOOK_AT], HOOK_PIECES
        call    next_piece
.none:  pop     ebp
        pop     esi
        pop     edx
        pop     ecx
        pop     eax
.keep:  ret

; Copies the queued piece at HOOK_AT to ES:DI; EBX: PIECES_MARK while more
; are queued, else the BIOS's continuation.  Preserves every other register.
next_piece:
        push    si
        push    di
        push    cx
        push    ds
        push    cs
        pop     ds
        mov     si, [HOOK_AT]
        mov     cx, 20
        cld
        rep movsb
        mov     [HOOK_AT], si
        mov     ebx, PIECES_MARK
        cmp     si, [HOOK_END]
        jb      .more
        mov     ebx, [HOOK_NEXT]
.more:  pop     ds
        pop     cx
        pop     di
        pop     si
        ret
int15_hook_end:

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
