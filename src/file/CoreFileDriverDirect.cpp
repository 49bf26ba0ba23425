/*
 * Serves a mount from a real folder: m_pNames turns a path into its spelling on the disk, and
 * files are then opened, written or removed there. When m_pConfinedTo is set, the folder must
 * still be the one that was mounted, and paths are walked from its open descriptor, so a link that
 * leads out is refused; otherwise ordinary path calls do the work. After the disk has changed,
 * RefreshPath or DelFile brings the name cache back in step, without which later lookups would
 * answer from old entries.
 */
#include "file/CoreFileDriverDirect.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/ConfinedFolder.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "file/CoreFileObjDirect.h"
#include "file/DirectFilenameDB.h"
#include "file/FileWarning.h"
#include "file/TreePath.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
const FileDriverType DIRECT_TYPE("DIR", FileDriverType::Create<CoreFileDriverDirect>);
// The stock factory passes only the root, so this type brings its own to ask for confinement as
// well.
const FileDriverType CARD_TYPE("CARD",
                               [](const CStdStr& sRoot) -> std::unique_ptr<CoreFileDriver>
                               { return std::make_unique<CoreFileDriverDirect>(sRoot, true); });

// Creates a real folder and its missing parents.
bool MakeDirectoryPath(const CStdStr& sPath)
{
    constexpr mode_t FOLDER_PERMISSIONS = 0777;

    // The work goes from the far end back: a missing parent is made first by recursion, which ends
    // at a folder that exists or at an empty name. For /a/b/c where only /a exists, b is made and
    // then c.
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
    // Another thread or program may have made the folder since the stat above, so EEXIST counts as
    // success.
    if (mkdir(sFolder.c_str(), FOLDER_PERMISSIONS) == 0 || errno == EEXIST)
        return true;
    WarnAboutFile(FormatString("Couldn't create %s: %s", sFolder.c_str(), std::strerror(errno)));
    return false;
}
} // namespace

// The later initialisers read m_sRoot and m_pConfinedTo, and members are initialised in the order
// of their declaration, so the class has to declare these three in this order.
CoreFileDriverDirect::CoreFileDriverDirect(const CStdStr& sRoot, bool bConfined)
    : m_sRoot(WithTrailingSlash(sRoot)), m_pConfinedTo(bConfined ? std::make_shared<ConfinedFolder>(m_sRoot) : nullptr),
      m_pNames(std::make_unique<DirectFilenameDB>(m_sRoot, m_pConfinedTo))
{
    // A confined folder that is missing is not created. Its ConfinedFolder then has no descriptor,
    // so CheckPath goes on failing and Ready stays false, even if the folder turns up later.
    if (!m_pConfinedTo)
        MakeDirectoryPath(m_sRoot);
}

// Takes a name cache made by the caller and is never confined, as m_pConfinedTo stays empty.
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
    // Cutting off the root leaves the path within the folder: with the root "/mnt/card/",
    // "/mnt/card/Songs/a.txt" becomes "Songs/a.txt". The real path must therefore begin with
    // m_sRoot.
    if (m_pConfinedTo)
        return std::make_unique<CoreFileObjDirect>(sRealPath, m_pConfinedTo, sRealPath.substr(m_sRoot.size()));
    return std::make_unique<CoreFileObjDirect>(sRealPath);
}

std::unique_ptr<CoreFileObj> CoreFileDriverDirect::Open(const CStdStr& sPath, int iMode, int& iError)
{
    const bool bWrite = iMode & CoreFile::WRITE;
    // A trailing slash names a folder, which can't be written as a file; turning it away here
    // keeps the folders on the way from being made.
    if (bWrite && sPath.ends_with('/'))
    {
        iError = EISDIR;
        return nullptr;
    }
    // A card taken out takes its folder with it, and nothing is made in its place.
    if ((iError = CheckConfinedFolder()))
        return nullptr;

    const CStdStr sRealPath = m_pNames->GetRealPath(sPath);
    // Failures in making folders are not checked here, since opening the file then fails and
    // supplies the error.
    if (bWrite)
        MakeFoldersFor(sRealPath);
    std::unique_ptr<CoreFileObjDirect> pFile = MakeFileObj(sRealPath);
    iError = pFile->Open(iMode);
    // This is the error with which the confined walk reports a path that leads out of the folder.
    if (iError == EXDEV)
        WarnOfLinkOff(sRealPath);

    // The next writer must find the new folders, however it spells them.
    if (bWrite)
        m_pNames->RefreshPath(sPath);
    return iError == 0 ? std::move(pFile) : nullptr;
}

