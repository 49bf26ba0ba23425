#include "file/CoreFileObjDirect.h"

#include "core/CoreException.h"
#include "core/StringUtil.h"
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

// A rename is an entry in the folder, and is lost with the power until the folder is committed too. Not every
// file system can do that, and the data is safe either way, so a failure is no error.
void CommitFolderOf(const CStdStr& sPath)
{
    const int iFolder = open(SplitPathName(sPath).sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder == -1)
        return;
    fsync(iFolder);
    close(iFolder);
}
} // namespace

CStdStr GetTempWritePath(const CStdStr& sPath)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    return sDir + "new." + sName + ".new";
}

CoreFileObjDirect::~CoreFileObjDirect()
{
    if (m_iDescriptor != -1)
        close(m_iDescriptor);
}

int CoreFileObjDirect::Open(int iMode)
{
    m_iMode = iMode;
    return (iMode & CoreFile::READ) ? OpenForReading() : OpenForWriting();
}

int CoreFileObjDirect::OpenForReading()
{
    // Without O_NONBLOCK, a named pipe among the songs would stop the game here.
    m_iDescriptor = open(m_sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    if (m_iDescriptor == -1 || fstat(m_iDescriptor, &status) != 0)
        return errno == ENOTDIR ? ENOENT : errno;
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return status.st_size > INT_MAX ? EFBIG : 0;
}

int CoreFileObjDirect::OpenForWriting()
{
    const CStdStr sPath = IsStaged() ? GetTempWritePath(m_sPath) : m_sPath;
    const bool bPrivate = m_iMode & CoreFile::WRITE_PRIVATE;

    // What already has the temporary name has to go: it would keep its permissions, and on a memory card it may be
    // a link to a file of the machine.
    const bool bFresh = bPrivate || IsStaged();
    if (bFresh)
        unlink(sPath.c_str());
    m_iDescriptor = open(sPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (bFresh ? O_EXCL : O_TRUNC),
                         bPrivate ? PRIVATE_PERMISSIONS : SHARED_PERMISSIONS);
    if (m_iDescriptor == -1)
        return errno;
    m_sWriteBuffer.reserve(WRITE_BUFFER_SIZE);
    return 0;
}

bool CoreFileObjDirect::IsStaged() const
{
    return !(m_iMode & CoreFile::WRITE_DIRECT);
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
    return std::make_unique<CoreFileObjDirect>(m_sPath);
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

    Transform(m_sWriteBuffer, m_iPosition);
    const int iResult = WriteRetrying(m_sWriteBuffer);
    m_sWriteBuffer.clear();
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
        unlink(GetTempWritePath(m_sPath).c_str());
    return m_bFailed ? -1 : 0;
}

void CoreFileObjDirect::ReplaceTarget()
{
    const CStdStr sTempPath = GetTempWritePath(m_sPath);
    if (std::rename(sTempPath.c_str(), m_sPath.c_str()) != 0)
    {
        SetError(FormatSystemError(errno, "Error renaming \"%s\" to \"%s\"", sTempPath.c_str(), m_sPath.c_str()));
        WarnAboutFile(GetError());
        m_bFailed = true;
    }
    else if (m_iMode & CoreFile::WRITE_SYNC)
        CommitFolderOf(m_sPath);
}

// Reports errno, and remembers it until the file is closed.
int CoreFileObjDirect::Fail(const char* szAction)
{
    SetError(std::strerror(errno));
    m_bFailed = true;
    WarnAboutFile(FormatString("Error %s %s: %s", szAction, m_sPath.c_str(), GetError().c_str()));
    return -1;
}
