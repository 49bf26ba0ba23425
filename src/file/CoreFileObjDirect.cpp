#include "file/CoreFileObjDirect.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/ConfinedFolder.h"
#include "file/CoreFile.h"
#include "file/FileWarning.h"
#include "file/TreePath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
constexpr size_t WRITE_BUFFER_SIZE = 65536;
constexpr mode_t SHARED_PERMISSIONS = 0644;
constexpr mode_t PRIVATE_PERMISSIONS = 0600;
// Names tried for a temporary file while others are taken by what the game did not write.
constexpr int MOST_TEMP_NAMES = 10;

// A temporary file of the game's bears this modification time while it is written: it is set again after each write,
// so that a file cut short by a pulled card or a killed program keeps it. Every file system can store it, FAT in the
// time zone of whoever wrote it, and no file of a player's has it. Reading the file leaves it as it is.
constexpr time_t TEMP_MARK_SECONDS = 316785600; // 1980-01-15, 12:00 UTC
constexpr time_t TEMP_MARK_LEEWAY = 2 * 24 * 60 * 60;

bool IsMarkedAsTemp(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_mtim.tv_sec > TEMP_MARK_SECONDS - TEMP_MARK_LEEWAY &&
           status.st_mtim.tv_sec < TEMP_MARK_SECONDS + TEMP_MARK_LEEWAY;
}

void SetModificationTime(int iFile, timespec time)
{
    const timespec times[] = {{0, UTIME_OMIT}, time};
    futimens(iFile, times);
}

// The longest name that the file systems the game meets take: 255 bytes, or on FAT and exFAT 255 characters.
constexpr size_t LONGEST_NAME = 255;

CStdStr GetAttemptMark(int iAttempt)
{
    return iAttempt == 0 ? CStdStr() : FormatString(".%d", iAttempt + 1);
}

// In full, for a name with room to spare, as every version of the game has named them.
CStdStr GetFullTempName(const CStdStr& sName, int iAttempt)
{
    return "new." + sName + GetAttemptMark(iAttempt) + ".new";
}

// For a name with no room to spare: as much of the name as leaves room for a hash of the whole, so that it is no
// longer than the name, and any folder that took the name takes it too.
CStdStr GetShortTempName(const CStdStr& sName, int iAttempt)
{
    const CStdStr sTail = FormatString("~%08x", GetStringHash(sName)) + GetAttemptMark(iAttempt) + ".new";
    const size_t iFixed = std::strlen("new.") + sTail.size();
    size_t iKept = std::min(sName.size(), LONGEST_NAME) - std::min(std::min(sName.size(), LONGEST_NAME), iFixed);
    while (iKept > 0 && IsUtf8TrailByte(sName[iKept]))
        --iKept;
    return "new." + sName.substr(0, iKept) + sTail;
}
} // namespace

std::vector<CStdStr> GetTempNames(const CStdStr& sName)
{
    std::vector<CStdStr> asNames;
    for (int iAttempt = 0; iAttempt < MOST_TEMP_NAMES; ++iAttempt)
        if (CStdStr sFull = GetFullTempName(sName, iAttempt); sFull.size() <= LONGEST_NAME)
            asNames.push_back(std::move(sFull));
    for (int iAttempt = 0; iAttempt < MOST_TEMP_NAMES; ++iAttempt)
        asNames.push_back(GetShortTempName(sName, iAttempt));
    return asNames;
}

CStdStr GetTempWritePath(const CStdStr& sPath)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    return sDir + GetTempNames(sName).front();
}

bool IsTempFileName(std::string_view sName)
{
    constexpr std::string_view FRONT = "new.", BACK = ".new";
    return sName.size() > FRONT.size() + BACK.size() && sName.starts_with(FRONT) && sName.ends_with(BACK);
}