int CoreFileDriverDirect::CheckConfinedFolder()
{
    const int iError = m_pConfinedTo ? m_pConfinedTo->CheckPath() : 0;
    // Several threads may get here at once. The exchange returns the old value, so just the first
    // of them warns, and errors other than ESTALE leave the flag alone.
    if (iError == ESTALE && !m_bWarnedOfReplacement.exchange(true))
        WarnAboutFile(
            FormatString("%s is no longer the folder that was mounted there; it is left alone.", m_sRoot.c_str()));
    return iError;
}

void CoreFileDriverDirect::MakeFoldersFor(const CStdStr& sRealPath) const
{
    const CStdStr sRealDir = SplitPathName(sRealPath).sDir;
    if (!m_pConfinedTo)
    {
        MakeDirectoryPath(sRealDir);
        return;
    }

    // One folder at a time, each made in the one above it as that is now. What stands in the way shows when the file
    // is opened.
    constexpr mode_t FOLDER_PERMISSIONS = 0777;
    CStdStr sMade;
    // For "Songs/Pack/" this tries "Songs" and then "Songs/Pack"; sMade holds the part that is
    // known to exist, with its trailing slash.
    for (const CStdStr& sPiece : SplitString(sRealDir.substr(m_sRoot.size()), "/", false))
    {
        if (sPiece.empty())
            continue;
        // Holds is also false for a link that leads out. The link itself occupies the name, so
        // mkdirat fails and the loop ends without making anything behind it.
        if (!m_pConfinedTo->Holds(sMade + sPiece))
        {
            // The new folder is made relative to this descriptor, so it lands in the folder just
            // opened even if the path is renamed meanwhile. An empty sMade opens the confined
            // folder itself.
            const int iParent = m_pConfinedTo->Open(sMade, O_PATH | O_DIRECTORY);
            const bool bMade = iParent != -1 && mkdirat(iParent, sPiece.c_str(), FOLDER_PERMISSIONS) == 0;
            if (iParent != -1)
                close(iParent);
            if (!bMade)
                return;
        }
        sMade += sPiece + "/";
    }
}

int CoreFileDriverDirect::OpenFolder(const CStdStr& sRealDir) const
{
    // O_PATH is enough for a descriptor that only serves as the base of unlinkat, and it needs no
    // permission to read the folder.
    constexpr int FLAGS = O_PATH | O_DIRECTORY;
    if (m_pConfinedTo)
        return sRealDir.starts_with(m_sRoot) ? m_pConfinedTo->Open(sRealDir.substr(m_sRoot.size()), FLAGS) : -1;
    // An empty folder part means the current directory. O_CLOEXEC is added here because
    // ConfinedFolder::Open adds it by itself.
    return open(sRealDir.empty() ? "." : sRealDir.c_str(), FLAGS | O_CLOEXEC);
}

void CoreFileDriverDirect::OnFileWritten(const CStdStr& sPath)
{
    m_pNames->RefreshPath(sPath);
    // A listing read during the save shows the new contents under the name they had then.
    const auto [sDir, sName] = SplitPathName(sPath);
    for (const CStdStr& sTempName : GetTempNames(sName))
        m_pNames->RefreshListedPath(sDir + sTempName);
}

bool CoreFileDriverDirect::Remove(const CStdStr& sPath)
{
    // The cached type decides between removing a file and removing a folder, and a path unknown to
    // the cache is not looked for on the disk.
    const FileType type = GetFileType(sPath);
    if (type == FT_NONE || CheckConfinedFolder() != 0)
        return false;

    const CStdStr sRealPath = m_pNames->GetRealPath(sPath);
    const auto [sRealDir, sName] = SplitPathName(sRealPath);
    const char* szAction = type == FT_FILE ? "remove" : "rmdir";
    if (LOG)
        LOG->Trace("%s '%s'", szAction, sRealPath.c_str());

    // The entry goes from the folder it lies in: a link in the way leads nowhere off a card.
    const int iFolder = OpenFolder(sRealDir);
    if (iFolder == -1 && errno == EXDEV)
    {
        WarnOfLinkOff(sRealPath);
        return false;
    }
    // AT_REMOVEDIR removes only an empty folder; one that still holds something fails and is
    // warned about below.
    const bool bRemoved = iFolder != -1 && unlinkat(iFolder, sName.c_str(), type == FT_FILE ? 0 : AT_REMOVEDIR) == 0;
    // The value is saved at once, since close may change errno.
    const int iError = errno;
    if (iFolder != -1)
        close(iFolder);

    // Two mounts cover the package folder, and the second one asked finds the file gone.
    if (bRemoved || iError == ENOENT)
        m_pNames->DelFile(sPath);
    else
        WarnAboutFile(FormatString("%s(%s) failed: %s", szAction, sRealPath.c_str(), std::strerror(iError)));
    // A file that was already gone has lost its cache entry too, but the result is still false, as
    // this call didn't remove it.
    return bRemoved;
}

