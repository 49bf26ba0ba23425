#include "arch/Host/SystemUtil.h"

#include "arch/Host/MessageBox.h"
#include "arch/Host/ProcessSignals.h"
#include "core/StringUtil.h"

#include <link.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
constexpr int RAISED_NICENESS = -5;
constexpr auto OPENER_ANSWER_TIME = std::chrono::seconds(2);
constexpr auto OPENER_POLL_TIME = std::chrono::milliseconds(20);
constexpr size_t LINES_IN_BOX = 12;

// The argument goes to the desktop's opener as it is; no shell sees it.
bool OpenWithDesktop(const char* szTarget)
{
    if (szTarget[0] == '-')
        return false;

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    SetPlainSignals(attributes);
    const char* aszArguments[] = {"xdg-open", szTarget, nullptr};
    pid_t child;
    const int iError =
        posix_spawnp(&child, aszArguments[0], nullptr, &attributes, const_cast<char**>(aszArguments), environ);
    posix_spawnattr_destroy(&attributes);
    if (iError != 0)
        return false;

    // An opener that finds no program for the file says so at once, by its status. One still running has found one.
    const auto deadline = std::chrono::steady_clock::now() + OPENER_ANSWER_TIME;
    while (std::chrono::steady_clock::now() < deadline)
    {
        int iStatus = 0;
        if (waitpid(child, &iStatus, WNOHANG) == child)
            return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
        std::this_thread::sleep_for(OPENER_POLL_TIME);
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

// The last lines of a text file, each cut to a width that a box can show.
std::string ReadLastLines(const CStdStr& sPath, size_t iLines)
{
    constexpr size_t MAX_LINE_LENGTH = 120;
    std::ifstream file(sPath.c_str());
    std::deque<std::string> asLines;
    for (std::string sLine; std::getline(file, sLine);)
    {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        asLines.push_back(sLine.substr(0, MAX_LINE_LENGTH));
        if (asLines.size() > iLines)
            asLines.pop_front();
    }
    std::string sText;
    for (const std::string& sLine : asLines)
        sText += sLine + "\n";
    return sText;
}
} // namespace

tm* my_localtime_r(const time_t* pTime, tm* pOut)
{
    return localtime_r(pTime, pOut);
}

tm* my_gmtime_r(const time_t* pTime, tm* pOut)
{
    return gmtime_r(pTime, pOut);
}

const char* GetExecutablePath()
{
    // Read once: the link gains " (deleted)" when a new build is installed over the running program.
    static char szPath[PATH_MAX];
    static const bool bFound = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1) > 0;
    return bFound ? szPath : "";
}

void ReplaceWithNewProcess(char* const* aszEnvironment)
{
    // Pending alarms, signal settings and open devices would all outlive the exec.
    alarm(0);
    PrepareSignalsForNewProgram();
    close_range(STDERR_FILENO + 1, UINT_MAX, CLOSE_RANGE_CLOEXEC);

    const char* aszArguments[] = {GetExecutablePath(), nullptr};
    execve(aszArguments[0], const_cast<char**>(aszArguments), aszEnvironment);
    _exit(EXIT_FAILURE);
}

void RestartProgram()
{
    ReplaceWithNewProcess(environ);
}

bool GotoURL(const CStdStr& sAddress)
{
    return OpenWithDesktop(sAddress.c_str());
}

CStdStr GetGameFolderPath(const CStdStr& sFileName)
{
    return (std::filesystem::path(GetExecutablePath()).parent_path().parent_path() / sFileName.c_str()).string();
}

bool OpenInViewer(const CStdStr& sFileName)
{
    return OpenWithDesktop(GetGameFolderPath(sFileName).c_str());
}

void ViewFileInViewerOrBox(const CStdStr& sFileName)
{
    if (OpenInViewer(sFileName))
        return;
    const CStdStr sPath = GetGameFolderPath(sFileName);
    const std::string sEnd = ReadLastLines(sPath, LINES_IN_BOX);
    const std::string sText = "No program here can show " + sFileName + ". It lies at " + sPath +
                              (sEnd.empty() ? ", and is empty or can't be read." : ", and ends:\n\n" + sEnd);
    MessageBox{MessageBox::Icon::Information, sFileName, sText, {"OK"}}.Show();
}

CStdStr GetPrimaryVideoDriverName()
{
    // Every card is reached through OpenGL here, so none needs settings of its own.
    return "OpenGL";
}

int GetPhysicalMemoryMegabytes()
{
    struct sysinfo info = {};
    sysinfo(&info);
    return uint64_t(info.totalram) * info.mem_unit >> 20;
}

void SetProcessPriorityRaised(bool bRaised)
{
    static const int iUsual = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, 0, bRaised ? iUsual + RAISED_NICENESS : iUsual);
}

CStdStr FindSystemFile(const CStdStr& sName)
{
    std::vector<std::filesystem::path> vLoaded;
    dl_iterate_phdr(
        [](dl_phdr_info* pModule, size_t, void* pList)
        {
            static_cast<decltype(vLoaded)*>(pList)->emplace_back(pModule->dlpi_name);
            return 0;
        },
        &vLoaded);

    for (const auto& path : vLoaded)
        if (path.filename().string().starts_with(sName))
            return path.string();
    return "";
}

bool GetFileVersion(const CStdStr& sPath, CStdStr& sOut)
{
    // A library's version is the tail of the name that its links lead to.
    std::error_code error;
    const std::string sRealName = std::filesystem::canonical(sPath.c_str(), error).filename();
    constexpr std::string_view SUFFIX = ".so.";
    if (const size_t i = sRealName.find(SUFFIX); i != std::string::npos)
        sOut = sRealName.substr(i + SUFFIX.size());

    struct stat status;
    if (stat(sPath.c_str(), &status) != 0)
        return true;

    tm date;
    my_gmtime_r(&status.st_mtime, &date);
    if (!sOut.empty())
        sOut += ' ';
    sOut +=
        FormatString("[%ib, %02i-%02i-%04i]", int(status.st_size), date.tm_mon + 1, date.tm_mday, date.tm_year + 1900);
    return true;
}
