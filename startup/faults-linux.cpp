// Processor faults on Linux: one handler for five signals, each turned
// into the report of the error that the signal stands for, with status 1.
//
// The handler runs on a stack of its own, so that a fault caused by
// running out of stack can still be reported.  It may have stopped the
// program anywhere, inside the C library too, so it reports through
// Report_Fault with write(2) alone and ends with _exit.
#include "faults.hpp"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "../base/errors.hpp"
#include "termination.hpp"

namespace {

alignas(16) char fault_stack[64 * 1024];

bool Write_All(int descriptor, const char* text, size_t length) noexcept {
    while (length > 0) {
        ssize_t done = write(descriptor, text, length);
        if (done <= 0) return false;
        text += done;
        length -= static_cast<size_t>(done);
    }
    return true;
}

[[noreturn]] void Report(Error_Kind kind, const char* message) noexcept {
    Report_Fault(kind, message, Write_All);
    _exit(1);
}

void On_Fault(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
            Report(Error_Kind::Storage, "stack overflow (or erroneous memory access)");
        case SIGBUS:
            Report(Error_Kind::Constraint, "SIGBUS");
        case SIGFPE:
            Report(Error_Kind::Constraint, "SIGFPE");
        default:
            Report(Error_Kind::Program, "unhandled signal");
    }
}

}  // namespace

void Install_Fault_Handlers() noexcept {
    stack_t stack;
    memset(&stack, 0, sizeof stack);
    stack.ss_sp = fault_stack;
    stack.ss_size = sizeof fault_stack;
    sigaltstack(&stack, nullptr);

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = On_Fault;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    static const int handled[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    for (int signal_number : handled) sigaction(signal_number, &action, nullptr);
}
