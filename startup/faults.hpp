// Handling of processor faults, one file per system.
#ifndef TERN_FAULTS_HPP
#define TERN_FAULTS_HPP

// Installs the handlers that turn a processor fault into an error raised
// as though at the point of the fault, so that it ends in the report of an
// unhandled error with status 1.  Called once by main, before start-up.
void Install_Fault_Handlers() noexcept;

#endif
