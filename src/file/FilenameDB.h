#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "file/FileType.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct FileSetEntry
{
    CStdStr sName; // as the storage spells it
    bool bDir = false;
    int iSize = -1;        // -1 while unknown
    int iHash = -1;        // changes when the file does
    void* pData = nullptr; // the driver's own record
};

// The listing of one directory.
struct FileSet
{
    std::map<std::string, FileSetEntry> entries; // by lower-cased name
    CoreTimer age;

    // Returns the entry of that name, which is left as it was when it is already there.
    FileSetEntry& Insert(FileSetEntry entry);
    FileSetEntry* Find(const CStdStr& sName);
};

// Whether a name is one that a listing with this mask gives: caseless, with up to two '*' as wildcards.
bool MatchesFileMask(const CStdStr& sName, const CStdStr& sMask);

// A driver's cache of directory listings, through which every caseless look-up goes. A look-up costs a search in
// one listing, however many there are. Paths are normalised (see NormalizePath). It has no lock of its own.
//
// As it is, the class holds what AddFile gave it, for good. A subclass fills it from real storage on demand.
class FilenameDB
{
public:
    FilenameDB() = default;
    virtual ~FilenameDB() = default;

    // Adds a file, or with a trailing '/' a directory, and its missing parents. Existing entries never change.
    void AddFile(const CStdStr& sPath, int iSize = -1, int iHash = -1, void* pData = nullptr);
    void DelFile(const CStdStr& sPath);
    void FlushDirCache() { m_Dirs.clear(); }

    FileType GetFileType(const CStdStr& sPath);
    // -1, -1 and null for a missing file.
    int GetFileSize(const CStdStr& sPath);
    int GetFileHash(const CStdStr& sPath);
    void* GetFileData(const CStdStr& sPath);

    // The last component is a mask in which up to two '*' are wildcards. Names are appended in caseless order.
    void GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath);

    // Gives the longest part of the path that exists its stored spelling. True when that is all of it.
    bool ResolvePathCase(CStdStr& sPath);

protected:
    explicit FilenameDB(int iExpireSeconds) : m_iExpireSeconds(iExpireSeconds) {}

    // Lists a directory that is new to the cache or has expired. It may look up the directories above.
    virtual void PopulateFileSet(FileSet& /*set*/, const CStdStr& /*sDir*/) {}
    // Supplies a size and hash that the listing left unknown.
    virtual void PopulateDetails(FileSetEntry& /*entry*/, const CStdStr& /*sPath*/) {}

    // Null when the directory is not cached; nothing is listed.
    FileSet* FindFileSet(const CStdStr& sDir);

private:
    static constexpr int NEVER_EXPIRES = -1;

    FileSet& GetFileSet(const CStdStr& sDir);
    FileSetEntry* GetFile(const CStdStr& sPath);
    const FileSetEntry* GetFileWithDetails(const CStdStr& sPath);
    void ListWildcard(const CStdStr& sDir, const CStdStr& sMask, std::vector<CStdStr>& asOut, bool bOnlyDirs);

    std::unordered_map<std::string, FileSet> m_Dirs; // by lower-cased path
    int m_iExpireSeconds = NEVER_EXPIRES;
};
