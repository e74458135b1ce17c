; ALLOC15.COM: a resident user of extended memory without a driver, in
; the classic way of the BIOS's interface.
;
;   ALLOC15 I   takes the top MiB of what INT 15h AX=E801h reports (the
;               memory from 1 MiB up in one piece), fills it with a
;               pattern through the BIOS's block move (AH=87h), hooks
;               INT 15h so that AH=88h and AX=E801h report no more than
;               what lies below the block, and stays resident.
;   ALLOC15 C   asks the resident copy where its block is and reads it
;               back: "intact" (status 0) or where it was overwritten
;               (status 1); status 2 when no copy is resident.
;
; Each dword of the block holds its own linear address XOR PATTERN, so a
; write anywhere in it shows.
;
; Build: nasm -f bin -o ALLOC15.COM alloc15.asm
        cpu     386
        org     100h

PATTERN         equ 0xa115a115
BLOCK           equ 0x100000        ; bytes held
ASK_AX          equ 0xa115          ; INT 15h: where is the block (EDX = ASK_KEY)
ASK_KEY         equ 0x414c4c4f
ANSWER_KEY      equ 0x31354f4b

start:  jmp     main

old15   dd      0
held    dd      0                   ; the block's linear address
below   dd      0                   ; KiB above 1 MiB below the block

; The resident hook: answers where the block is, and lowers AH=88h and
; AX=E801h to what lies below it; everything else goes on unchanged.
on15:   cmp     ax, ASK_AX
        jne     .not_ask
        cmp     edx, ASK_KEY
        jne     .not_ask
        mov     ebx, [cs:held]
        mov     edx, ANSWER_KEY
        jmp     .clear
.not_ask:
        cmp     ah, 0x88
        je      .e88
        cmp     ax, 0xe801
        je      .e801
        jmp     far [cs:old15]
.e88:   pushf
        call    far [cs:old15]
        jc      .carry
        push    eax
        movzx   eax, ax
        cmp     eax, [cs:below]
        pop     eax
        jbe     .clear
        mov     ax, [cs:below]
        cmp     dword [cs:below], 0xffff
        jbe     .clear
        mov     ax, 0xffff
        jmp     .clear
.e801:  pushf
        call    far [cs:old15]
        jc      .carry
        push    esi
        push    edi
        test    ax, ax
        jnz     .ax
        mov     ax, cx
        mov     bx, dx
.ax:    movzx   esi, ax             ; ESI: what the chain reports, in KiB
        cmp     esi, 15 * 1024
        jb      .total
        movzx   edi, bx
        shl     edi, 6
        add     esi, edi
.total: cmp     esi, [cs:below]
        jbe     .keep
        mov     esi, [cs:below]
        xor     bx, bx
        cmp     esi, 15 * 1024
        jbe     .low
        lea     edi, [esi - 15 * 1024]
        shr     edi, 6
        mov     bx, di
        mov     si, 15 * 1024
.low:   mov     ax, si
.keep:  mov     cx, ax
        mov     dx, bx
        pop     edi
        pop     esi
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
resident_end:

main:   mov     si, 0x81
.skip:  lodsb
        cmp     al, ' '
        je      .skip
        and     al, 0xdf
        cmp     al, 'I'
        je      install
        cmp     al, 'C'
        je      check
        mov     dx, usage
        mov     al, 2
        jmp     finish

; EAX: the end of the memory from 1 MiB up in one piece, by AX=E801h.
install:
        mov     ax, 0xe801
        xor     bx, bx
        xor     cx, cx
        xor     dx, dx
        int     0x15
        jc      .none
        test    ax, ax
        jnz     .ax
        mov     ax, cx
        mov     bx, dx
.ax:    movzx   eax, ax
        cmp     eax, 15 * 1024
        jb      .kib
        movzx   ebx, bx
        shl     ebx, 6
        add     eax, ebx
