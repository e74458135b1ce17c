// Processor faults on Windows: one filter for unhandled system exceptions,
// which turns each into the report of the error that it stands for, with
// status 1; a stack overflow reaches the same report through a vectored
// handler (On_Stack_Overflow says why).
//
// The report runs on a stack of its own.  A stack overflow reaches the
// filter on the last page of the thread's stack, too little for the
// report, so the filter moves to a static stack first and finds the error
// there; on the faulting stack it only reads a flag.  The exception may
// have stopped the program inside msvcrt.dll, holding the lock of a stream
// or of the heap, so the report goes through Report_Fault with WriteFile
// alone and the process ends with TerminateProcess, which runs nothing of
// the C library's exit.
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

#include <io.h>
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "../base/errors.hpp"
#include "../text/write_handle-win32.hpp"
#include "termination.hpp"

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

bool Write_Handle(HANDLE handle, const char* text, size_t length) noexcept {
    return Write_To_Handle(handle, text, length) == length;
}

// Writes Text to the handle behind Descriptor with each line feed as CR LF,
// as msvcrt's text mode writes it.  _get_osfhandle only reads msvcrt's
// table of descriptors; it takes no lock.
bool Write_All(int descriptor, const char* text, size_t length) noexcept {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    while (length > 0) {
        const char* feed = static_cast<const char*>(memchr(text, '\n', length));
        size_t plain = feed == nullptr ? length : static_cast<size_t>(feed - text);
        if (!Write_Handle(handle, text, plain)) return false;
        if (feed == nullptr) return true;
        if (!Write_Handle(handle, "\r\n", 2)) return false;
        text += plain + 1;
        length -= plain + 1;
    }
    return true;
}

[[noreturn]] void Report(Error_Kind kind, const char* message) noexcept {
    Report_Fault(kind, message, Write_All);
    TerminateProcess(GetCurrentProcess(), 1);
    ExitProcess(1);
}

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
[[noreturn]] void Report_For(const EXCEPTION_RECORD* record) {
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
        // The second parameter is the data address whose access failed.
        if (record->NumberParameters >= 2 &&
            Looks_Like_Stack_Overflow(record->ExceptionInformation[1]))
            Report(Error_Kind::Storage, "stack overflow (or erroneous memory access)");
        Report(Error_Kind::Program, "EXCEPTION_ACCESS_VIOLATION");
    }
    for (const Known_Exception& known : known_exceptions)
        if (known.Code == record->ExceptionCode) Report(known.Kind, known.Name);
    Report(Error_Kind::Program, "unhandled signal");
}

// Moves to the top of the report's stack and reports the error for Record
// there; nothing returns to the stack that was left.  Report_For is entered
// with the stack 16-byte aligned above its return address, as after a call
// from compiled code.  The 32-bit call passes Record on the stack; the
// 64-bit one in RCX, with the 32 bytes that the callee may spill its
// register arguments to reserved above the return address.
#if defined(__x86_64__)
const size_t above_call = 32;
#  define TERN_CALL_ON_STACK "movq %0, %%rsp\n\tmovq %1, %%rcx\n\tcall *%2\n\t"
#else
const size_t above_call = 12;
#  define TERN_CALL_ON_STACK "movl %0, %%esp\n\tpushl %1\n\tcall *%2\n\t"
#endif
[[noreturn]] void Report_On_Its_Stack(const EXCEPTION_RECORD* record) {
    char* top = report_stack + sizeof report_stack - above_call;
    asm volatile(TERN_CALL_ON_STACK
        :
        : "r"(top), "r"(record), "r"(&Report_For)
        : "cx", "memory");
    __builtin_unreachable();
}
#undef TERN_CALL_ON_STACK

// The filter.  Entered again while probing, it is already on the report's
// stack; the flag is cleared before the error is reported.
LONG WINAPI On_Exception(EXCEPTION_POINTERS* pointers) {
    if (probing) {
        probing = false;
        Report(Error_Kind::Program, "EXCEPTION_ACCESS_VIOLATION");
    }
    Report_On_Its_Stack(pointers->ExceptionRecord);
}

// A stack overflow is taken by a vectored handler, which the system calls
// before it looks for the frames' handlers.  That search needs more of the
// stack than an overflow leaves in a 64-bit process, which unwinds every
// frame through the program's tables to find them (a 32-bit one follows a
// chain): it would fault again there and die with no report.  No frame of
// the program handles a stack overflow, so nothing is taken from one.
LONG WINAPI On_Stack_Overflow(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;
    Report_On_Its_Stack(pointers->ExceptionRecord);
}

}  // namespace

void Install_Fault_Handlers() noexcept {
    AddVectoredExceptionHandler(1, On_Stack_Overflow);
    SetUnhandledExceptionFilter(On_Exception);
}