bool RemoveOwnTempFile(int iFolder, const CStdStr& sName)
{
    struct stat status;
    return fstatat(iFolder, sName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && IsMarkedAsTemp(status) &&
           unlinkat(iFolder, sName.c_str(), 0) == 0;
}

CoreFileObjDirect::CoreFileObjDirect(const CStdStr& sRealPath, std::shared_ptr<const ConfinedFolder> pFolder,
                                     const CStdStr& sWithin)
    : m_sPath(sRealPath), m_pConfinedTo(std::move(pFolder)), m_sWithin(sWithin)
{
}

CoreFileObjDirect::~CoreFileObjDirect()
{
    for (const int iDescriptor : {m_iDescriptor, m_iFolder})
        if (iDescriptor != -1)
            close(iDescriptor);
}

int CoreFileObjDirect::Open(int iMode)
{
    m_iMode = iMode;
    return (iMode & CoreFile::READ) ? OpenForReading() : OpenForWriting();
}

// A path of the machine's, or within the confined folder.
int CoreFileObjDirect::OpenPath(const CStdStr& sPath, int iFlags, mode_t iMode) const
{
    return m_pConfinedTo ? m_pConfinedTo->Open(sPath, iFlags, iMode) : open(sPath.c_str(), iFlags | O_CLOEXEC, iMode);
}

int CoreFileObjDirect::OpenForReading()
{
    // Without O_NONBLOCK, a named pipe among the songs would stop the game here.
    m_iDescriptor = OpenPath(m_pConfinedTo ? m_sWithin : m_sPath, O_RDONLY | O_NONBLOCK);
    struct stat status;
    if (m_iDescriptor == -1 || fstat(m_iDescriptor, &status) != 0)
        return errno == ENOTDIR ? ENOENT : errno;
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return status.st_size > INT_MAX ? EFBIG : 0;
}

int CoreFileObjDirect::OpenForWriting()
{
    // Everything after this happens in the folder as it is now, whatever takes the place of its path meanwhile.
    const PathName path = SplitPathName(m_pConfinedTo ? m_sWithin : m_sPath);
    m_sName = path.sName;
    m_iFolder = OpenPath(path.sDir.empty() && !m_pConfinedTo ? CStdStr(".") : path.sDir, O_RDONLY | O_DIRECTORY);
    if (m_iFolder == -1)
        return errno == ENOTDIR ? ENOENT : errno;

    // A file would take the place of a link that leads off the card, and the player's link would be lost.
    struct stat status;
    if (m_pConfinedTo && fstatat(m_iFolder, m_sName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode) && !m_pConfinedTo->Holds(m_sWithin))
        return EXDEV;

    const bool bPrivate = m_iMode & CoreFile::WRITE_PRIVATE;
    const mode_t iPermissions = bPrivate ? PRIVATE_PERMISSIONS : SHARED_PERMISSIONS;
    if (IsStaged())
        return CreateTempFile(iPermissions);

    // A file that stays private from its creation can't be one that already exists.
    if (bPrivate)
        unlinkat(m_iFolder, m_sName.c_str(), 0);
    const int iFlags = O_WRONLY | O_CREAT | (bPrivate ? O_EXCL : O_TRUNC);
    m_iDescriptor = m_pConfinedTo ? m_pConfinedTo->Open(m_sWithin, iFlags, iPermissions)
                                  : openat(m_iFolder, m_sName.c_str(), iFlags | O_CLOEXEC, iPermissions);
    if (m_iDescriptor == -1)
        return errno;
    m_sWriteBuffer.reserve(WRITE_BUFFER_SIZE);
    return 0;
}

// Whatever of the game's has a temporary name of this file is left over from a save that was cut short, and goes;
// something else with such a name stays, and the next name is taken. A new file is made in any case: an old one
// would keep its permissions, and on a memory card it may be a link to a file of the machine.
void CoreFileObjDirect::RemoveLeftovers(const std::vector<CStdStr>& asTempNames) const
{
    for (const CStdStr& sTempName : asTempNames)
        RemoveOwnTempFile(m_iFolder, sTempName);
}

int CoreFileObjDirect::CreateTempFile(mode_t iPermissions)
{
    const std::vector<CStdStr> asTempNames = GetTempNames(m_sName);
    RemoveLeftovers(asTempNames);
    for (const CStdStr& sTempName : asTempNames)
    {
        m_iDescriptor = openat(m_iFolder, sTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, iPermissions);
        // A file system with shorter names than most takes a shortened one.
        if (m_iDescriptor == -1 && (errno == EEXIST || errno == ENAMETOOLONG))
            continue;
        if (m_iDescriptor == -1)
            return errno;
        m_sTempName = sTempName;
        SetModificationTime(m_iDescriptor, {TEMP_MARK_SECONDS, 0});
        m_sWriteBuffer.reserve(WRITE_BUFFER_SIZE);
        return 0;
    }
    return EEXIST;
}

bool CoreFileObjDirect::IsStaged() const
{
    return !(m_iMode & CoreFile::WRITE_DIRECT);
}

bool CoreFileObjDirect::GoesOn() const
{
    return (m_iMode & CoreFile::WRITE_GOES_ON) && !IsStaged();
}

// Whatever part of it got through would be cut off in the middle of a line.
void CoreFileObjDirect::TakeBackFailedWrite(int64_t iStart)
{
    if (ftruncate(m_iDescriptor, iStart) == 0 && lseek(m_iDescriptor, iStart, SEEK_SET) == iStart)
        m_iPosition = iStart;
    m_bFailed = false;
}

CStdStr CoreFileObjDirect::GetTempPath() const
{
    return SplitPathName(m_sPath).sDir + m_sTempName;
}

int CoreFileObjDirect::Read(void* pBuffer, int iBytes)
{
    const ssize_t iGot = TEMP_FAILURE_RETRY(pread(m_iDescriptor, pBuffer, iBytes, m_iPosition));
    if (iGot == -1)
        return SetError(std::strerror(errno));
    Transform({static_cast<char*>(pBuffer), static_cast<size_t>(iGot)}, m_iPosition);
    m_iPosition += iGot;
    return static_cast<int>(iGot);
}

int CoreFileObjDirect::Seek(int iOffset)
{
    m_iPosition = iOffset;
    return iOffset;
}

int CoreFileObjDirect::GetFileSize() const
{
    // A file on a card that was pulled out has no size any more; the next read reports the error.
    struct stat status;
    return fstat(m_iDescriptor, &status) == 0 ? static_cast<int>(std::min<off_t>(status.st_size, INT_MAX)) : 0;
}

std::unique_ptr<CoreFileObjDirect> CoreFileObjDirect::MakeSibling() const
{
    return std::make_unique<CoreFileObjDirect>(m_sPath, m_pConfinedTo, m_sWithin);
}

std::unique_ptr<CoreFileObj> CoreFileObjDirect::Copy() const
{
    std::unique_ptr<CoreFileObjDirect> pCopy = MakeSibling();
    if (const int iError = pCopy->Open(CoreFile::READ))
        CoreException::Throw("Couldn't reopen \"%s\": %s", m_sPath.c_str(), std::strerror(iError));
    pCopy->m_iPosition = m_iPosition;
    return pCopy;
}

int CoreFileObjDirect::Write(const void* pBuffer, int iBytes)
{
    // Whatever came after a hole would only hide it.
    if (m_bFailed)
        return -1;

    for (std::string_view sLeft(static_cast<const char*>(pBuffer), iBytes); !sLeft.empty();)
    {
        const std::string_view sPiece = sLeft.substr(0, WRITE_BUFFER_SIZE - m_sWriteBuffer.size());
        m_sWriteBuffer += sPiece;
        sLeft.remove_prefix(sPiece.size());
        if (m_sWriteBuffer.size() == WRITE_BUFFER_SIZE && Flush() == -1)
            return -1;
    }
    return iBytes;
}

int CoreFileObjDirect::Flush()
{
    if (m_bFailed)
        return -1;

    if (m_sWriteBuffer.empty())
        return 0;
    Transform(m_sWriteBuffer, m_iPosition);
    const int64_t iStart = m_iPosition;
    const int iResult = WriteRetrying(m_sWriteBuffer);
    m_sWriteBuffer.clear();
    if (iResult == -1 && GoesOn())
        TakeBackFailedWrite(iStart);
    if (IsStaged())
        SetModificationTime(m_iDescriptor, {TEMP_MARK_SECONDS, 0});
    return iResult;
}

int CoreFileObjDirect::WriteRetrying(std::span<const char> bytes)
{
    for (std::span<const char> left = bytes; !left.empty();)
    {
        const ssize_t iWritten = TEMP_FAILURE_RETRY(write(m_iDescriptor, left.data(), left.size()));
        if (iWritten == 0)
            errno = ENOSPC;
        if (iWritten <= 0)
            return Fail("writing");
        m_iPosition += iWritten;
        left = left.subspan(iWritten);
    }
    return static_cast<int>(bytes.size());
}

int CoreFileObjDirect::Finish()
{
    if (!(m_iMode & CoreFile::WRITE))
        return 0;

    if (Flush() != -1 && (m_iMode & CoreFile::WRITE_SYNC) && fsync(m_iDescriptor) != 0)
        Fail("synchronizing");
    if (close(std::exchange(m_iDescriptor, -1)) != 0)
        Fail("closing");
    if (!m_bFailed && IsStaged())
        ReplaceTarget();
    // Half a file is of no use to anyone, and on a full disk it takes the room that the next attempt needs.
    if (m_bFailed && IsStaged())
        unlinkat(m_iFolder, m_sTempName.c_str(), 0);
    return m_bFailed ? -1 : 0;
}

void CoreFileObjDirect::ReplaceTarget()
{
    if (renameat(m_iFolder, m_sTempName.c_str(), m_iFolder, m_sName.c_str()) != 0)
    {
        SetError(FormatSystemError(errno, "Error renaming \"%s\" to \"%s\"", GetTempPath().c_str(), m_sPath.c_str()));
        WarnAboutFile(GetError());
        m_bFailed = true;
    }
    else
    {
        // Only now is it no temporary file: one killed while it is committed is still known for the game's.
        const timespec times[] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        utimensat(m_iFolder, m_sName.c_str(), times, AT_SYMLINK_NOFOLLOW);
        // A rename is an entry in the folder, and is lost with the power until the folder is committed too. Not
        // every file system can do that, and the data is safe either way, so a failure is no error.
        if (m_iMode & CoreFile::WRITE_SYNC)
            fsync(m_iFolder);
    }
}

// Reports errno, and remembers it until the file is closed.
int CoreFileObjDirect::Fail(const char* szAction)
{
    SetError(std::strerror(errno));
    m_bFailed = true;
    // The writer of such a file tells of its failures itself, as often as it sees fit.
    if (!GoesOn())
        WarnAboutFile(FormatString("Error %s %s: %s", szAction, m_sPath.c_str(), GetError().c_str()));
    return -1;
}
