#include "dosshell.h"

#include <stdlib.h>

// Nothing is flushed first: the program's own output streams carry no
// buffer, so all it wrote is out before the command starts.
extern "C" int dosshell(const char* command) { return system(command); }
