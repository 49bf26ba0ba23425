#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "file/FileType.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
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
    // Names that the storage holds beside an entry's, differing only in case, which no look-up can reach.
    std::vector<FileSetEntry> caseTwins;
    CoreTimer age;

    // Returns the entry of that name, which is left as it was when it is already there.
    FileSetEntry& Insert(FileSetEntry entry);
    FileSetEntry* Find(const CStdStr& sName);
};

// What a cache knows of one name, without listing anything.
enum class CachedName
{
    NOT_CACHED, // its directory has not been listed
    ABSENT,     // also while its directory is being listed
    FILE,
    DIRECTORY,
};

// Whether a name is one that a listing with this mask gives: caseless, with up to two '*' as wildcards.
bool MatchesFileMask(const CStdStr& sName, const CStdStr& sMask);

// A driver's cache of directory listings, through which every caseless look-up goes. A look-up costs a search in
// one listing, however many there are. Paths are normalised (see NormalizePath).
//
// Any number of threads may use it at once. Its lock is held only while it looks in memory: a directory is listed,
// and a file's details are fetched, with the lock let go, so that threads that look at different directories never
// wait for each other's storage. A thread that wants a directory that another is listing waits for that listing, and
// what is added or removed meanwhile is kept in it.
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
    void FlushDirCache();

    FileType GetFileType(const CStdStr& sPath);
    // -1, -1 and null for a missing file.
    int GetFileSize(const CStdStr& sPath);
    int GetFileHash(const CStdStr& sPath);
    void* GetFileData(const CStdStr& sPath);

    // The last component is a mask in which up to two '*' are wildcards. Names are appended in caseless order.
    void GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath);

    // Gives the longest part of the path that exists its stored spelling. True when that is all of it.
    bool ResolvePathCase(CStdStr& sPath);

    // Appends the names of the directory that can't be reached, since another differs from each only in case.
    void GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs);

protected:
    explicit FilenameDB(int iExpireSeconds) : m_iExpireSeconds(iExpireSeconds) {}

    // Lists a directory that is new to the cache or has expired into a set of its own. It runs without the lock, and
    // may look up the directories above.
    virtual void PopulateFileSet(FileSet& /*set*/, const CStdStr& /*sDir*/) {}
    // Supplies a size and hash that the listing left unknown, to a copy of the entry. It too runs without the lock.
    virtual void PopulateDetails(FileSetEntry& /*entry*/, const CStdStr& /*sPath*/) {}

    CachedName FindCachedName(const CStdStr& sPath);
    // Puts an entry in place of the one of its name, in a directory that is cached; nothing is listed.
    void ReplaceCachedEntry(const CStdStr& sDir, const FileSetEntry& entry);

    // Null when the directory is not cached; nothing is listed. For a single thread, as in a test.
    FileSet* FindFileSet(const CStdStr& sDir);

private:
    static constexpr int NEVER_EXPIRES = -1;

    // What happened to one name while its directory was being listed.
    struct Change
    {
        std::string sKey;
        std::optional<FileSetEntry> entry; // none: removed
    };

    // A listing as the lock guards it.
    struct CachedSet
    {
        FileSet set;
        bool bListed = false;
        uint64_t iListing = 0; // the stamp of the listing under way, if any
        std::vector<Change> changes;
        uint64_t iVersion = 0; // the stamp of the last listing or change
    };

    using Lock = std::unique_lock<std::mutex>;

    FileSet& GetFileSet(Lock& lock, const CStdStr& sDir);
    CachedSet* FindCachedSet(const std::string& sKey);
    FileSetEntry* GetFile(Lock& lock, const CStdStr& sPath);
    // A copy, with its size and hash.
    std::optional<FileSetEntry> GetFileWithDetails(const CStdStr& sPath);
    void ChangeCachedEntry(CachedSet& cached, const std::string& sKey, std::optional<FileSetEntry> entry);
    void ListWildcard(Lock& lock, const CStdStr& sDir, const CStdStr& sMask, std::vector<CStdStr>& asOut,
                      bool bOnlyDirs);
    bool ResolvePathCase(Lock& lock, CStdStr& sPath);

    std::mutex m_Mutex;
    std::condition_variable m_Listed;
    std::unordered_map<std::string, CachedSet> m_Dirs; // by lower-cased path
    uint64_t m_iLastStamp = 0;
    int m_iExpireSeconds = NEVER_EXPIRES;
};
