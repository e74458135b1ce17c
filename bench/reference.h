/* What the two reference programs share with each other and with tern's
 * observable behaviour: the prompt, the exit word, argument mode and the
 * two ways a run ends.  Only the reading of a line and the cutting of
 * commands differ between them, and those are what the benchmark compares.
 *
 * Each program defines Dispatch(line, length): run every command of the
 * line that a ";" ends, stopping at the first empty one.  Dispatch may
 * change the line's characters. */
#ifndef BENCH_REFERENCE_H
#define BENCH_REFERENCE_H

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void Dispatch(char *line, size_t length);

/* "file:line" of the detection, the form of tern's report. */
#define BENCH_STRING_(x) #x
#define BENCH_STRING(x) BENCH_STRING_(x)
#define BENCH_PLACE(file) file ":" BENCH_STRING(__LINE__)

/* Writes all of Text to standard output in one call, or ends with status 1
 * as tern does when its output fails. */
static void Write_Out(const char *text, size_t length) {
    if (write(1, text, length) != (ssize_t)length) _exit(1);
}

/* One write of the prompt, no line end. */
static void Prompt(void) { Write_Out("tern$ ", 6); }

/* True when the line is exactly the exit word. */
static int Is_Exit_Word(const char *line, size_t length) {
    return length == 4 && memcmp(line, "exit", 4) == 0;
}

/* True when standard input is a regular file: only there does a form feed
 * after a line end count as a page mark. */
static int Input_Is_Regular(void) {
    struct stat status;
    return fstat(0, &status) == 0 && S_ISREG(status.st_mode);
}

/* The exit word: the prompt's line is closed, status 0. */
static void End_At_Exit(void) {
    Write_Out("\n", 1);
    exit(0);
}

/* The end of input where a line would begin: the prompt's line is closed,
 * then the one-line report, status 1.  Where is this program's own place
 * of detection, as tern's report names its own. */
static void End_Of_Input(const char *where) {
    static const char head[] = "\nraised END_OF_INPUT_ERROR : ";
    Write_Out("\n", 1);
    if (write(2, head, sizeof head - 1) < 0 || write(2, where, strlen(where)) < 0 ||
        write(2, "\n", 1) < 0)
        _exit(1);
    exit(1);
}

/* Argument mode: every argument followed by one blank, dispatched once. */
static void Run_Arguments(int count, char **arguments) {
    size_t length = 0, at = 0;
    char *line;
    for (int i = 1; i < count; ++i) length += strlen(arguments[i]) + 1;
    line = malloc(length + 1);
    if (line == NULL) _exit(1);
    for (int i = 1; i < count; ++i) {
        size_t size = strlen(arguments[i]);
        memcpy(line + at, arguments[i], size);
        line[at + size] = ' ';
        at += size + 1;
    }
    Dispatch(line, length);
    free(line);
}

#endif
