// Processor faults on DOS are the runtime's affair: its protected-mode
// exception handlers report them and end the program.  tern adds nothing.
#include "faults.hpp"

void Install_Fault_Handlers() noexcept {}
