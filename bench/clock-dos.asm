; Writes the processor's time-stamp counter to standard output, as 16 hex
; digits and a line end.  Under DOSBox the counter runs in emulated cycles
; (with fixed cycles: the emulated milliseconds times the cycles per
; millisecond), so two readings around a program give its emulated cost,
; whatever the host's own speed.  Where DISKTIME.COM is resident, the
; ticks it counted inside the disk BIOS are taken off.
;
;     nasm -f bin -o CLOCK.COM clock-dos.asm
        cpu     586
        org     100h

        mov     ax, 3513h
        int     21h
        rdtsc
        cmp     dword [es:103h], 'DTIM'
        jne     .write
        sub     eax, [es:107h]
        sbb     edx, [es:10Bh]
.write:
        mov     di, digits
        mov     ebx, edx
        call    hex
        mov     ebx, eax
        call    hex
        mov     ah, 40h
        mov     bx, 1
        mov     cx, 18
        mov     dx, digits
        int     21h
        mov     ax, 4c00h
        int     21h

; Eight hex digits of EBX at DI.
hex:    mov     cx, 8
.digit: rol     ebx, 4
        mov     dl, bl
        and     dl, 15
        add     dl, '0'
        cmp     dl, '9'
        jbe     .put
        add     dl, 'a' - '9' - 1
.put:   mov     [di], dl
        inc     di
        loop    .digit
        ret

digits  times 16 db '0'
        db      13, 10
