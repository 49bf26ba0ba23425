#include "file/DirectFilenameDB.h"

#include "core/Assert.h"
#include "file/TreePath.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{
constexpr int EXPIRE_SECONDS = 30;

// The modification time in ticks of 100 ns, of which a hash keeps the low 32 bits.
int HashTime(const timespec& time)
{
    constexpr uint64_t TICKS_PER_SECOND = 10'000'000;
    constexpr long NANOSECONDS_PER_TICK = 100;
    return static_cast<int>(time.tv_sec * TICKS_PER_SECOND + time.tv_nsec / NANOSECONDS_PER_TICK);
}
} // namespace

DirectFilenameDB::DirectFilenameDB(const CStdStr& sRoot) : FilenameDB(EXPIRE_SECONDS), m_sRoot(WithTrailingSlash(sRoot))
{
}

CStdStr DirectFilenameDB::GetRealPath(CStdStr sPath)
{
    ResolvePathCase(sPath);
    return m_sRoot + sPath;
}

void DirectFilenameDB::RefreshPath(CStdStr sPath)
{
    ResolvePathCase(sPath);
    bool bAncestor = false;
    for (PathName rest = SplitPathName(sPath); !rest.sName.empty(); rest = SplitPathName(rest.sDir), bAncestor = true)
    {
        const CachedName cached = FindCachedName(rest.sDir + rest.sName);
        if (cached == CachedName::NOT_CACHED)
            continue;
        // A folder already known is known above it too, and nothing that this refreshes can take one away. Writing a
        // file into a large library's cache would otherwise look at every folder above it, each time.
        if (bAncestor && cached == CachedName::DIRECTORY)
            break;

        struct stat status;
        if (stat((m_sRoot + rest.sDir + rest.sName).c_str(), &status) == 0)
            ReplaceCachedEntry(rest.sDir, {rest.sName, S_ISDIR(status.st_mode)});
        else
            DelFile(rest.sDir + rest.sName);
    }
}

void DirectFilenameDB::PopulateFileSet(FileSet& set, const CStdStr& sDir)
{
    const CStdStr sRealDir = GetRealPath(sDir);
    CHECKPOINT_M(sRealDir);

    // A folder that cannot be read looks empty.
    std::error_code error;
    for (std::filesystem::directory_iterator it(sRealDir.c_str(), error), end; it != end; it.increment(error))
    {
        const FileSetEntry found{it->path().filename().string(), it->is_directory(error)};

        // Of names that differ only in case one can be reached. Make it the same one in every run.
        FileSetEntry& entry = set.Insert(found);
        if (found.sName < entry.sName)
            entry = found;
    }
}

void DirectFilenameDB::PopulateDetails(FileSetEntry& entry, const CStdStr& sPath)
{
    // Resolving the path may list the entry's own folder again, so only its parents are looked up.
    const CStdStr sRealPath = GetRealPath(SplitPathName(sPath).sDir) + entry.sName;
    struct stat status;
    if (stat(sRealPath.c_str(), &status) != 0)
        return;
    entry.iSize = entry.bDir ? 0 : static_cast<int>(status.st_size);
    entry.iHash = HashTime(status.st_mtim);
}
