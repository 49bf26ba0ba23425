/*
 * Picks the output for a warning and prints any '%' in it unchanged.
 */
#include "file/FileWarning.h"

#include "core/CoreLog.h"

#include <cstdio>

void WarnAboutFile(const CStdStr& sMessage)
{
    if (LOG)
        LOG->Warn("%s", sMessage.c_str());
    else
        std::fprintf(stderr, "%s\n", sMessage.c_str());
}
