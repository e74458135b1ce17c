// Handling of processor faults, one file per system.
#ifndef TERN_FAULTS_HPP
#define TERN_FAULTS_HPP

// Installs the handlers that turn a processor fault into the report of an
// unhandled error (Report_Fault) and status 1.  Called once by main, before
// start-up.  The DOS build installs none: its runtime reports a fault itself
// and ends the program with status 3.
void Install_Fault_Handlers() noexcept;

#endif
