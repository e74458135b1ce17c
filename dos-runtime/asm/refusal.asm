; What the start-up says when the program cannot run: one line on
; standard error, then the end with status 2.  Entered with a jump, in
; real mode (or virtual-8086 mode).
%include "layout.inc"

global refuse_cpu, refuse_memory, refuse_v86, refuse_extended, refuse_a20, refuse_dpmi
global refuse_vcpi

section .text16
bits 16
; Messages and the status (2) of a program that cannot start.
refuse_cpu:
        mov     dx, no_386_text
        mov     cx, no_386_length
        jmp     refuse
refuse_v86:
        mov     dx, v86_text
        mov     cx, v86_length
        jmp     refuse
refuse_memory:
        mov     dx, memory_text
        mov     cx, memory_length
        jmp     refuse
refuse_extended:
        mov     dx, extended_text
        mov     cx, extended_length
        jmp     refuse
refuse_a20:
        mov     dx, a20_text
        mov     cx, a20_length
        jmp     refuse
refuse_dpmi:
        mov     dx, dpmi_text
        mov     cx, dpmi_length
        jmp     refuse
refuse_vcpi:
        mov     dx, vcpi_text
        mov     cx, vcpi_length
refuse:
        push    cs
        pop     ds
        mov     bx, 2
        mov     ah, 0x40
        int     0x21
        mov     ax, 0x4c02
        int     0x21

no_386_text     db "This program needs a 386 or later.", 13, 10
no_386_length   equ $ - no_386_text
v86_text        db "This program cannot run in virtual-8086 mode without DPMI or VCPI.", 13, 10
v86_length      equ $ - v86_text
memory_text     db "Not enough conventional memory.", 13, 10
memory_length   equ $ - memory_text
extended_text   db "This program needs extended memory: an XMS driver or 64 KiB from the BIOS.", 13, 10
extended_length equ $ - extended_text
a20_text        db "This program cannot switch the A20 line on.", 13, 10
a20_length      equ $ - a20_text
dpmi_text       db "The DPMI host refused this program.", 13, 10
dpmi_length     equ $ - dpmi_text
vcpi_text       db "The VCPI server refused this program.", 13, 10
vcpi_length     equ $ - vcpi_text

