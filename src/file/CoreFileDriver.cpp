/*
 * Answers questions about paths from the directory cache that a driver supplies through
 * GetFilenameDB, and keeps the registry from which MakeFileDriver builds drivers. FileDriverType
 * objects fill the registry as they are constructed, so a type can be found only after its object
 * exists.
 */
#include "file/CoreFileDriver.h"

#include "core/StringUtil.h"
#include "file/FilenameDB.h"

namespace
{
struct RegisteredType
{
    // Only the pointer is kept, so the text must last as long as the registry, as a string literal
    // does.
    const char* szName;
    FileDriverType::Factory Create;
};

std::vector<RegisteredType>& GetRegisteredTypes()
{
    // Being built on first use, the list is ready for static objects of other source files, in
    // whatever order those are initialised.
    static std::vector<RegisteredType> types;
    return types;
}
} // namespace

CoreFileDriver::~CoreFileDriver() = default;

void CoreFileDriver::GetDirListing(const CStdStr& sPath, std::vector<CStdStr>& asOut, bool bOnlyDirs, bool bWithPath)
{
    GetFilenameDB().GetDirListing(sPath, asOut, bOnlyDirs, bWithPath);
}

void CoreFileDriver::GetCaseTwins(const CStdStr& sDir, std::vector<CStdStr>& asOut, bool bOnlyDirs)
{
    GetFilenameDB().GetCaseTwins(sDir, asOut, bOnlyDirs);
}

FileType CoreFileDriver::GetFileType(const CStdStr& sPath)
{
    return GetFilenameDB().GetFileType(sPath);
}

int CoreFileDriver::GetFileSizeInBytes(const CStdStr& sPath)
{
    return GetFilenameDB().GetFileSize(sPath);
}

int CoreFileDriver::GetFileHash(const CStdStr& sPath)
{
    return GetFilenameDB().GetFileHash(sPath);
}

int CoreFileDriver::GetPathValue(const CStdStr& sPath)
{
    const std::vector<CStdStr> asComponents = SplitString(sPath, "/");

    CStdStr sPartial;
    int iToCreate = static_cast<int>(asComponents.size());
    for (const CStdStr& sComponent : asComponents)
    {
        sPartial += sComponent;
        const FileType type = GetFileType(sPartial);
        if (type == FT_NONE)
            break;
        // The last component has to be a file and those before it folders. For "a/b/c.txt" where
        // only the folder "a" exists, the count drops from 3 to 2 and the walk stops at "b",
        // returning 2; a file that exists gives 0.
        if (type != (iToCreate == 1 ? FT_FILE : FT_DIRECTORY))
            return -1;
        sPartial += '/';
        --iToCreate;
    }
    return iToCreate;
}

FileDriverType::FileDriverType(const char* szName, Factory Create)
{
    GetRegisteredTypes().push_back({szName, Create});
}

std::unique_ptr<CoreFileDriver> MakeFileDriver(const CStdStr& sType, const CStdStr& sRoot)
{
    for (const RegisteredType& type : GetRegisteredTypes())
    {
        if (sType.EqualsNoCase(type.szName))
            return type.Create(sRoot);
    }
    return nullptr;
}
