; What the machine offers, found in real (or virtual-8086) mode and stored
; in tern_machine_offer (struct Machine_Offer, runtime/mode.hpp) for the
; mode choice.
%include "layout.inc"

global gather_offer

section .data16
align 4
tern_machine_offer:     times OFFER_SIZE db 0

section .text16
bits 16
; DS is the load segment.
gather_offer:
        smsw    ax
        and     al, 1
        mov     [tern_machine_offer + OFFER_VIRTUAL_8086], al
        call    find_dpmi
        call    find_vcpi
        call    find_xms
        cmp     byte [tern_machine_offer + OFFER_VIRTUAL_8086], 0
        jne     .done
        cmp     byte [tern_machine_offer + OFFER_XMS], 0
        jne     .done
        call    bios_kilobytes
        mov     [tern_machine_offer + OFFER_BIOS_KILOBYTES], eax
.done:  ret

; A DPMI host that takes 32-bit clients: INT 2Fh AX=1687h answers AX = 0
; and BX bit 0 set, with the mode switch in ES:DI and the paragraphs of
; private data it needs in SI.
find_dpmi:
        mov     al, [tern_avoid_dpmi]
        mov     [tern_machine_offer + OFFER_AVOID_DPMI], al
        mov     ax, 0x1687
        int     0x2f
        test    ax, ax
        jnz     .none
        test    bl, 1
        jz      .none
        mov     [tern_dpmi_entry], di
        mov     [tern_dpmi_entry + 2], es
        mov     [tern_dpmi_paragraphs], si
        mov     byte [tern_machine_offer + OFFER_DPMI_32], 1
.none:  ret

; VCPI, when an EMS driver is there to answer INT 67h: a device named
; EMMXXXX0, whose header the vector's segment holds.
find_vcpi:
        mov     ax, 0x3567
        int     0x21
        mov     ax, es
        test    ax, ax
        jz      .none
        mov     di, 0x0a
        mov     si, emm_name
        mov     cx, 8
        cld
        repe cmpsb
        jne     .none
        mov     ax, 0xde00
        int     0x67
        test    ah, ah
        jnz     .none
        mov     byte [tern_machine_offer + OFFER_VCPI], 1
.none:  ret

emm_name        db "EMMXXXX0"

; The XMS driver's entry, when INT 2Fh AX=4300h says there is one.
find_xms:
        mov     ax, 0x4300
        int     0x2f
        cmp     al, 0x80
        jne     .none
        mov     ax, 0x4310
        int     0x2f
        mov     [tern_xms_entry], bx
        mov     [tern_xms_entry + 2], es
        mov     byte [tern_machine_offer + OFFER_XMS], 1
.none:  ret

; EAX = the extended memory in KiB that lies in one piece from 1 MiB up:
; INT 15h AX=E801h (KiB up to 16 MiB, then 64 KiB blocks, which continue
; it only when nothing is missing below 16 MiB), else AH=88h, else 0.
; Some BIOSes answer E801h in CX and DX alone.
bios_kilobytes:
        mov     ax, 0xe801
        xor     bx, bx
        xor     cx, cx
        xor     dx, dx
        int     0x15
        jc      .old
        test    ax, ax
        jnz     .have
        mov     ax, cx
        mov     bx, dx
.have:  movzx   eax, ax
        cmp     eax, 15 * 1024
        jb      .done
        movzx   ebx, bx
        shl     ebx, 6
        add     eax, ebx
.done:  ret
.old:   mov     ah, 0x88
        int     0x15
        jc      .none
        movzx   eax, ax
        ret
.none:  xor     eax, eax
        ret

; The same for C++, through the gate's far call: EAX = the KiB that INT 15h
; reports now, which the program's own hook lowers.
tern_bios_query:
        call    bios_kilobytes
        retf
