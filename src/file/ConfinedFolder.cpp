#include "file/ConfinedFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

ConfinedFolder::ConfinedFolder(const CStdStr& sPath) : m_sPath(sPath)
{
    m_iDescriptor = open(sPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat status;
    if (m_iDescriptor != -1 && fstat(m_iDescriptor, &status) == 0)
    {
        m_iDevice = status.st_dev;
        m_iInode = status.st_ino;
    }
}

ConfinedFolder::~ConfinedFolder()
{
    if (m_iDescriptor != -1)
        close(m_iDescriptor);
}

int ConfinedFolder::CheckPath() const
{
    struct stat status;
    if (stat(m_sPath.c_str(), &status) != 0)
        return errno;
    if (m_iDescriptor == -1)
        return ENOENT;
    return status.st_dev == m_iDevice && status.st_ino == m_iInode ? 0 : ESTALE;
}

int ConfinedFolder::Open(const CStdStr& sWithin, int iFlags, mode_t iMode) const
{
    if (const int iError = CheckPath())
    {
        errno = iError;
        return -1;
    }

    // A link to "/" or one with enough ".." in it is refused, not resolved against the folder as though it were the
    // root: a card's absolute links were made for another machine's tree and mean nothing on it.
    open_how how{};
    how.flags = static_cast<uint64_t>(iFlags | O_CLOEXEC);
    how.mode = (iFlags & (O_CREAT | O_TMPFILE)) ? iMode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* szWithin = sWithin.empty() ? "." : sWithin.c_str();
    // The kernel gives up on a walk that a rename or a mount crossed, and asks for another.
    constexpr int MOST_TRIES = 100;
    long iResult = -1;
    for (int iTry = 0; iTry < MOST_TRIES; ++iTry)
    {
        iResult = syscall(SYS_openat2, m_iDescriptor, szWithin, &how, sizeof(how));
        if (iResult != -1 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    return static_cast<int>(iResult);
}

bool ConfinedFolder::Holds(const CStdStr& sWithin) const
{
    const int iFile = Open(sWithin, O_PATH);
    if (iFile == -1)
        return false;
    close(iFile);
    return true;
}
