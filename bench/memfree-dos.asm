; Writes the free extended memory in KiB to standard output, and a line
; end: what the XMS driver reports free in all (function 88h where the
; driver is version 3 or later, which counts beyond 64 MiB, else 08h), or
; without a driver what INT 15h AX=E801h reports (the memory between 1 and
; 16 MiB and above 16 MiB), else AH=88h.  Run as a command of tern, the
; difference from a run before tern is what tern holds.
;
;     nasm -f bin -o MEMFREE.COM memfree-dos.asm
        cpu     386
        org     100h

start:  mov     ax, 4300h
        int     2fh
        cmp     al, 80h
        jne     bios
        mov     ax, 4310h
        int     2fh
        mov     [entry], bx
        mov     [entry + 2], es
        xor     ax, ax                  ; the version, BCD in AX
        call    far [entry]
        cmp     ah, 3
        jb      .small
        mov     ah, 88h
        xor     bl, bl
        call    far [entry]
        test    bl, bl
        jnz     .small
        mov     eax, edx                ; EDX: all free KiB
        jmp     print
.small: mov     ah, 08h
        call    far [entry]
        movzx   eax, dx
        jmp     print

bios:   mov     ax, 0e801h
        int     15h
        jc      .old
        test    ax, ax
        jnz     .sum
        mov     ax, cx                  ; some BIOSes answer in CX, DX
        mov     bx, dx
.sum:   movzx   eax, ax
        movzx   ebx, bx
        shl     ebx, 6
        add     eax, ebx
        jmp     print
.old:   mov     ah, 88h
        int     15h
        movzx   eax, ax

; EAX in decimal and a line end.
print:  mov     di, digits + 10
        mov     ebx, 10
.digit: xor     edx, edx
        div     ebx
        add     dl, '0'
        dec     di
        mov     [di], dl
        test    eax, eax
        jnz     .digit
        mov     dx, di
        mov     cx, digits + 12
        sub     cx, di
        mov     ah, 40h
        mov     bx, 1
        int     21h
        mov     ax, 4c00h
        int     21h

entry   dd      0
digits  times 10 db ' '
        db      13, 10
