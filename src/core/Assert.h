#pragma once

#include <string>

// Checkpoints and assertions. Assertions hold in every build: a failed one ends in the crash report, which lists
// the last five checkpoints of every thread. A message is a C string or a string object.

// Copies the message; takes no lock and allocates nothing unless checkpoints are being logged.
void SetCheckpoint(const char* szFile, int iLine, const char* szMessage = nullptr);
void SetCheckpoint(const char* szFile, int iLine, const std::string& sMessage);

// Breaks into an attached debugger, or else enters the crash handler with the text as its reason.
[[noreturn]] void HandleAssertionFailure(const char* szText);

// A checkpoint with the text, then HandleAssertionFailure.
[[noreturn]] void FailAt(const char* szFile, int iLine, const char* szText);
[[noreturn]] void FailAt(const char* szFile, int iLine, const std::string& sText);

#define CHECKPOINT SetCheckpoint(__FILE__, __LINE__)
#define CHECKPOINT_M(message) SetCheckpoint(__FILE__, __LINE__, (message))

#define FAIL_M(message) FailAt(__FILE__, __LINE__, (message))

// The message is evaluated only on failure.
#define ASSERT_M(condition, message) ((condition) ? void() : FAIL_M(message))
#define ASSERT(condition) ASSERT_M(condition, "Assertion '" #condition "' failed")
