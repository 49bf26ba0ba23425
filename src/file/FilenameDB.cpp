#include "file/FilenameDB.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "file/TreePath.h"

#include <string_view>

namespace
{
std::string MakeDirKey(const CStdStr& sDir)
{
    return ToLowerCopy(WithTrailingSlash(sDir));
}

// The fixed texts in front of, between and behind the wildcards of a mask.
struct Mask
{
    std::string_view sBeginning;
    std::string_view sMiddle;
    std::string_view sEnd;

    explicit Mask(std::string_view sMask)
    {
        sBeginning = {sMask.begin(), std::ranges::find(sMask, '*')};
        sEnd = sMask.substr(std::min(sBeginning.size() + 1, sMask.size()));
        if (const size_t iSecond = sEnd.find('*'); iSecond != std::string_view::npos)
        {
            sMiddle = sEnd.substr(0, iSecond);
            sEnd.remove_prefix(iSecond + 1);
        }
    }

    // For a name that is known to have the beginning. The three texts may not overlap.
    bool MatchesRest(std::string_view sName) const
    {
        sName.remove_prefix(sBeginning.size());
        if (!sName.ends_with(sEnd))
            return false;
        sName.remove_suffix(sEnd.size());
        return sName.find(sMiddle) != std::string_view::npos;
    }
};
} // namespace

bool MatchesFileMask(const CStdStr& sName, const CStdStr& sMask)
{
    const std::string sLowerName = ToLowerCopy(sName);
    const std::string sLowerMask = ToLowerCopy(sMask);
    if (sLowerMask.find('*') == std::string::npos)
        return sLowerName == sLowerMask;
    const Mask mask(sLowerMask);
    return sLowerName.starts_with(mask.sBeginning) && mask.MatchesRest(sLowerName);
}

FileSetEntry& FileSet::Insert(FileSetEntry entry)
{
    std::string sKey = ToLowerCopy(entry.sName);
    return entries.try_emplace(std::move(sKey), std::move(entry)).first->second;
}

FileSetEntry* FileSet::Find(const CStdStr& sName)
{
    const auto it = entries.find(ToLowerCopy(sName));
    return it == entries.end() ? nullptr : &it->second;
}

FileSet* FilenameDB::FindFileSet(const CStdStr& sDir)
{
    const auto it = m_Dirs.find(MakeDirKey(sDir));
    return it == m_Dirs.end() ? nullptr : &it->second;
}

FileSet& FilenameDB::GetFileSet(const CStdStr& sDir)
{
    const auto [it, bNew] = m_Dirs.try_emplace(MakeDirKey(sDir));
    FileSet& set = it->second;
    if (bNew || (m_iExpireSeconds != NEVER_EXPIRES && set.age.SecondsSince() >= m_iExpireSeconds))
    {
        set.age.SetNow();
        set.entries.clear();
        PopulateFileSet(set, sDir);
    }
    return set;
}

FileSetEntry* FilenameDB::GetFile(const CStdStr& sPath)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    return GetFileSet(sDir).Find(sName);
}

const FileSetEntry* FilenameDB::GetFileWithDetails(const CStdStr& sPath)
{
    FileSetEntry* pEntry = GetFile(sPath);
    if (pEntry && pEntry->iSize == -1)
        PopulateDetails(*pEntry, sPath);
    return pEntry;
}

void FilenameDB::AddFile(const CStdStr& sPath, int iSize, int iHash, void* pData)
{
    PathName rest = SplitPathName(sPath);
    if (!rest.sName.empty() && !sPath.ends_with('/'))
    {
        GetFileSet(rest.sDir).Insert({rest.sName, false, iSize, iHash, pData});
        rest = SplitPathName(rest.sDir);
    }
    for (; !rest.sName.empty(); rest = SplitPathName(rest.sDir))
        GetFileSet(rest.sDir).Insert({rest.sName, true});
}

void FilenameDB::DelFile(const CStdStr& sPath)
{
    m_Dirs.erase(MakeDirKey(sPath));
    const auto [sDir, sName] = SplitPathName(sPath);
    if (FileSet* pSet = FindFileSet(sDir))
        pSet->entries.erase(ToLowerCopy(sName));
}

FileType FilenameDB::GetFileType(const CStdStr& sPath)
{
    const FileSetEntry* pEntry = GetFile(sPath);
    if (!pEntry)
        return FT_NONE;
    return pEntry->bDir ? FT_DIRECTORY : FT_FILE;
}

int FilenameDB::GetFileSize(const CStdStr& sPath)
{
    const FileSetEntry* pEntry = GetFileWithDetails(sPath);
    return pEntry ? pEntry->iSize : -1;
}

int FilenameDB::GetFileHash(const CStdStr& sPath)
{
    const FileSetEntry* pEntry = GetFileWithDetails(sPath);
    if (!pEntry)
        return -1;
    return static_cast<int>(static_cast<unsigned>(pEntry->iSize) + static_cast<unsigned>(pEntry->iHash));
}

void* FilenameDB::GetFileData(const CStdStr& sPath)
{
    const FileSetEntry* pEntry = GetFile(sPath);
    return pEntry ? pEntry->pData : nullptr;
}

void FilenameDB::GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath)
{
    ASSERT(!sPath.empty());
    auto [sDir, sMask] = sPath.ends_with('/') ? PathName{sPath, "*"} : SplitPathName(sPath);

    const size_t iFirstNew = asOut.size();
    ListWildcard(sDir, sMask, asOut, bOnlyDirs);
    if (!bWithPath || asOut.size() == iFirstNew)
        return;

    ResolvePathCase(sDir);
    for (size_t i = iFirstNew; i < asOut.size(); ++i)
        asOut[i].insert(0, sDir);
}

void FilenameDB::ListWildcard(const CStdStr& sDir, const CStdStr& sMask, std::vector<CStdStr>& asOut, bool bOnlyDirs)
{
    const auto Append = [&](const FileSetEntry& entry)
    {
        if (entry.bDir || !bOnlyDirs)
            asOut.push_back(entry.sName);
    };

    FileSet& set = GetFileSet(sDir);
    if (sMask.find('*') == CStdStr::npos)
    {
        if (const FileSetEntry* pEntry = set.Find(sMask))
            Append(*pEntry);
        return;
    }

    const std::string sLowerMask = ToLowerCopy(sMask);
    const Mask mask(sLowerMask);
    for (auto it = set.entries.lower_bound(std::string(mask.sBeginning));
         it != set.entries.end() && it->first.starts_with(mask.sBeginning); ++it)
    {
        if (mask.MatchesRest(it->first))
            Append(it->second);
    }
}

bool FilenameDB::ResolvePathCase(CStdStr& sPath)
{
    for (size_t iStart = 0; iStart < sPath.size();)
    {
        const size_t iLength = std::min(sPath.find('/', iStart), sPath.size()) - iStart;
        const FileSetEntry* pEntry = GetFileSet(sPath.substr(0, iStart)).Find(sPath.substr(iStart, iLength));
        if (!pEntry)
            return false;
        sPath.replace(iStart, iLength, pEntry->sName);
        iStart += iLength + 1;
    }
    return true;
}