int CoreFileDriverDirect::RemoveStrayTempFiles(const CStdStr& sDir, int iDepth)
{
    if (CheckConfinedFolder() != 0)
        return 0;
    const CStdStr sRealDir = WithTrailingSlash(m_pNames->GetRealPath(sDir));
    const int iFolder = OpenFolderWithoutLinks(sRealDir);
    // The overload takes over the descriptor and closes it, so it must not be used or closed here
    // afterwards.
    return iFolder == -1 ? 0 : RemoveStrayTempFiles(iFolder, sRealDir.substr(m_sRoot.size()), iDepth);
}

int CoreFileDriverDirect::OpenFolderWithoutLinks(const CStdStr& sRealDir) const
{
    // Links in the path of the root itself may be followed; the ban on links below covers only
    // what lies under the root.
    const int iRoot = m_pConfinedTo ? m_pConfinedTo->Open("", O_PATH | O_DIRECTORY)
                                    : open(m_sRoot.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (iRoot == -1 || !sRealDir.starts_with(m_sRoot))
    {
        if (iRoot != -1)
            close(iRoot);
        return -1;
    }

    // The kernel walks it, so a link swapped in along the way is refused as any other.
    const CStdStr sWithin = sRealDir.substr(m_sRoot.size());
    // The braces zero the other fields, which matters because openat2 rejects a mode that comes
    // without a creating flag.
    open_how how{};
    // O_PATH wouldn't do here, as the listing has to be read through this descriptor.
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // This is stricter than ConfinedFolder::Open, which still follows links that stay within the
    // folder: here a link anywhere below the root makes the call fail.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long iFolder = syscall(SYS_openat2, iRoot, sWithin.empty() ? "." : sWithin.c_str(), &how, sizeof(how));
    close(iRoot);
    return static_cast<int>(iFolder);
}

// Takes the descriptor of the folder at sDir, a path within the root as the disk spells it. Each folder below is
// opened from the one above it, never through a link.
int CoreFileDriverDirect::RemoveStrayTempFiles(int iFolder, const CStdStr& sDir, int iDepth)
{
    // On success the listing owns iFolder and closedir closes it, so only the failure branch
    // closes it directly.
    DIR* pListing = fdopendir(iFolder);
    if (!pListing)
    {
        close(iFolder);
        return 0;
    }
    std::vector<CStdStr> asStray, asFolders;
    // Names are gathered first and acted on afterwards, so nothing is deleted while readdir is
    // still walking the folder.
    while (const dirent* pEntry = readdir(pListing))
    {
        const std::string_view sName = pEntry->d_name;
        if (sName == "." || sName == "..")
            continue;
        if (IsTempFileName(sName))
            asStray.emplace_back(sName);
        // Some file systems don't report the type of an entry. Such entries are kept as possible
        // folders, and the O_DIRECTORY below sorts out those that aren't.
        if (iDepth > 0 && (pEntry->d_type == DT_DIR || pEntry->d_type == DT_UNKNOWN))
            asFolders.emplace_back(sName);
    }

    int iRemoved = 0;
    for (const CStdStr& sName : asStray)
    {
        // A matching name alone isn't enough: what RemoveOwnTempFile doesn't remove is neither
        // logged nor counted, and keeps its cache entry.
        if (!RemoveOwnTempFile(iFolder, sName))
            continue;
        if (LOG)
            LOG->Info("Removed \"%s\", left by a save that was cut short.", (m_sRoot + sDir + sName).c_str());
        m_pNames->DelFile(sDir + sName);
        ++iRemoved;
    }
    for (const CStdStr& sName : asFolders)
    {
        // O_NOFOLLOW makes this fail if the entry is a link or has been swapped for one since it
        // was listed.
        const int iInner = openat(iFolder, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Starting with a depth of 1, "Songs/" is searched with a depth of 0, so its own files are
        // looked at but no folder inside it.
        if (iInner != -1)
            iRemoved += RemoveStrayTempFiles(iInner, sDir + sName + "/", iDepth - 1);
    }
    // This comes last because it also closes iFolder, from which the removals and inner folders
    // above were reached.
    closedir(pListing);
    return iRemoved;
}

void CoreFileDriverDirect::WarnOfLinkOff(const CStdStr& sRealPath) const
{
    WarnAboutFile(
        FormatString("\"%s\" leads off %s by way of a link; it is left alone.", sRealPath.c_str(), m_sRoot.c_str()));
}

bool CoreFileDriverDirect::Ready()
{
    // For a confined folder it isn't enough that something can be read at the path: it has to be
    // the folder that was opened.
    if (m_pConfinedTo)
        return m_pConfinedTo->CheckPath() == 0;
    // Listing a folder takes the read permission, and reaching what is in it takes the execute
    // permission.
    return access(m_sRoot.c_str(), R_OK | X_OK) == 0;
}

void CoreFileDriverDirect::FlushDirCache()
{
    m_pNames->FlushDirCache();
}
