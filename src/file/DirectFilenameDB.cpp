#include "file/DirectFilenameDB.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "file/ConfinedFolder.h"
#include "file/TreePath.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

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

bool StaysWithinFolder(const CStdStr& sFolder, const CStdStr& sPath)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(sFolder.c_str(), error);
    if (error || !sPath.starts_with(sFolder))
        return false;
    const auto IsWithin = [&](const std::filesystem::path& path)
    { return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end(); };

    std::filesystem::path walked = folder;
    for (const CStdStr& sPiece : SplitString(sPath.substr(sFolder.size()), "/", false))
    {
        if (sPiece.empty())
            continue;
        walked /= sPiece.c_str();
        const std::filesystem::file_status status = std::filesystem::symlink_status(walked, error);
        if (status.type() == std::filesystem::file_type::not_found)
            return true;
        if (error)
            return false;
        if (status.type() != std::filesystem::file_type::symlink)
            continue;
        walked = std::filesystem::canonical(walked, error);
        if (error || !IsWithin(walked))
            return false;
    }
    return true;
}

DirectFilenameDB::DirectFilenameDB(const CStdStr& sRoot, std::shared_ptr<const ConfinedFolder> pConfinedTo)
    : FilenameDB(EXPIRE_SECONDS), m_sRoot(WithTrailingSlash(sRoot)), m_pConfinedTo(std::move(pConfinedTo))
{
}

DirectFilenameDB::~DirectFilenameDB() = default;

bool DirectFilenameDB::Admits(const CStdStr& sRealPath) const
{
    return !m_pConfinedTo || (sRealPath.starts_with(m_sRoot) && m_pConfinedTo->Holds(sRealPath.substr(m_sRoot.size())));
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

        const CStdStr sRealPath = m_sRoot + rest.sDir + rest.sName;
        struct stat status;
        if (Admits(sRealPath) && stat(sRealPath.c_str(), &status) == 0)
            ReplaceCachedEntry(rest.sDir, {rest.sName, S_ISDIR(status.st_mode)});
        else
            DelFile(rest.sDir + rest.sName);
    }
}

void DirectFilenameDB::RefreshListedPath(const CStdStr& sPath)
{
    const CachedName cached = FindCachedName(sPath);
    if (cached == CachedName::FILE || cached == CachedName::DIRECTORY)
        RefreshPath(sPath);
}

void DirectFilenameDB::PopulateFileSet(FileSet& set, const CStdStr& sDir)
{
    const CStdStr sRealDir = GetRealPath(sDir);
    CHECKPOINT_M(sRealDir);

    if (!Admits(sRealDir))
        return;

    // A folder that cannot be read looks empty.
    std::error_code error;
    for (std::filesystem::directory_iterator it(sRealDir.c_str(), error), end; it != end; it.increment(error))
    {
        if (m_pConfinedTo && it->is_symlink(error) && !Admits(it->path().string()))
            continue;
        const FileSetEntry found{it->path().filename().string(), it->is_directory(error)};

        // Of names that differ only in case one can be reached. Make it the same one in every run: the first in byte
        // order, whatever order the folder lists them in.
        FileSetEntry& entry = set.Insert(found);
        if (entry.sName == found.sName)
            continue;
        if (found.sName < entry.sName)
            set.caseTwins.push_back(std::exchange(entry, found));
        else
            set.caseTwins.push_back(found);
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