.kib:   cmp     eax, BLOCK / 1024
        jb      .none
        sub     eax, BLOCK / 1024
        mov     [below], eax
        shl     eax, 10
        add     eax, 0x100000
        mov     [held], eax
        mov     bl, 0x87            ; fill it
        call    each_chunk
        jc      .none
        mov     ax, 0x3515
        int     0x21
        mov     [old15], bx
        mov     [old15 + 2], es
        mov     ax, 0x2515
        mov     dx, on15
        int     0x21
        mov     dx, holds
        call    text
        call    range
        mov     dx, crlf
        call    text
        mov     es, [0x2c]          ; the environment is not needed resident
        mov     ah, 0x49
        int     0x21
        mov     ax, 0x3100
        mov     dx, (resident_end - start + 0x100 + 15) / 16
        int     0x21
.none:  mov     dx, no_memory
        mov     al, 1
        jmp     finish

check:  mov     ax, ASK_AX
        mov     edx, ASK_KEY
        int     0x15
        cmp     edx, ANSWER_KEY
        mov     dx, not_resident
        mov     al, 2
        jne     finish
        mov     [held], ebx
        mov     bl, 0               ; read it back
        call    each_chunk
        mov     dx, no_read
        mov     al, 1
        jc      finish
        test    ebp, ebp
        jnz     .clobbered
        call    range
        mov     dx, intact
        mov     al, 0
        jmp     finish
.clobbered:
        call    range
        mov     dx, clobbered
        call    text
        mov     eax, ebp
        call    hex32
        mov     dx, crlf
        mov     al, 1
finish: push    ax
        call    text
        pop     ax
        mov     ah, 0x4c
        int     0x21

; The block, 64 KiB at a time through the buffer a segment above this
; program: BL = 87h fills each chunk with the pattern and writes it; else
; each chunk is read and compared, EBP the first linear address that
; differs (0 if none).  CF set when the BIOS refused a move.
each_chunk:
        xor     ebp, ebp
        mov     edi, [held]
        mov     cx, BLOCK / 0x10000
.chunk: push    cx
        push    bx
        mov     ax, cs
        add     ax, 0x1000
        mov     es, ax
        cmp     bl, 0x87
        jne     .read
        call    make_chunk
        call    buffer
        mov     bx, source
        call    base
        mov     eax, edi
        mov     bx, target
        call    base
        call    move
        jmp     .moved
.read:  call    buffer
        mov     bx, target
        call    base
        mov     eax, edi
        mov     bx, source
        call    base
        call    move
        jc      .moved
        call    compare_chunk
.moved: pop     bx
        pop     cx
        jc      .done
        add     edi, 0x10000
        loop    .chunk
        clc
.done:  ret

; EAX: the linear address of ES:0.
buffer: mov     ax, es
        movzx   eax, ax
        shl     eax, 4
        ret

; The pattern of the chunk at linear EDI into ES:0.
make_chunk:
        push    edi
        xor     si, si
.put:   mov     eax, edi
        xor     eax, PATTERN
        mov     [es:si], eax
        add     edi, 4
        add     si, 4
        jnz     .put
        pop     edi
        ret

; EBP: the first dword of ES:0 that is not the chunk at EDI's pattern,
; unless one was found earlier.
compare_chunk:
        test    ebp, ebp
        jnz     .done
        push    edi
        xor     si, si
.next:  mov     eax, edi
        xor     eax, PATTERN
        cmp     [es:si], eax
        jne     .found
        add     edi, 4
        add     si, 4
        jnz     .next
        pop     edi
.done:  clc
        ret
.found: mov     ebp, edi
        pop     edi
        clc
        ret

move:   push    es
        push    cs
        pop     es
        mov     si, descriptors
        mov     cx, 0x8000          ; words: 64 KiB
        mov     ah, 0x87
        int     0x15
        pop     es
        ret

; "START-END" of the block.
range:  mov     eax, [held]
        call    hex32
        mov     al, '-'
        call    char
        mov     eax, [held]
        add     eax, BLOCK - 1
        jmp     hex32

text:   mov     ah, 0x09
        int     0x21
        ret

holds   db      "ALLOC15 holds $"
intact  db      " intact", 13, 10, "$"
clobbered db    " clobbered at $"
crlf    db      13, 10, "$"
no_memory db    "ALLOC15: no extended memory to hold", 13, 10, "$"
not_resident db "ALLOC15: not resident", 13, 10, "$"
no_read db      "ALLOC15: the block cannot be read", 13, 10, "$"
usage   db      "usage: ALLOC15 I | C", 13, 10, "$"

%include "block_move.inc"
