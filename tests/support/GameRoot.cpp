/*
 * Sets up a temporary game folder with the global managers over it, gives tests direct access to
 * its files, and takes it all down again. Functions that change the disk finish with
 * FlushAllDirCaches, so that FILEMAN does not answer from an outdated listing. Run is the way to
 * outside tools, and MakePackage builds on it. FullDisk is separate and works through the
 * process's file size limit.
 */
#include "support/GameRoot.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/Scramble.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace fs = std::filesystem;

namespace
{
fs::path MakeTemporaryFolder()
{
    // mkdtemp writes the final name over the X characters, so it needs a string it may change.
    std::string sPath = fs::temp_directory_path() / "torvell-test-XXXXXX";
    if (!mkdtemp(sPath.data()))
        throw std::system_error(errno, std::generic_category(), sPath);
    return fs::canonical(sPath);
}

std::string QuoteForShell(std::string sText)
{
    // A quote inside the text closes the quoting, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    StringReplaceAll(sText, "'", "'\\''");
    return "'" + sText + "'";
}
} // namespace

GameRoot::GameRoot() : m_StartingDir(fs::current_path()), m_Path(MakeTemporaryFolder())
{
    FILEMAN = new CoreFileManager(GetPath("Program").string());
    FILEMAN->MountInitialFilesystems();
    LOG = new CoreLog;
    LOG->SetLogToDisk(true);
    LOG->SetInfoToDisk(true);
    PREFSMAN = new PrefsManager;
}

GameRoot::~GameRoot()
{
    // Deletes in the reverse order of creation. exchange clears each global before its destructor
    // runs, so nothing called from there finds a manager that is half gone.
    delete std::exchange(PREFSMAN, nullptr);
    delete std::exchange(LOG, nullptr);
    delete std::exchange(FILEMAN, nullptr);

    // Errors are dropped because an exception leaving a destructor would end the program.
    std::error_code ignored;
    fs::current_path(m_StartingDir, ignored);
    fs::remove_all(m_Path, ignored);
}

void GameRoot::WriteFile(const std::string& sPath, std::string_view sContents) const
{
    fs::create_directories(GetPath(sPath).parent_path());
    std::ofstream file(GetPath(sPath), std::ios::binary);
    // Without the flush, a write error could surface only when the file closes, after the check.
    EXPECT_TRUE(file << sContents << std::flush) << "Couldn't write " << sPath;
    FlushAllDirCaches();
}

std::string GameRoot::ReadFile(const std::string& sPath) const
{
    std::ifstream file(GetPath(sPath), std::ios::binary);
    EXPECT_TRUE(file) << "Couldn't read " << sPath;
    std::ostringstream contents;
    contents << file.rdbuf();
    return std::move(contents).str();
}

bool GameRoot::Exists(const std::string& sPath) const
{
    return fs::exists(GetPath(sPath));
}

void GameRoot::Link(const std::string& sPath, const fs::path& target) const
{
    fs::create_directories(GetPath(sPath).parent_path());
    // A relative target counts from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink(target, GetPath(sPath));
    FlushAllDirCaches();
}

std::string GameRoot::GetLog() const
{
    // Lines still in the log's buffer would otherwise be missing from the file.
    LOG->Flush();
    return ReadFile("log.txt");
}

std::string GameRoot::GetWarnings() const
{
    std::string sWarnings;
    for (const CStdStr& sLine : SplitString(GetLog(), "\n"))
    {
        if (sLine.Find("WARNING: ") != -1)
            sWarnings += sLine + '\n';
    }
    return sWarnings;
}

ToolResult GameRoot::Run(const std::string& sCommand) const
{
    // The exec sends the standard error of everything that follows into the pipe as well. If cd
    // fails the shell exits, so the command never runs in another folder.
    FILE* pPipe = popen(("exec 2>&1; cd " + QuoteForShell(m_Path) + " || exit\n" + sCommand).c_str(), "r");
    if (!pPipe)
        throw std::system_error(errno, std::generic_category(), sCommand);

    std::string sOutput;
    char block[BUFSIZ];
    while (const size_t iGot = std::fread(block, 1, sizeof(block), pPipe))
        sOutput.append(block, iGot);
    const int iStatus = pclose(pPipe);

    FlushAllDirCaches();
    // A shell that a signal ended has no exit status and gives -1.
    return {WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1, sOutput};
}

void GameRoot::MakePackage(const std::string& sFolder, const std::string& sPackage,
                           const std::string& sZipOptions) const
{
    const fs::path archive = GetPath("unscrambled.zip");
    // Changing into the folder first keeps its own name out of the archive's paths. The options
    // stay unquoted, so one string can hold several.
    const ToolResult zip =
        Run("cd " + QuoteForShell(sFolder) + " && zip -qr " + sZipOptions + " " + QuoteForShell(archive) + " .");
    ASSERT_EQ(zip.iStatus, 0) << zip.sOutput;

    // The path is absolute, and joining an absolute path to m_Path gives that path unchanged.
    std::string sBytes = ReadFile(archive);
    fs::remove(archive);
    Scramble(sBytes, 0);
    WriteFile(sPackage, sBytes);
}

FullDisk::FullDisk(size_t iBytes)
{
    // Ignored, the signal leaves the write to fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_OldLimit);
    // Only the soft limit drops. The hard limit stays, since an ordinary process could not raise
    // it again in the destructor.
    const rlimit limit{iBytes, m_OldLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_OldLimit);
}
