; INT15.COM: takes every free block of conventional memory and fills it
; with code that ends the machine (OUT to the QEMU exit port, else it
; hangs), then prints what INT 15h answers: AH=88h, AX=E801h and every
; entry of AX=E820h, asked with room for 24 bytes, with the bytes given.  A handler left behind in memory that DOS has since
; given away runs into the fill; the answers themselves show what the
; extended memory looks like to the next program.
;
; Build: nasm -f bin -o INT15.COM int15.asm
        cpu     386
        org     100h

start:  mov     sp, stack_top
        mov     ah, 0x4a            ; keep only this program and its stack
        mov     bx, (stack_top - start + 0x100 + 15) / 16
        int     0x21
.take:  mov     ah, 0x48
        mov     bx, 0xffff
        int     0x21
        test    bx, bx
        jz      .full
        mov     ah, 0x48
        int     0x21
        jc      .full
        call    fill
        jmp     .take
.full:
        mov     ah, 0x88
        clc
        int     0x15
        setc    [carry]
        push    ax
        mov     si, t88
        call    text
        pop     ax
        call    carry_and_ax
        call    line_end
        mov     ax, 0xe801
        xor     bx, bx
        xor     cx, cx
        xor     dx, dx
        clc
        int     0x15
        setc    [carry]
        push    dx
        push    cx
        push    bx
        push    ax
        mov     si, te801
        call    text
        pop     ax
        call    carry_and_ax
        pop     ax
        call    hex16
        pop     ax
        call    hex16
        pop     ax
        call    hex16
        call    line_end
        xor     ebx, ebx
.entry: mov     eax, 0xe820
        mov     edx, 0x534d4150
        mov     ecx, 24
        push    cs
        pop     es
        mov     di, entry
        clc
        int     0x15
        jc      .done
        cmp     eax, 0x534d4150
        jne     .done
        push    ebx
        push    ecx
        mov     si, te820
        call    text
        mov     eax, [entry + 4]
        call    hex32
        mov     eax, [entry]
        call    hex32
        mov     eax, [entry + 12]
        call    hex32
        mov     eax, [entry + 8]
        call    hex32
        mov     eax, [entry + 16]
        call    hex32
        pop     eax
        call    hex32
        call    line_end
        pop     ebx
        test    ebx, ebx
        jnz     .entry
.done:  mov     ax, 0x4c00
        int     0x21

; Fills BX paragraphs from segment AX.
fill:   push    es
        mov     es, ax
.para:  xor     di, di
        mov     cx, 8
        mov     ax, 0xf4e6          ; E6 F4: OUT F4h, AL (F4 alone: HLT)
        rep stosw
        mov     ax, es
        inc     ax
        mov     es, ax
        dec     bx
        jnz     .para
        pop     es
        ret

; " C AAAA": the carry flag the call left, and AX.
carry_and_ax:
        push    ax
        mov     al, ' '
        call    char
        mov     al, [carry]
        add     al, '0'
        call    char
        pop     ax
hex16:  push    eax
        shl     eax, 16
        mov     cx, 4
        jmp     digits
hex32:  push    eax
        mov     cx, 8
digits: push    eax
        mov     al, ' '
        call    char
        pop     eax
.next:  rol     eax, 4
        push    eax
        and     al, 15
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 7
.put:   call    char
        pop     eax
        loop    .next
        pop     eax
        ret

line_end:
        mov     si, crlf
text:   lodsb
        test    al, al
        jz      .end
        call    char
        jmp     text
.end:   ret

char:   push    ax
        push    dx
        mov     dl, al
        mov     ah, 0x02
        int     0x21
        pop     dx
        pop     ax
        ret

t88     db      "88", 0
te801   db      "E801", 0
te820   db      "E820", 0
crlf    db      13, 10, 0
carry   db      0
align 4
entry   times 24 db 0
        times 512 db 0
stack_top:
