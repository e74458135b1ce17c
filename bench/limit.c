/* The design limit: tern's observable behaviour with the least work a
 * program of this shape can do.  Input comes with read() into a 64 KiB
 * buffer that doubles when a line outgrows it, line ends are found with
 * memchr, the prompt is one write() per line, and each command is cut in
 * place (its ";" becomes the NUL) and handed to system() without a copy.
 * Before the commands of a line run, input that can be repositioned is set
 * back to just after the line, so that a command reading standard input
 * starts there; a pipe is read ahead all the same, which makes the limit a
 * floor that no sound reader of a pipe can go below. */
#include <stdio.h>

#include "reference.h"

enum { First_Size = 1 << 16 };

static char *buffer;
static size_t size = First_Size, start, fill;
static int regular, seekable, page_mark_pending;

/* Makes room after the unread part, moving it to the front or doubling
 * the buffer; then reads once.  Answers the count read (0 at the end). */
static size_t Read_More(void) {
    ssize_t got;
    if (start > 0) {
        memmove(buffer, buffer + start, fill - start);
        fill -= start;
        start = 0;
    }
    if (fill == size) {
        size *= 2;
        buffer = realloc(buffer, size);
        if (buffer == NULL) _exit(1);
    }
    got = read(0, buffer + fill, size - fill);
    if (got < 0) _exit(1);
    fill += (size_t)got;
    return (size_t)got;
}

/* Drops a form feed that directly follows a line end on a regular file. */
static void Drop_Page_Mark(void) {
    if (start == fill) return;
    if (buffer[start] == '\f') ++start;
    page_mark_pending = 0;
}

/* Hands the next line to the caller: its start and length.  Answers 0 at
 * the end of input where a line would begin. */
static int Next_Line(char **line, size_t *length) {
    size_t scanned = start;
    for (;;) {
        char *end = memchr(buffer + scanned, '\n', fill - scanned);
        if (end != NULL) {
            *line = buffer + start;
            *length = (size_t)(end - *line);
            start = (size_t)(end - buffer) + 1;
            page_mark_pending = regular;
            if (page_mark_pending) Drop_Page_Mark();
            return 1;
        }
        scanned = fill - start; /* Read_More moves the unread part to 0 */
        if (Read_More() == 0) break;
        if (page_mark_pending) Drop_Page_Mark();
    }
    if (fill == start) return 0;
    *line = buffer + start;
    *length = fill - start;
    start = fill;
    return 1;
}

/* Gives back what was read beyond the current line, where the input can
 * be repositioned; a page mark still to be looked for is looked for first
 * with a read of its own, since the line stays in the buffer. */
static void Share_Input(void) {
    char next;
    if (!seekable) return;
    if (fill > start) {
        if (lseek(0, -(off_t)(fill - start), SEEK_CUR) < 0) _exit(1);
        fill = start;
    } else if (page_mark_pending && read(0, &next, 1) == 1 && next != '\f') {
        if (lseek(0, -1, SEEK_CUR) < 0) _exit(1);
    }
    page_mark_pending = 0;
}

/* Runs each command ended by ";" up to the first empty one.  A NUL inside
 * a command cuts it short, since system() stops there too. */
static void Dispatch(char *line, size_t length) {
    char *end = line + length;
    for (;;) {
        char *sep = memchr(line, ';', (size_t)(end - line));
        if (sep == NULL || sep == line) return;
        *sep = '\0';
        Share_Input();
        system(line);
        line = sep + 1;
    }
}

int main(int argc, char **argv) {
    char *line;
    size_t length;
    if (argc > 1) {
        Run_Arguments(argc, argv);
        return 0;
    }
    regular = Input_Is_Regular();
    seekable = lseek(0, 0, SEEK_CUR) >= 0;
    buffer = malloc(size);
    if (buffer == NULL) return 1;
    for (;;) {
        Prompt();
        if (!Next_Line(&line, &length)) End_Of_Input(BENCH_PLACE("limit.c"));
        if (Is_Exit_Word(line, length)) End_At_Exit();
        Dispatch(line, length);
    }
}
