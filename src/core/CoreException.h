#pragma once

#include "core/CStdStr.h"

#include <exception>

// A fatal error that can be explained to the user. It unwinds to main, which shuts down and shows the message.
// One thrown on another thread must be caught there. For broken invariants see Assert.h.
class CoreException : public std::exception
{
public:
    explicit CoreException(CStdStr sMessage) : m_sMessage(std::move(sMessage)) {}

    const char* what() const noexcept override { return m_sMessage.c_str(); }

    // Logs the message, flushes the log and throws.
    [[noreturn]] static void Throw(const char* szFormat, ...) PRINTF_FORMAT(1, 2);

    // For failures that the caller expects and reports itself, such as a driver that cannot start.
    [[noreturn]] static void ThrowSilently(const char* szFormat, ...) PRINTF_FORMAT(1, 2);

private:
    CStdStr m_sMessage;
};
