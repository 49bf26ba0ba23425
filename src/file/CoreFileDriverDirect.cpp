#include "file/CoreFileDriverDirect.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "file/CoreFileObjDirect.h"
#include "file/DirectFilenameDB.h"
#include "file/FileWarning.h"
#include "file/TreePath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const FileDriverType DIRECT_TYPE("DIR", FileDriverType::Create<CoreFileDriverDirect>);
const FileDriverType CARD_TYPE("CARD",
                               [](const CStdStr& sRoot) -> std::unique_ptr<CoreFileDriver>
                               { return std::make_unique<CoreFileDriverDirect>(sRoot, true); });

// Creates a real folder and its missing parents.
bool MakeDirectoryPath(const CStdStr& sPath)
{
    constexpr mode_t FOLDER_PERMISSIONS = 0777;

    const auto [sParent, sName] = SplitPathName(sPath);
    if (sName.empty())
        return true;
    const CStdStr sFolder = sParent + sName;

    struct stat status;
    if (stat(sFolder.c_str(), &status) == 0)
    {
        if (!S_ISDIR(status.st_mode))
            WarnAboutFile(FormatString("Couldn't create %s: path exists and is not a directory", sFolder.c_str()));
        return S_ISDIR(status.st_mode);
    }

    if (!MakeDirectoryPath(sParent))
        return false;
    if (mkdir(sFolder.c_str(), FOLDER_PERMISSIONS) == 0 || errno == EEXIST)
        return true;
    WarnAboutFile(FormatString("Couldn't create %s: %s", sFolder.c_str(), std::strerror(errno)));
    return false;
}
} // namespace

CoreFileDriverDirect::CoreFileDriverDirect(const CStdStr& sRoot, bool bConfined)
    : CoreFileDriverDirect(sRoot, std::make_unique<DirectFilenameDB>(sRoot, bConfined))
{
}

CoreFileDriverDirect::CoreFileDriverDirect(const CStdStr& sRoot, std::unique_ptr<DirectFilenameDB> pNames)
    : m_sRoot(WithTrailingSlash(sRoot)), m_pNames(std::move(pNames))
{
    MakeDirectoryPath(m_sRoot);
}

CoreFileDriverDirect::~CoreFileDriverDirect() = default;

FilenameDB& CoreFileDriverDirect::GetFilenameDB()
{
    return *m_pNames;
}

std::unique_ptr<CoreFileObjDirect> CoreFileDriverDirect::MakeFileObj(const CStdStr& sRealPath) const
{
    return std::make_unique<CoreFileObjDirect>(sRealPath);
}

std::unique_ptr<CoreFileObj> CoreFileDriverDirect::Open(const CStdStr& sPath, int iMode, int& iError)
{
    const bool bWrite = iMode & CoreFile::WRITE;
    if (bWrite && sPath.ends_with('/'))
    {
        iError = EISDIR;
        return nullptr;
    }

    // A card taken out takes its folder with it. That is no link leading off it, and nothing is made in its place.
    struct stat status;
    if (m_pNames->IsConfined() && stat(m_sRoot.c_str(), &status) != 0)
    {
        iError = errno;
        return nullptr;
    }

    const CStdStr sRealPath = m_pNames->GetRealPath(sPath);
    if (!Admits(sRealPath))
    {
        iError = EACCES;
        return nullptr;
    }
    if (bWrite)
        MakeDirectoryPath(SplitPathName(sRealPath).sDir);

    std::unique_ptr<CoreFileObjDirect> pFile = MakeFileObj(sRealPath);
    iError = pFile->Open(iMode);

    // The next writer must find the new folders, however it spells them.
    if (bWrite)
        m_pNames->RefreshPath(sPath);
    return iError == 0 ? std::move(pFile) : nullptr;
}

void CoreFileDriverDirect::OnFileWritten(const CStdStr& sPath)
{
    m_pNames->RefreshPath(sPath);
    m_pNames->RefreshPath(GetTempWritePath(sPath));
}

bool CoreFileDriverDirect::Remove(const CStdStr& sPath)
{
    const FileType type = GetFileType(sPath);
    if (type == FT_NONE)
        return false;

    const CStdStr sRealPath = m_pNames->GetRealPath(sPath);
    if (!Admits(sRealPath))
        return false;
    const char* szAction = type == FT_FILE ? "remove" : "rmdir";
    if (LOG)
        LOG->Trace("%s '%s'", szAction, sRealPath.c_str());

    const bool bRemoved = (type == FT_FILE ? unlink(sRealPath.c_str()) : rmdir(sRealPath.c_str())) == 0;

    // Two mounts cover the package folder, and the second one asked finds the file gone.
    if (bRemoved || errno == ENOENT)
        m_pNames->DelFile(sPath);
    else
        WarnAboutFile(FormatString("%s(%s) failed: %s", szAction, sRealPath.c_str(), std::strerror(errno)));
    return bRemoved;
}

bool CoreFileDriverDirect::Admits(const CStdStr& sRealPath) const
{
    if (m_pNames->Admits(sRealPath))
        return true;
    WarnAboutFile(
        FormatString("\"%s\" leads off %s by way of a link; it is left alone.", sRealPath.c_str(), m_sRoot.c_str()));
    return false;
}

bool CoreFileDriverDirect::Ready()
{
    return access(m_sRoot.c_str(), R_OK | X_OK) == 0;
}

void CoreFileDriverDirect::FlushDirCache()
{
    m_pNames->FlushDirCache();
}
