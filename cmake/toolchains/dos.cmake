# The DOS build: 32-bit protected-mode code from the host g++, on the
# project's own DOS runtime (dos-runtime), linked by ld into one MZ file.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_NASM_COMPILER nasm)
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
set(TERN_SYSTEM dos)


# The compiler's own freestanding headers (stddef.h, stdint.h) and the
# runtime's C headers; nothing of the host's C library.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m32 -print-file-name=include
    OUTPUT_VARIABLE TERN_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(TERN_DOS_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../../dos-runtime/include ABSOLUTE)

# i386 code only: DOSBox has no cmov.  No x87 or SSE code, no unwind
# tables, no stack protector; -fsplit-stack lets the runtime catch a stack
# that runs out.
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pie \
-fno-asynchronous-unwind-tables -fno-stack-protector -mgeneral-regs-only -fsplit-stack \
-ffunction-sections -fdata-sections -nostdinc -isystem ${TERN_DOS_INCLUDE} \
-isystem ${TERN_GCC_INCLUDE}")

# Linked by the driver without any start files or C library: the linker
# script lays out the MZ file, libgcc gives what the compiler may call.
# ld writes an ELF image beside the program (NAME.EXE.elf), so that
# --gc-sections drops what nothing calls; objcopy copies its loaded bytes
# out as the program.  The image is never run, so its segments' permissions
# and stack note do not matter.  ld writes the map in the builder's
# language unless told otherwise; the checks read it in the C locale's.
set(CMAKE_CXX_LINK_EXECUTABLE
    "env LC_ALL=C <CMAKE_CXX_COMPILER> -m32 -nostdlib -static -no-pie -Wl,--gc-sections -Wl,--build-id=none \
-Wl,--no-warn-rwx-segments -Wl,--no-warn-execstack <LINK_FLAGS> <OBJECTS> -o <TARGET>.elf \
<LINK_LIBRARIES> -lgcc"
    "objcopy -O binary <TARGET>.elf <TARGET>")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
