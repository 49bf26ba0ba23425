/*
 * Two tables, of end signals and of output signals, drive the queries and the changes here.
 * Another process gets its start in one of three ways: a forked child resets itself in a fork
 * handler, a spawned program gets its state from attributes, and a program that replaces this one
 * inherits what is set just before.
 */
#include "arch/Host/ProcessSignals.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
struct EndSignal
{
    int iSignal;
    const char* szName;
};
constexpr EndSignal END_SIGNALS[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
constexpr int OUTPUT_SIGNALS[] = {SIGPIPE, SIGXFSZ};

void SetUsualEnd(int iSignal)
{
    struct sigaction usual = {};
    usual.sa_handler = SIG_DFL;
    sigaction(iSignal, &usual, nullptr);
}

void EndQuietly(int)
{
    // Unlike exit, this runs no atexit handlers and flushes no buffers copied from the parent, and
    // it may be called in a signal handler.
    _exit(EXIT_FAILURE);
}

void GivePlainSignalsHere()
{
    for (const EndSignal& end : END_SIGNALS)
    {
        struct sigaction previous = {};
        sigaction(end.iSignal, nullptr, &previous);
        // Left alone, so that a child of a game under nohup survives SIGHUP too.
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction quiet = {};
        quiet.sa_handler = EndQuietly;
        sigaction(end.iSignal, &quiet, nullptr);
    }
    for (const int iSignal : OUTPUT_SIGNALS)
        SetUsualEnd(iSignal);
    sigset_t none;
    sigemptyset(&none);
    // Unblocking comes last, so that a signal already waiting meets the handlers set above.
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
} // namespace

sigset_t GetEndSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const EndSignal& end : END_SIGNALS)
        sigaddset(&signals, end.iSignal);
    return signals;
}

sigset_t GetEndSignalsNotIgnored()
{
    sigset_t signals = GetEndSignals();
    for (const EndSignal& end : END_SIGNALS)
    {
        struct sigaction current = {};
        if (sigaction(end.iSignal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            sigdelset(&signals, end.iSignal);
    }
    return signals;
}

const char* GetEndSignalName(int iSignal)
{
    for (const EndSignal& end : END_SIGNALS)
        if (end.iSignal == iSignal)
            return end.szName;
    return "a signal";
}

void IgnoreOutputSignals()
{
    for (const int iSignal : OUTPUT_SIGNALS)
        signal(iSignal, SIG_IGN);
}

void GivePlainSignalsToForkedChildren()
{
    // The static registers the handler once, however often this is called; a fork handler cannot
    // be taken back.
    static const bool s_bRegistered = pthread_atfork(nullptr, nullptr, GivePlainSignalsHere) == 0;
    (void)s_bRegistered;
}

void SetPlainSignals(posix_spawnattr_t& attributes)
{
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t usual;
    sigemptyset(&usual);
    for (const int iSignal : OUTPUT_SIGNALS)
        sigaddset(&usual, iSignal);
    // A new program loses handlers by itself but inherits ignored signals, so these must be named.
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

void PrepareSignalsForNewProgram()
{
    for (const int iSignal : OUTPUT_SIGNALS)
        SetUsualEnd(iSignal);
    const sigset_t endSignals = GetEndSignals();
    sigprocmask(SIG_SETMASK, &endSignals, nullptr);
}
