/*
 * Formats a message and throws it as a CoreException. Throw first reports it in a frame, to the
 * log or, while LOG is null, to standard output.
 */
#include "core/CoreException.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <cstdio>

void CoreException::Throw(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sMessage = FormatStringV(szFormat, arguments);
    va_end(arguments);

    const CStdStr sFrame = "\n//////////////////////////////////////////////////////\n";
    const CStdStr sFramed = sFrame + "Exception: " + sMessage + sFrame;
    if (LOG != nullptr)
    {
        LOG->Trace("%s", sFramed.c_str());
        // Flushed before the throw, so the message doesn't wait in a buffer while the stack
        // unwinds.
        LOG->Flush();
    }
    else
    {
        std::puts(sFramed.c_str());
        std::fflush(stdout);
    }
    // The exception carries the message without the frame.
    throw CoreException(sMessage);
}

void CoreException::ThrowSilently(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sMessage = FormatStringV(szFormat, arguments);
    va_end(arguments);
    throw CoreException(sMessage);
}
