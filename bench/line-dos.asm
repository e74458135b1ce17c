; Writes one long line and the exit line to standard output, for the
; longest line the DOS build reads:
;
;     LINE.COM N TEXT
;
; writes TEXT (the rest of the command tail after N and one blank; it may
; be empty), then "a" until the line holds N characters, then a line feed
; and "exit" with its line feed.  TEXT may be a command ended by ";", which
; tern then runs while it holds the whole line.  Status 1 when N is
; missing, shorter than TEXT or a write fails.
;
;     nasm -f bin -o LINE.COM line-dos.asm
        cpu     386
        org     100h

BLOCK   equ     32768

start:  cld
        mov     si, 81h
        xor     ebp, ebp                ; N
.skip:  lodsb
        cmp     al, ' '
        je      .skip
.digit: sub     al, '0'
        cmp     al, 9
        ja      .number
        imul    ebp, ebp, 10
        movzx   eax, al
        add     ebp, eax
        lodsb
        jmp     .digit
.number:
        test    ebp, ebp
        jz      failed
        add     al, '0'
        cmp     al, 13                  ; no text
        je      .fill
        mov     dx, si                  ; the text after the blank
        mov     di, si
        mov     al, 13
        mov     cx, 0ffh
        repne   scasb
        dec     di
        mov     cx, di
        sub     cx, dx
        movzx   ecx, cx
        sub     ebp, ecx
        jb      failed
        call    write
.fill:  mov     di, buffer
        mov     cx, BLOCK
        mov     al, 'a'
        rep     stosb
.block: mov     ecx, BLOCK
        cmp     ebp, ecx
        jae     .whole
        mov     ecx, ebp
.whole: jecxz   .last
        sub     ebp, ecx
        mov     dx, buffer
        call    write
        jmp     .block
.last:  mov     dx, tail
        mov     cx, tail_size
        call    write
        mov     ax, 4c00h
        int     21h

; Writes CX bytes at DX to standard output, or ends with status 1.
write:  mov     ah, 40h
        mov     bx, 1
        push    cx
        int     21h
        pop     cx
        jc      failed
        cmp     ax, cx
        jne     failed
        ret

failed: mov     ax, 4c01h
        int     21h

tail    db      10, 'exit', 10
tail_size equ $ - tail
buffer:
