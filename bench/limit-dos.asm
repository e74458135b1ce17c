; The design limit of the DOS build, for the benchmark's inputs: tern's
; observable behaviour on input whose lines hold no command, with the least
; work DOS allows.  A .COM program in real mode: INT 21h reads of 32 KiB,
; Ctrl-Z found with one scan of each block, line ends with another, and of
; each line only the characters needed to tell the exit word from other
; lines are looked at (text mode drops every carriage return, so those
; are skipped).  The prompt is one INT 21h write per line; the page mark
; after a line end on a file is dropped, the end of input and the exit
; word end the program as they end tern.
;
; It runs no commands: a ";" anywhere in the input ends it with status 3
; and a message, so the check against tern cannot pass on such an input.
;
;     nasm -f bin -o LIMIT.COM limit-dos.asm
        cpu     386
        org     100h

BLOCK   equ     32768

start:  cld
        mov     si, buffer
        mov     ax, 4400h               ; device information of handle 0
        xor     bx, bx
        int     21h
        jc      line
        test    dl, 80h                 ; a device: no page marks
        jnz     line
        mov     byte [regular], 1

; A new line: the prompt, then its first characters one by one.
line:   mov     dx, prompt
        mov     cx, prompt_size
        mov     bx, 1
        call    write
        xor     bp, bp                  ; characters of the line but CRs, up to 5
.head:  cmp     si, [fill]
        jb      .char
        call    refill
        jz      .ended
.char:  lodsb
        cmp     al, 10
        je      line_end
        cmp     al, 13
        je      .head
        mov     [head + bp], al
        inc     bp
        cmp     bp, 5
        jb      .head
; The rest of the line: one scan per block for its line feed.
.rest:  mov     di, si
        mov     cx, [fill]
        sub     cx, si
        jcxz    .more
        mov     al, 10
        repne   scasb
        mov     si, di
        je      line_end
.more:  call    refill
        jnz     .rest
.ended: test    bp, bp                  ; a last line without a line feed
        jz      end_of_input
        call    exit_word
        jmp     line

line_end:
        call    exit_word
        cmp     byte [regular], 0
        je      line
        cmp     si, [fill]
        jb      .look
        call    refill
        jz      line
.look:  cmp     byte [si], 12           ; a page mark right after the line end
        jne     line
        inc     si
        jmp     line

; Ends the program at the exit word: BP characters in HEAD.
exit_word:
        cmp     bp, 4
        jne     .no
        cmp     dword [head], 'exit'
        jne     .no
        mov     dx, crlf
        mov     cx, 2
        mov     bx, 1
        call    write
        mov     ax, 4c00h
        int     21h
.no:    ret

end_of_input:
        mov     dx, crlf
        mov     cx, 2
        mov     bx, 1
        call    write
        mov     dx, report
        mov     cx, report_size
        mov     bx, 2
        call    write
        mov     ax, 4c01h
        int     21h

; Reads the next block to BUFFER; SI at its start.  ZF set when the input
; has ended (Ctrl-Z or the end of the file).
refill: cmp     byte [ended], 0
        jne     .none
        mov     ah, 3fh
        xor     bx, bx
        mov     cx, BLOCK
        mov     dx, buffer
        int     21h
        jc      .failed
        mov     si, buffer
        mov     dx, ax                  ; the count read
        mov     cx, ax
        jcxz    .end
        mov     di, si
        mov     al, 26                  ; Ctrl-Z ends the input
        repne   scasb
        jne     .whole
        dec     di
        mov     byte [ended], 1
        mov     cx, di
        sub     cx, si
        jcxz    .end
        jmp     .cut
.whole: mov     cx, dx
        mov     di, si
        add     di, dx
.cut:   mov     [fill], di
        push    di
        mov     di, si
        mov     al, ';'
        repne   scasb
        pop     di
        je      command
        or      sp, sp                  ; ZF clear
        ret
.end:   mov     byte [ended], 1
        mov     [fill], si
.none:  cmp     al, al                  ; ZF set
        ret
.failed:
        mov     ax, 4c01h
        int     21h

command:
        mov     dx, refusal
        mov     cx, refusal_size
        mov     bx, 2
        call    write
        mov     ax, 4c03h
        int     21h

; Writes CX bytes at DX to handle BX, or ends with status 1 as tern does.
write:  mov     ah, 40h
        int     21h
        jc      .failed
        cmp     ax, cx
        jne     .failed
        ret
.failed:
        mov     ax, 4c01h
        int     21h

prompt  db      'tern$ '
prompt_size equ $ - prompt
crlf    db      13, 10
report  db      13, 10, 'raised END_OF_INPUT_ERROR', 13, 10
report_size equ $ - report
refusal db      'limit: the input holds a command; this program runs none', 13, 10
refusal_size equ $ - refusal
regular db      0
ended   db      0
fill    dw      buffer
head    times 6 db 0
buffer:
