/*
 * Takes messages from the threads, splits them into lines and hands each line to the places that
 * want it: the console, the two files and the fixed buffers that a crash report reads. The public
 * calls format their text and pass it with flags to Write, which does the rest under the log's
 * mutex. The files collect lines in memory until a flush. The crash buffers are filled at once,
 * whether or not anything goes to disk.
 */
#include "core/CoreLog.h"

#include "core/CoreThreads.h"
#include "core/CoreTimer.h"
#include "core/DeferredLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

CoreLog* LOG = nullptr;

namespace
{
constexpr const char* LOG_PATH = "log.txt";
constexpr const char* INFO_PATH = "info.txt";
constexpr const char* WARNING_FRAME = "/////////////////////////////////////////";
constexpr std::string_view LINE_END = "\r\n";

constexpr int RECENT_LINES = 10;
constexpr size_t RECENT_LINE_SIZE = 1024;
constexpr size_t STATIC_LOG_SIZE = 32768;
constexpr size_t KEYED_LINES_SIZE = 10240;

// What a crash report reads. No text ever reaches the last byte of its buffer, so each is always terminated.
struct CrashStores
{
    // A ring: iNextRecent is the slot to be overwritten next, and iRecentCount grows to
    // RECENT_LINES and stays there.
    char szRecent[RECENT_LINES][RECENT_LINE_SIZE];
    int iNextRecent;
    int iRecentCount;

    char szStaticLog[STATIC_LOG_SIZE + 1];
    size_t iStaticLogUsed;
    bool bStaticLogFull;

    char szKeyedLines[KEYED_LINES_SIZE];
};

// Global and of fixed size, so the static getters can read it without the log object, its lock or
// the heap.
CrashStores g_Stores;

// Cuts the text to fit and terminates it: a line of 2000 bytes leaves its first 1023 in a buffer
// of 1024.
template <size_t SIZE>
void StoreText(char (&szBuffer)[SIZE], std::string_view sText)
{
    szBuffer[sText.copy(szBuffer, SIZE - 1)] = '\0';
}

// One of the two files. It is opened and closed outside the log's lock, because both take the file manager's,
// and a thread that holds that one may be logging.
//
// Lines wait in a buffer until the log is flushed. A buffer that can't be written, on a full disk, is counted as
// lost, and each later flush tries again: once one gets through, the file goes on with a line that tells how many
// were lost there.
class LogFile
{
public:
    LogFile(const char* szPath, bool bTimed, CoreMutex& mutex) : m_szPath(szPath), m_bTimed(bTimed), m_Mutex(mutex)
    {
        // Removes an earlier run's file even if this run never enables the log.
        std::remove(szPath);
    }

    // Tells what was asked for, not whether the file could be opened: after a failed Open this is
    // true while m_pFile is null.
    bool IsEnabled() const { return m_bEnabled; }

    void Enable(bool bEnable)
    {
        if (bEnable == m_bEnabled)
            return;
        // Declared before the lock on purpose. After the swap it holds the old file, and since
        // locals are destroyed in reverse order, the lock is released before that file is closed.
        std::unique_ptr<CoreFile> pFile = bEnable ? Open() : nullptr;

        const CoreMutexLock lock(m_Mutex);
        // Pending lines must go out while m_pFile is still the old file.
        if (!bEnable)
            Flush();
        // Nothing more will come after them to tell of them in the file.
        if (!bEnable && m_iLost != 0)
            std::fprintf(stderr, "%s of %s %s not written (%s).\n", CountOf(m_iLost, "line", "lines").c_str(), m_szPath,
                         m_iLost == 1 ? "was" : "were", m_sLossReason.c_str());
        m_bEnabled = bEnable;
        m_pFile.swap(pFile);
    }

    void PutLine(std::string_view sLine)
    {
        // Lines that come while there is no file are dropped and don't count as lost.
        if (!m_pFile)
            return;
        // After a loss, each new buffer opens with the notice. The notice isn't counted as a line:
        // if 40 lines are lost and the next buffer of 10 fails too, the following one reports 50.
        if (m_iLost != 0 && m_sPending.empty())
            Append(DescribeLoss());
        Append(sLine);
        ++m_iPendingLines;
        if (m_sPending.size() >= MOST_PENDING_BYTES)
            Flush();
    }

    void Flush()
    {
        if (!m_pFile || m_sPending.empty())
            return;
        const bool bWritten = m_pFile->Write(m_sPending) != -1 && m_pFile->Flush() != -1;
        // Only the first failure in a row is reported, and its reason is the one kept for the
        // notice.
        if (!bWritten && m_iLost == 0)
        {
            m_sLossReason = m_pFile->GetError();
            std::fprintf(stderr, "Couldn't write %s: %s. Its lines are counted until it can be written again.\n",
                         m_szPath, m_sLossReason.c_str());
        }
        // The count can go back to 0 on success because the buffer just written began with the
        // notice.
        m_iLost = bWritten ? 0 : m_iLost + m_iPendingLines;
        // Cleared after a failure too, so a full disk doesn't make the buffer grow without end.
        m_sPending.clear();
        m_iPendingLines = 0;
    }

private:
    // Each write stays well within the file's own buffer, so that it goes to the disk whole or not at all.
    static constexpr size_t MOST_PENDING_BYTES = 16384;

    std::unique_ptr<CoreFile> Open() const
    {
        auto pFile = std::make_unique<CoreFile>();
        if (pFile->Open(m_szPath, CoreFile::WRITE | CoreFile::WRITE_DIRECT | CoreFile::WRITE_GOES_ON))
            return pFile;
        std::fprintf(stderr, "Couldn't open %s: %s\n", m_szPath, pFile->GetError().c_str());
        return nullptr;
    }

    void Append(std::string_view sLine)
    {
        m_sPending += sLine;
        m_sPending += LINE_END;
    }

    CStdStr DescribeLoss() const
    {
        const CStdStr sTime = m_bTimed ? FormatMinSecMillis(CoreTimer::GetTimeSinceStart()) + ": " : CStdStr();
        return sTime + FormatString("WARNING: %s of this log %s lost here: %s could not be written (%s).",
                                    CountOf(m_iLost, "line", "lines").c_str(), m_iLost == 1 ? "was" : "were", m_szPath,
                                    m_sLossReason.c_str());
    }

    const char* m_szPath;
    const bool m_bTimed;
    // The log's own mutex, shared by both files. Enable takes it; PutLine and Flush expect the
    // caller to hold it.
    CoreMutex& m_Mutex;
    bool m_bEnabled = false;
    std::unique_ptr<CoreFile> m_pFile;
    std::string m_sPending;
    int m_iPendingLines = 0;
    int m_iLost = 0;
    CStdStr m_sLossReason;
};
} // namespace

// The mutex guards the files' buffers, the keyed lines and toldOnce. The two flags are atomic
// because their setters take no lock.
struct CoreLog::State
{
    CoreMutex mutex{"Log"};
    LogFile logFile{LOG_PATH, true, mutex};
    LogFile infoFile{INFO_PATH, false, mutex};
    std::atomic<bool> bFlushEveryMessage = false;
    std::atomic<bool> bShowOutput = false;
    std::map<CStdStr, CStdStr> keyedLines;
    std::set<CStdStr> toldOnce;
};

CoreLog::CoreLog() : m_pState(std::make_unique<State>())
{
    g_Stores = {};
}

CoreLog::~CoreLog()
{
    // Must come before the files are disabled, since a disabled file drops its lines and the info
    // file takes none once the main log is off. The text comes from the crash buffer, so it is cut
    // where that is.
    for (CStdStr& sLine : SplitString(GetKeyedLines(), "\n"))
    {
        TrimChars(sLine);
        Write(WRITE_TO_INFO, sLine);
    }
    Flush();
    SetLogToDisk(false);
    SetInfoToDisk(false);
}

void CoreLog::Trace(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    Write(0, FormatStringV(szFormat, arguments));
    va_end(arguments);
}

void CoreLog::Info(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    Write(WRITE_TO_INFO, FormatStringV(szFormat, arguments));
    va_end(arguments);
}

void CoreLog::Warn(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    Write(WRITE_TO_INFO | WRITE_LOUD, FormatStringV(szFormat, arguments));
    va_end(arguments);
}

void CoreLog::TraceOnce(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sText = FormatStringV(szFormat, arguments);
    va_end(arguments);
    if (IsFirstTelling(sText))
        Write(0, sText);
}

void CoreLog::WarnOnce(const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sText = FormatStringV(szFormat, arguments);
    va_end(arguments);
    if (IsFirstTelling(sText))
        Write(WRITE_TO_INFO | WRITE_LOUD, sText);
}

// Compares the finished text, so one format with other arguments is a new message. TraceOnce and
// WarnOnce share the set: a text that one has told is not told by the other.
bool CoreLog::IsFirstTelling(const CStdStr& sText)
{
    const CoreMutexLock lock(m_pState->mutex, "CoreLog::IsFirstTelling", __LINE__);
    return m_pState->toldOnce.insert(sText).second;
}

void CoreLog::Write(int iFlags, std::string_view sText)
{
    // A thread with a deferred log hands its message over here and touches neither the lock nor
    // the files.
    if (DeferredLog* pDeferred = DeferredLog::ForThisThread())
        return pDeferred->AddLine(iFlags, sText);

    // Only the files can call back from within the log, and writing their complaint to them would never end.
    if (m_pState->mutex.IsLockedByThisThread())
    {
        std::fprintf(stderr, "%s\n", std::string(sText).c_str());
        return;
    }

    const CoreMutexLock lock(m_pState->mutex, "CoreLog::Write", __LINE__);
    const bool bLoud = iFlags & WRITE_LOUD;
    // Taken once, so all lines of a message bear the same time.
    const CStdStr sTime = FormatMinSecMillis(CoreTimer::GetTimeSinceStart()) + ": ";

    if (bLoud)
        WriteWarningFrame();
    for (const CStdStr& sLine : SplitString(sText, "\n", false))
        WriteLine(iFlags, sTime, bLoud ? "WARNING: " + sLine : sLine);
    if (bLoud)
        WriteWarningFrame();

    // Info and warnings reach the disk at once. Plain traces wait for a full buffer or the next
    // flush, unless every message is to be flushed.
    if (m_pState->bFlushEveryMessage || (iFlags & WRITE_TO_INFO))
        Flush();
}

namespace
{
thread_local std::function<void(const CStdStr&)> t_CopyLine;
} // namespace

// Replaces the calling thread's copy function; an empty one ends the copying. The function runs
// with the log's lock held, so what it logs itself goes to stderr.
void CoreLog::CopyThisThreadsLines(std::function<void(const CStdStr&)> copy)
{
    t_CopyLine = std::move(copy);
}

void CoreLog::WriteLine(int iFlags, const CStdStr& sTime, const CStdStr& sLine)
{
    if (t_CopyLine)
        t_CopyLine(sLine);
    // Plain traces are printed only while the console is shown, info and warnings in either case.
    if (m_pState->bShowOutput || iFlags != 0)
        std::puts(sLine.c_str());

    if (iFlags & WRITE_TO_INFO)
    {
        AddToStaticLog(sLine);
        // The info file gets a line only while the main log is enabled; the static log has it
        // regardless.
        if (m_pState->logFile.IsEnabled())
            m_pState->infoFile.PutLine(sLine);
    }

    const CStdStr sTimedLine = sTime + sLine;
    AddToRecentLines(sTimedLine);
    m_pState->logFile.PutLine(sTimedLine);
}

// The frame is decoration, so it stays out of the info file and the crash buffers, where it would
// use up room.
void CoreLog::WriteWarningFrame()
{
    if (t_CopyLine)
        t_CopyLine(WARNING_FRAME);
    m_pState->logFile.PutLine(WARNING_FRAME);
    std::puts(WARNING_FRAME);
}

void CoreLog::Flush()
{
    // Write calls this while it holds the lock, so the mutex has to let its holder take it again.
    const CoreMutexLock lock(m_pState->mutex);
    m_pState->logFile.Flush();
    m_pState->infoFile.Flush();
    std::fflush(stdout);
}

