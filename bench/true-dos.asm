; A program that does nothing and ends with status 0: the commands of the
; benchmark's command rows, so that what is measured is starting them.
;
;     nasm -f bin -o TRUE.COM true-dos.asm
        org     100h
        mov     ax, 4C00h
        int     21h
