/* A .COM image: loaded at offset 100h of one segment that code, data and
   stack share.  The start-up code goes first; the bss is cleared by it. */
OUTPUT_FORMAT(binary)
SECTIONS {
    . = 0x100;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    __bss_start = .;
    .bss : { *(.bss .bss.*) *(COMMON) }
    __bss_end = .;
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
