/* A tern DOS program: one MZ executable.
 *
 * The 32-byte MZ header comes first in the file; everything after it is
 * the load module, which DOS places at a paragraph boundary.  Addresses
 * count from the start of the load module, so the real-mode code runs with
 * CS at the load segment and the protected-mode selectors are based there
 * too: 16-bit and 32-bit code share one address space, and the real-mode
 * part must stay within its first 64 KiB (ld says so if it does not).
 * The bss is not in the file: the header asks DOS for that many
 * paragraphs beyond the load module.
 *
 * ld writes an ELF image, in which --gc-sections can drop every section
 * that nothing reaches (it drops nothing from a flat binary), and objcopy
 * turns it into the file (the link rule in cmake/toolchains/dos.cmake).
 * What only the nasm code reaches is found through its relocations, but
 * the sections the start-up needs and nothing names are kept by name.
 */
OUTPUT_FORMAT(elf32-i386)
ENTRY(dos_entry)
EXTERN(dos_entry tern_exceptions __morestack)

SECTIONS
{
    .header 0 : AT(0)
    {
        SHORT(0x5a4d)                                   /* "MZ" */
        SHORT(tern_file_size % 512)                     /* bytes in the last page */
        SHORT((tern_file_size + 511) / 512)             /* pages */
        SHORT(0)                                        /* no relocations */
        SHORT(2)                                        /* header paragraphs */
        SHORT((tern_memory_end - tern_load_end + 15) / 16) /* minimum extra paragraphs */
        SHORT(0xffff)                                   /* maximum: the start-up shrinks */
        SHORT(tern_first_stack / 16)                    /* SS, relative */
        SHORT(tern_first_stack_size)                    /* SP */
        SHORT(0)                                        /* checksum */
        SHORT(dos_entry)                                /* IP */
        SHORT(0)                                        /* CS, relative */
        SHORT(0x1c)                                     /* relocation table */
        SHORT(0)                                        /* overlay */
        LONG(0)
    }

    .load 0 : AT(0x20)
    {
        KEEP(*(.entry16))
        KEEP(*(.text16))
        KEEP(*(.data16))
        *(.text .text.*)
        . = ALIGN(4);
        *(.rodata .rodata.*)
        . = ALIGN(4);
        tern_init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array .ctors))
        tern_init_array_end = .;
        *(.data .data.*)
        . = ALIGN(16);
        tern_load_end = .;
    }

    .bss (NOLOAD) : ALIGN(16)
    {
        /* Until it switches, the start-up runs on the real-mode stack. */
        tern_first_stack = .;
        KEEP(*(.bss16))
        . = ALIGN(16);
        KEEP(*(.stack))
        . = ALIGN(16);
        tern_bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        tern_bss_end = .;
        tern_memory_end = .;
    }

    tern_file_size = tern_load_end + 0x20;
    tern_first_stack_size = 2048;   /* REAL_STACK_SIZE in layout.inc */

    /DISCARD/ : { *(.eh_frame .eh_frame_hdr .note .note.* .comment .gnu.*) }
}
