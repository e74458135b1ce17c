// Processor faults on Linux: one handler for five signals, each turned
// into an error raised at the point of the fault.
//
// The handler runs on a stack of its own, so that a fault caused by
// running out of stack can still be reported.  The report it ends in
// writes to streams that carry no buffer and allocates nothing.
#include "faults.hpp"

#include <signal.h>
#include <string.h>

#include "../base/errors.hpp"

namespace {

alignas(16) char fault_stack[64 * 1024];

void On_Fault(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
            Raise(Error_Kind::Storage, "stack overflow (or erroneous memory access)");
        case SIGBUS:
            Raise(Error_Kind::Constraint, "SIGBUS");
        case SIGFPE:
            Raise(Error_Kind::Constraint, "SIGFPE");
        default:
            Raise(Error_Kind::Program, "unhandled signal");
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
