#pragma once

#include "core/CStdStr.h"

#include <functional>
#include <memory>

// The program's log; any thread may write to it. Every line goes to log.txt with the time since start, and info
// and warning lines also go to info.txt and the standard output. Both files lie in the game folder.
// A failure to write them is reported on the standard error stream, never through the log itself.
class CoreLog
{
public:
    enum WriteFlags
    {
        WRITE_TO_INFO = 1, // also to info.txt and the static log; flushed at once
        WRITE_LOUD = 2     // framed as a warning
    };

    // Deletes the files of the previous run. Nothing reaches the disk until SetLogToDisk.
    CoreLog();
    ~CoreLog();

    void Trace(const char* szFormat, ...) PRINTF_FORMAT(2, 3);
    void Info(const char* szFormat, ...) PRINTF_FORMAT(2, 3);
    void Warn(const char* szFormat, ...) PRINTF_FORMAT(2, 3);
    // These give a text only the first time, for what the game meets again each time it reads or writes one file.
    void TraceOnce(const char* szFormat, ...) PRINTF_FORMAT(2, 3);
    void WarnOnce(const char* szFormat, ...) PRINTF_FORMAT(2, 3);
    void Write(int iFlags, std::string_view sText);
    void Flush();

    // Status lines, one to a key. They appear in crash reports, and in info.txt when the log ends.
    void SetKeyedLine(const CStdStr& sKey, const char* szFormat, ...) PRINTF_FORMAT(3, 4);
    void RemoveKeyedLine(const CStdStr& sKey);

    // While log.txt is off, info.txt receives nothing either.
    void SetLogToDisk(bool bEnable);
    bool IsLoggingToDisk() const;
    void SetInfoToDisk(bool bEnable);
    void SetFlush(bool bEveryMessage);

    // Prints trace lines on the standard output too.
    void ShowConsole(bool bShow);

    // Also hands each line that the calling thread writes to log.txt, without its time, to the function, until
    // called with none. It may be set before the log exists. For telling one thread's lines from the others'.
    static void CopyThisThreadsLines(std::function<void(const CStdStr&)> copy);

    // For the crash handler: these read fixed buffers, take no lock and work whether or not a log exists.
    // GetRecentLog gives the last ten lines, oldest first, and null beyond them.
    static const char* GetRecentLog(int n);
    static const char* GetStaticLog();
    static const char* GetKeyedLines();

private:
    static void AddToRecentLines(std::string_view sLine);
    static void AddToStaticLog(std::string_view sLine);
    void RenderKeyedLines();
    void WriteLine(int iFlags, const CStdStr& sTime, const CStdStr& sLine);
    void WriteWarningFrame();
    bool IsFirstTelling(const CStdStr& sText);

    struct State;
    std::unique_ptr<State> m_pState;
};

extern CoreLog* LOG;
