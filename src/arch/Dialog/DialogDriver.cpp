#include "arch/Dialog/DialogDriver.h"

#include <cstdio>

void DialogDriver::Error(const CStdStr& sMessage, const CStdStr& /*sID*/)
{
    // Before any box, so that a start from a script or a terminal learns why the game ended.
    fprintf(stderr, "Error: %s\n", sMessage.c_str());
}
