#pragma once

#include "core/CStdStr.h"
#include "file/FileType.h"

#include <memory>
#include <vector>

class CoreFileObj;
class FilenameDB;

// The storage behind one mount. Paths are normalised, relative to the driver's root and never empty. Any number of
// threads call it at once, so a driver keeps its own state in order; the mounts do not change meanwhile. The driver
// outlives the files that it opened.
class CoreFileDriver
{
public:
    // The error code with which a read-only driver turns a writer away, so that the next one is asked.
    static constexpr int ERROR_DOES_NOT_WRITE = -1;

    virtual ~CoreFileDriver();

    // Null on failure, with an errno value in iError.
    virtual std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) = 0;
    // A file that was open for writing has been closed.
    virtual void OnFileWritten(const CStdStr& /*sPath*/) {}
    virtual bool Remove(const CStdStr& /*sPath*/) { return false; }
    // Removes from a folder, and from the folders in it down to the depth, the temporary files of the game's own that
    // a save cut short left there, and returns how many. Storage that outlives no save has none.
    virtual int RemoveStrayTempFiles(const CStdStr& /*sDir*/, int /*iDepth*/) { return 0; }
    virtual bool Ready() { return true; }
    // Only storage that can change behind the driver's back has anything to forget.
    virtual void FlushDirCache() {}

    void GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath);
    void GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs);
    FileType GetFileType(const CStdStr& sPath);
    int GetFileSizeInBytes(const CStdStr& sPath);
    int GetFileHash(const CStdStr& sPath);

    // How many components writing this file would create; -1 when a file or folder is in the way.
    int GetPathValue(const CStdStr& sPath);

protected:
    // The driver's directory cache, from which the queries are answered.
    virtual FilenameDB& GetFilenameDB() = 0;
};

// A static object of this class makes a kind of driver known to MakeFileDriver.
class FileDriverType
{
public:
    using Factory = std::unique_ptr<CoreFileDriver> (*)(const CStdStr& sRoot);

    FileDriverType(const char* szName, Factory Create);

    template <class Driver>
    static std::unique_ptr<CoreFileDriver> Create(const CStdStr& sRoot)
    {
        return std::make_unique<Driver>(sRoot);
    }
};

// Null for an unknown type. Type names are caseless.
std::unique_ptr<CoreFileDriver> MakeFileDriver(const CStdStr& sType, const CStdStr& sRoot);
