/*
 * Ends the program on a failed assertion, by a trap if a debugger is attached and through the
 * crash handler otherwise. FailAt sets the checkpoint first, so that the report can include it.
 */
#include "core/Assert.h"

#include "arch/Host/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Stays off the heap, which may be what is broken.
bool IsDebuggerAttached()
{
    const int iFile = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (iFile == -1)
        return false;
    char szStatus[1024] = {};
    // One byte is left unread, so the zeroed buffer stays terminated for strstr.
    const bool bRead = read(iFile, szStatus, sizeof(szStatus) - 1) > 0;
    close(iFile);

    constexpr const char* FIELD = "TracerPid:";
    const char* szField = bRead ? std::strstr(szStatus, FIELD) : nullptr;
    return szField != nullptr && std::atoi(szField + std::strlen(FIELD)) != 0;
}
} // namespace

void HandleAssertionFailure(const char* szText)
{
    if (IsDebuggerAttached())
    {
        std::raise(SIGTRAP);
        // Reached if the debugger continues past the trap; this function must not return.
        std::_Exit(EXIT_FAILURE);
    }
    ForceCrashHandler(szText);
}

void FailAt(const char* szFile, int iLine, const char* szText)
{
    SetCheckpoint(szFile, iLine, szText);
    HandleAssertionFailure(szText);
}

void FailAt(const char* szFile, int iLine, const std::string& sText)
{
    FailAt(szFile, iLine, sText.c_str());
}
