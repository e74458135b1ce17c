// The line that says a command was not run, for the systems whose C
// library answers the cause in errno.  Included by their status files.
#ifndef TERN_NOT_RUN_HPP
#define TERN_NOT_RUN_HPP

#include <stdio.h>
#include <string.h>

// Writes "tern: command not run: " and the text of Cause as one line to
// standard error, in one piece: it has no buffer.  Bypasses the text
// layer, like a command's own output, so no column changes.
inline void Report_Not_Run(int cause) noexcept {
    static const char lead[] = "tern: command not run: ";
    char line[256];
    const char* reason = strerror(cause);
    size_t length = strlen(reason);
    if (length > sizeof line - sizeof lead - 1) length = sizeof line - sizeof lead - 1;
    memcpy(line, lead, sizeof lead - 1);
    memcpy(line + sizeof lead - 1, reason, length);
    line[sizeof lead - 1 + length] = '\n';
    fwrite(line, 1, sizeof lead + length, stderr);
}

#endif