void CoreLog::SetKeyedLine(const CStdStr& sKey, const char* szFormat, ...)
{
    va_list arguments;
    va_start(arguments, szFormat);
    const CStdStr sLine = FormatStringV(szFormat, arguments);
    va_end(arguments);

    const CoreMutexLock lock(m_pState->mutex);
    // A later line with the same key replaces the earlier one.
    m_pState->keyedLines[sKey] = sLine;
    RenderKeyedLines();
}

void CoreLog::RemoveKeyedLine(const CStdStr& sKey)
{
    const CoreMutexLock lock(m_pState->mutex);
    m_pState->keyedLines.erase(sKey);
    RenderKeyedLines();
}

// Renders the whole map again after each change, in the order of the keys, so a crash report needs
// only the buffer. Text beyond 10239 bytes is cut off. The caller holds the lock.
void CoreLog::RenderKeyedLines()
{
    CStdStr sText;
    for (const auto& [sKey, sLine] : m_pState->keyedLines)
        sText += sLine + LINE_END;
    StoreText(g_Stores.szKeyedLines, sText);
}

void CoreLog::SetLogToDisk(bool bEnable)
{
    m_pState->logFile.Enable(bEnable);
}

bool CoreLog::IsLoggingToDisk() const
{
    return m_pState->logFile.IsEnabled();
}

void CoreLog::SetInfoToDisk(bool bEnable)
{
    m_pState->infoFile.Enable(bEnable);
}

void CoreLog::SetFlush(bool bEveryMessage)
{
    m_pState->bFlushEveryMessage = bEveryMessage;
}

void CoreLog::ShowConsole(bool bShow)
{
    m_pState->bShowOutput = bShow;
}

void CoreLog::AddToRecentLines(std::string_view sLine)
{
    StoreText(g_Stores.szRecent[g_Stores.iNextRecent], sLine);
    // The count follows the slots through the first round, up to 10. After the ring wraps, max
    // keeps it there.
    g_Stores.iRecentCount = std::max(g_Stores.iRecentCount, g_Stores.iNextRecent + 1);
    g_Stores.iNextRecent = (g_Stores.iNextRecent + 1) % RECENT_LINES;
}

void CoreLog::AddToStaticLog(std::string_view sLine)
{
    if (g_Stores.bStaticLogFull)
        return;

    const auto Append = [](std::string_view sText)
    { g_Stores.iStaticLogUsed += sText.copy(g_Stores.szStaticLog + g_Stores.iStaticLogUsed, sText.size()); };

    // A line that doesn't fit is left out whole, and the log is closed with a notice. The 27 bytes
    // of the notice need iStaticLogUsed to be at most 32741, so the end of earlier text is
    // overwritten if necessary.
    if (g_Stores.iStaticLogUsed + sLine.size() + LINE_END.size() > STATIC_LOG_SIZE)
    {
        constexpr std::string_view LIMIT_TEXT = "\r\nStaticlog limit reached\r\n";
        g_Stores.iStaticLogUsed = std::min(g_Stores.iStaticLogUsed, STATIC_LOG_SIZE - LIMIT_TEXT.size());
        Append(LIMIT_TEXT);
        // Keeps out later lines that are short enough to fit, so the notice stays last.
        g_Stores.bStaticLogFull = true;
        return;
    }
    Append(sLine);
    Append(LINE_END);
}

// Counts from the oldest line at 0 and gives null past the newest, so a caller can read on until
// null. After 12 lines, slots 0 and 1 hold the last two and iNextRecent is 2, so 0 gives slot 2,
// the third line written.
const char* CoreLog::GetRecentLog(int n)
{
    if (n < 0 || n >= g_Stores.iRecentCount)
        return nullptr;
    const int iOldest = g_Stores.iRecentCount == RECENT_LINES ? g_Stores.iNextRecent : 0;
    return g_Stores.szRecent[(iOldest + n) % RECENT_LINES];
}

const char* CoreLog::GetStaticLog()
{
    return g_Stores.szStaticLog;
}

const char* CoreLog::GetKeyedLines()
{
    return g_Stores.szKeyedLines;
}
