; Stays resident and counts the time-stamp counter's ticks spent inside the
; disk BIOS (INT 13h), which CLOCK.COM takes off its readings.  On a QEMU
; machine that counts guest instructions, the BIOS waits for each disk
; transfer by polling, and a transfer completes when the host gets round to
; it: the waits, and with them the count, follow the host's load.  Left
; out, the count is the same on every run; what goes with them is the
; BIOS's own work for the disk, the same for every program that reads the
; same sectors.
;
;     nasm -f bin -o DISKTIME.COM disktime-dos.asm
        cpu     586
        org     100h

start:  jmp     near install
; CLOCK.COM finds these through the INT 13h vector: the mark at offset
; 103h, the ticks at 107h.
mark    db      'DTIM'
spent   dd      0, 0
old13   dd      0
begin   dd      0, 0

handler:
        push    eax
        push    edx
        rdtsc
        mov     [cs:begin], eax
        mov     [cs:begin + 4], edx
        pop     edx
        pop     eax
        pushf
        call    far [cs:old13]
        pushf                           ; the BIOS's answer, carry and all
        push    eax
        push    edx
        rdtsc
        sub     eax, [cs:begin]
        sbb     edx, [cs:begin + 4]
        add     [cs:spent], eax
        adc     [cs:spent + 4], edx
        pop     edx
        pop     eax
        popf
        retf    2

install:
        mov     ax, 3513h
        int     21h
        mov     [old13], bx
        mov     [old13 + 2], es
        mov     ax, 2513h
        mov     dx, handler
        int     21h
        mov     es, [2Ch]               ; the environment is not needed
        mov     ah, 49h
        int     21h
        mov     dx, (install - $$ + 100h + 15) / 16
        mov     ax, 3100h
        int     21h
