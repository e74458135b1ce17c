// The entry point: records the arguments, installs the fault handling,
// starts the services, runs the shell, and shuts down.
#include "../base/arguments.hpp"
#include "faults.hpp"
#include "termination.hpp"
#include "../shell/tern.hpp"

int main(int argc, char** argv) {
    Record_Arguments(argc, argv);
    Install_Fault_Handlers();
    Start_Up();
    tern();
    Shut_Down();
    return 0;
}
