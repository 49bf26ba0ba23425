#include "arch/Dialog/DialogDriver.h"

#include <cstdio>

void DialogDriver::Error(const CStdStr& sMessage, const CStdStr& /*sID*/)
{
    printf("Error: %s\n", sMessage.c_str());
    fflush(stdout);
}
