/* The literal reading: line input done word for word as the plain design
 * states it.  A chunk read takes characters one at a time with fgetc into
 * a 1024-character buffer on the stack; a longer line costs one nested call
 * per chunk, and each join copies the rest of the line again, so a line of
 * n characters copies about n * n / 2048 of them.  The depth of calls needs
 * a stack a little larger than the line: the runner raises the limit.
 * The C library is told to keep freed memory rather than give it back, so
 * the joins cost copying, not fresh pages from the system: the literal
 * reading is timed at its fastest.
 * Commands are cut as plainly: a copy of the command, then a NUL-terminated
 * copy of that for system().  Before each command, input that can be
 * repositioned is set back to where the reading stands (glibc's fflush on
 * an input stream does that), so that the command reads on from there, and
 * the end of input met so far is forgotten, as tern forgets it: the
 * command may make the file grow. */
#include <malloc.h>
#include <stdio.h>

#include "reference.h"

enum { Chunk = 1024 };

struct text {
    char *data;
    size_t length;
};

static int regular, seekable;

/* A new block of Size bytes, or the end of the run when there is none. */
static char *New_Block(size_t size) {
    char *block = malloc(size == 0 ? 1 : size);
    if (block == NULL) _exit(1);
    return block;
}

/* Fills Buffer up to its size or the line end; answers the count stored.
 * At the end of input before any character the run ends as tern's does. */
static size_t Read_Chunk(char *buffer) {
    size_t last = 0;
    int next = fgetc(stdin);
    if (next == EOF) End_Of_Input(BENCH_PLACE("literal.c"));
    while (next != '\n') {
        buffer[last++] = (char)next;
        if (last == Chunk) return last;
        next = fgetc(stdin);
        if (next == EOF) break;
    }
    if (regular && next == '\n') {
        int after = fgetc(stdin);
        if (after != EOF && after != '\f') ungetc(after, stdin);
    }
    return last;
}

/* The rest of the current line: one chunk, joined with the rest after it
 * when the chunk filled its buffer. */
static struct text More_Input(void) {
    char buffer[Chunk];
    size_t last = Read_Chunk(buffer);
    struct text result, rest;
    if (last < Chunk) {
        result.data = New_Block(last);
        memcpy(result.data, buffer, last);
        result.length = last;
        return result;
    }
    rest = More_Input();
    result.length = Chunk + rest.length;
    result.data = New_Block(result.length);
    memcpy(result.data, buffer, Chunk);
    memcpy(result.data + Chunk, rest.data, rest.length);
    free(rest.data);
    return result;
}

/* Cuts at each ";" from the left: the command is copied out, then copied
 * again up to its first NUL for system(). */
static void Dispatch(char *line, size_t length) {
    size_t start = 0;
    for (;;) {
        char *sep = memchr(line + start, ';', length - start);
        size_t size, cut;
        char *command, *hand_over;
        if (sep == NULL) return;
        size = (size_t)(sep - line) - start;
        if (size == 0) return;
        command = New_Block(size);
        memcpy(command, line + start, size);
        for (cut = 0; cut < size && command[cut] != '\0'; ++cut) {}
        hand_over = New_Block(cut + 1);
        memcpy(hand_over, command, cut);
        hand_over[cut] = '\0';
        if (seekable) fflush(stdin);
        clearerr(stdin);
        system(hand_over);
        free(hand_over);
        free(command);
        start += size + 1;
    }
}

int main(int argc, char **argv) {
    struct text line = {NULL, 0};
    if (argc > 1) {
        Run_Arguments(argc, argv);
        return 0;
    }
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    regular = Input_Is_Regular();
    seekable = lseek(0, 0, SEEK_CUR) >= 0;
    for (;;) {
        Prompt();
        free(line.data);
        line = More_Input();
        if (Is_Exit_Word(line.data, line.length)) End_At_Exit();
        Dispatch(line.data, line.length);
    }
}
