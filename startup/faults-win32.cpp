// Processor faults on Windows: one filter for unhandled system exceptions,
// which turns each into an error raised as though at the point of the
// fault.
//
// The report runs on a stack of its own.  A stack overflow reaches the
// filter on the last page of the thread's stack, too little for the C
// library's stdio and exit, so the filter moves to a static stack first
// and finds the error there; on the faulting stack it only reads a flag.
//
// How the exceptions map to errors:
//   EXCEPTION_STACK_OVERFLOW            storage error
//   EXCEPTION_ACCESS_VIOLATION          storage error "stack overflow (or
//                                       erroneous memory access)" when the
//                                       address is a multiple of 4 and the
//                                       byte a page above it reads, else
//                                       program error
//   integer and floating-point faults,  constraint error, like SIGFPE
//   array bounds
//   misaligned data, in-page error      constraint error, like SIGBUS
//   illegal or privileged instruction,  program error, like SIGILL
//   breakpoint, single step, guard
//   page, invalid handle or disposition,
//   non-continuable exception
//   any other code                      program error "unhandled signal"
// Each known exception's message is its own name.
#include "faults.hpp"

#include <stdint.h>
#include <windows.h>

#include "../base/errors.hpp"

namespace {

struct Known_Exception {
    DWORD Code;
    Error_Kind Kind;
    const char* Name;
};

#define TERN_EXCEPTION(code, kind) {code, Error_Kind::kind, #code}
const Known_Exception known_exceptions[] = {
    TERN_EXCEPTION(EXCEPTION_STACK_OVERFLOW, Storage),
    TERN_EXCEPTION(EXCEPTION_ARRAY_BOUNDS_EXCEEDED, Constraint),
    TERN_EXCEPTION(EXCEPTION_INT_DIVIDE_BY_ZERO, Constraint),
    TERN_EXCEPTION(EXCEPTION_INT_OVERFLOW, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_DENORMAL_OPERAND, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_DIVIDE_BY_ZERO, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_INEXACT_RESULT, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_INVALID_OPERATION, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_OVERFLOW, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_STACK_CHECK, Constraint),
    TERN_EXCEPTION(EXCEPTION_FLT_UNDERFLOW, Constraint),
    TERN_EXCEPTION(EXCEPTION_DATATYPE_MISALIGNMENT, Constraint),
    TERN_EXCEPTION(EXCEPTION_IN_PAGE_ERROR, Constraint),
    TERN_EXCEPTION(EXCEPTION_ILLEGAL_INSTRUCTION, Program),
    TERN_EXCEPTION(EXCEPTION_PRIV_INSTRUCTION, Program),
    TERN_EXCEPTION(EXCEPTION_BREAKPOINT, Program),
    TERN_EXCEPTION(EXCEPTION_SINGLE_STEP, Program),
    TERN_EXCEPTION(EXCEPTION_GUARD_PAGE, Program),
    TERN_EXCEPTION(EXCEPTION_INVALID_HANDLE, Program),
    TERN_EXCEPTION(EXCEPTION_INVALID_DISPOSITION, Program),
    TERN_EXCEPTION(EXCEPTION_NONCONTINUABLE_EXCEPTION, Program),
};
#undef TERN_EXCEPTION

const size_t page_size = 4096;

// The stack the report runs on, and the flag that tells a fault of the
// probe from the access violation that started it.
alignas(16) char report_stack[64 * 1024];
volatile bool probing = false;

LONG WINAPI On_Exception(EXCEPTION_POINTERS* pointers);

// An access violation at Address that looks like a touch of the stack's
// guard area: the address is a multiple of 4 and the page above it reads.
// A fault of the probe comes back into the filter with the flag set.  It
// comes through a vectored handler: the system need not call the
// unhandled-exception filter for an exception raised inside it (wine
// does not), but it always calls the vectored handlers first.
bool Looks_Like_Stack_Overflow(uintptr_t address) {
    if (address % 4 != 0) return false;
    void* handler = AddVectoredExceptionHandler(1, On_Exception);
    probing = true;
    (void)*reinterpret_cast<const volatile char*>(address + page_size);
    probing = false;
    RemoveVectoredExceptionHandler(handler);
    return true;
}

// The error for one system exception; runs on the report's stack.
[[noreturn]] void Raise_For(const EXCEPTION_RECORD* record) {
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        // The second parameter is the data address whose access failed.
        if (record->NumberParameters >= 2 &&
            Looks_Like_Stack_Overflow(record->ExceptionInformation[1]))
            Raise(Error_Kind::Storage, "stack overflow (or erroneous memory access)");
        Raise(Error_Kind::Program, "EXCEPTION_ACCESS_VIOLATION");
    }
    for (const Known_Exception& known : known_exceptions)
        if (known.Code == record->ExceptionCode) Raise(known.Kind, known.Name);
    Raise(Error_Kind::Program, "unhandled signal");
}

// Moves to the top of the report's stack and raises the error for Record
// there; nothing returns to the stack that was left.  Raise_For is entered
// with the stack 16-byte aligned above its return address, as after a call
// from compiled code.
[[noreturn]] void Raise_On_Report_Stack(const EXCEPTION_RECORD* record) {
    char* top = report_stack + sizeof report_stack - 12;
    asm volatile(
        "movl %0, %%esp\n\t"
        "pushl %1\n\t"
        "call *%2\n\t"
        :
        : "r"(top), "r"(record), "r"(&Raise_For)
        : "memory");
    __builtin_unreachable();
}

// The filter.  Entered again while probing, it is already on the report's
// stack; the flag is cleared before the error is raised.
LONG WINAPI On_Exception(EXCEPTION_POINTERS* pointers) {
    if (probing) {
        probing = false;
        Raise(Error_Kind::Program, "EXCEPTION_ACCESS_VIOLATION");
    }
    Raise_On_Report_Stack(pointers->ExceptionRecord);
}

}  // namespace

void Install_Fault_Handlers() noexcept { SetUnhandledExceptionFilter(On_Exception); }
