/* The design limit of the Windows build: tern's observable behaviour there
 * with the least work the system allows.  Input comes with ReadFile in
 * blocks of 64 KiB (larger reads measured slower under wine) into a buffer
 * that doubles when a line outgrows it, and the C library's
 * text mode is done by hand on each block, as cheaply as it can be done:
 * Ctrl-Z ends the input, a carriage return before a line feed goes (found
 * with memchr, so a block without one costs one scan).  Line ends are found
 * with memchr, the prompt is one WriteFile per line, and each command goes
 * to msvcrt's system() cut in place.  The input is read ahead: the limit is
 * the floor for reading, not a model of sharing the input with commands. */
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { First_Size = 1 << 16, Block = 1 << 16 };

static char *buffer;
static size_t size = First_Size, start, cooked, fill;
static int regular, page_mark_pending, at_end;
static HANDLE in, out;

/* Writes all of Text to Handle, or ends with status 1 as tern does. */
static void Write_Out(HANDLE handle, const char *text, DWORD length) {
    DWORD done;
    if (!WriteFile(handle, text, length, &done, NULL) || done != length) ExitProcess(1);
}

/* Text mode on the bytes from Cooked on: stops at Ctrl-Z, folds CR LF. A
 * carriage return that ends the bytes read waits for the next block. */
static void Cook(void) {
    char *stop = memchr(buffer + cooked, 0x1a, fill - cooked);
    char *from, *to, *end;
    if (stop != NULL) {
        fill = (size_t)(stop - buffer);
        at_end = 1;
    }
    from = memchr(buffer + cooked, '\r', fill - cooked);
    if (from == NULL) {
        cooked = fill;
        return;
    }
    to = from;
    end = buffer + fill;
    while (from < end) {
        if (*from == '\r' && from + 1 == end && !at_end) break;
        if (*from == '\r' && from + 1 < end && from[1] == '\n') ++from;
        *to++ = *from++;
    }
    cooked = (size_t)(to - buffer);
    memmove(to, from, (size_t)(end - from));
    fill = cooked + (size_t)(end - from);
}

/* Makes room after the unread part, then reads once.  Answers 0 only
 * when the input has ended and nothing new was cooked. */
static int Read_More(void) {
    DWORD got = 0;
    size_t before = cooked - start;
    if (start > 0) {
        memmove(buffer, buffer + start, fill - start);
        fill -= start;
        cooked -= start;
        start = 0;
    }
    if (fill == size) {
        size *= 2;
        buffer = realloc(buffer, size);
        if (buffer == NULL) ExitProcess(1);
    }
    if (!at_end) {
        DWORD room = size - fill > Block ? Block : (DWORD)(size - fill);
        if (!ReadFile(in, buffer + fill, room, &got, NULL) &&
            GetLastError() != ERROR_BROKEN_PIPE)
            ExitProcess(1);
        if (got == 0) at_end = 1;
        fill += got;
    }
    Cook();
    return !at_end || cooked > before;
}

/* Drops a form feed that directly follows a line end on a regular file. */
static void Drop_Page_Mark(void) {
    if (start == cooked) return;
    if (buffer[start] == '\f') ++start;
    page_mark_pending = 0;
}

/* The next line: its start and length; 0 at the end of input where a
 * line would begin. */
static int Next_Line(char **line, size_t *length) {
    size_t scanned = start;
    for (;;) {
        char *end = memchr(buffer + scanned, '\n', cooked - scanned);
        if (end != NULL) {
            *line = buffer + start;
            *length = (size_t)(end - *line);
            start = (size_t)(end - buffer) + 1;
            page_mark_pending = regular;
            if (page_mark_pending) Drop_Page_Mark();
            return 1;
        }
        scanned = cooked - start;
        if (!Read_More()) break;
        if (page_mark_pending) Drop_Page_Mark();
    }
    if (cooked == start) return 0;
    *line = buffer + start;
    *length = cooked - start;
    start = cooked;
    return 1;
}

/* Runs each command ended by ";" up to the first empty one. */
static void Dispatch(char *line, size_t length) {
    char *end = line + length;
    for (;;) {
        char *sep = memchr(line, ';', (size_t)(end - line));
        if (sep == NULL || sep == line) return;
        *sep = '\0';
        system(line);
        line = sep + 1;
    }
}

int main(void) {
    char *line;
    size_t length;
    in = GetStdHandle(STD_INPUT_HANDLE);
    out = GetStdHandle(STD_OUTPUT_HANDLE);
    regular = GetFileType(in) == FILE_TYPE_DISK;
    buffer = malloc(size);
    if (buffer == NULL) return 1;
    for (;;) {
        Write_Out(out, "tern$ ", 6);
        if (!Next_Line(&line, &length)) {
            static const char report[] = "\r\nraised END_OF_INPUT_ERROR : limit-win32.c:1\r\n";
            Write_Out(out, "\r\n", 2);
            Write_Out(GetStdHandle(STD_ERROR_HANDLE), report, sizeof report - 1);
            return 1;
        }
        if (length == 4 && memcmp(line, "exit", 4) == 0) {
            Write_Out(out, "\r\n", 2);
            return 0;
        }
        Dispatch(line, length);
    }
}
