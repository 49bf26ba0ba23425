#pragma once

#include <cstdint>

// Turns a fault, a failed assertion or a deadlock into "crashinfo.txt" in the game folder, tells the user and ends the
// process with a non-zero status. The report is written first, and takes no lock: a halted thread may hold any.

// Catches the fatal signals and uncaught exceptions from here on.
void InstallCrashHandler();

// Gives the calling thread a spare stack for the handler, so that its stack overflowing is reported too.
void PrepareThreadForCrashHandler();

[[noreturn]] void ForceCrashHandler(const char* szReason);

// Also reports the call stack of the given thread, or of every other thread when the id is 0.
[[noreturn]] void ForceDeadlock(const char* szReason, uint64_t iThreadID);
