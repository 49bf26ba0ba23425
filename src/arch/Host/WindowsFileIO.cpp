/*
 * Reads blocks from device files opened without blocking, and uses poll to learn when one has
 * data. read looks at its own file and returns at once, while read_several waits on a group; both
 * leave the transfer to finish, which closes the file on a lasting error. A closed file keeps the
 * descriptor -1, so reading it just yields no data.
 */
#include "arch/Host/WindowsFileIO.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

bool WindowsFileIO::open(const CStdStr& sPath, int iBlockSize)
{
    LOG->Trace("WindowsFileIO::open(%s)", sPath.c_str());
    close();
    m_iBlockSize = iBlockSize;
    m_iDescriptor = ::open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (!IsOpen())
        LOG->Info("%s", FormatSystemError(errno, "Couldn't open %s", sPath.c_str()).c_str());
    return IsOpen();
}

void WindowsFileIO::close()
{
    if (IsOpen())
        ::close(std::exchange(m_iDescriptor, -1));
}

int WindowsFileIO::read(void* pDestination)
{
    LOG->Trace("WindowsFileIO::read()");
    pollfd request{m_iDescriptor, POLLIN, 0};
    // poll also reports an error or a hang-up as ready, and finish then learns of it from the read
    // itself.
    return poll(&request, 1, 0) > 0 ? finish(pDestination) : -1;
}

int WindowsFileIO::finish(void* pDestination)
{
    LOG->Trace("this %p, %p", static_cast<void*>(this), pDestination);
    const int iCount = ::read(m_iDescriptor, pDestination, m_iBlockSize);
    if (iCount > 0)
        return iCount;

    // A device that has gone stays readable, so waiting on it again would spin.
    const int iError = iCount == 0 ? ENODEV : errno;
    // These two only mean that no block came this time, so the file stays open.
    if (iError != EAGAIN && iError != EINTR)
    {
        LOG->Warn("%s", FormatSystemError(iError, "Error reading Pump pad").c_str());
        close();
    }
    return -1;
}

int WindowsFileIO::read_several(std::span<WindowsFileIO* const> files, int& iIndexOut, void* pDestination,
                                float fTimeoutSeconds)
{
    // poll passes over the negative descriptors of closed files.
    std::vector<pollfd> requests;
    for (const WindowsFileIO* pFile : files)
        requests.push_back({pFile->m_iDescriptor, POLLIN, 0});

    // Fractions of a millisecond are cut off: 0.0155 seconds waits 15 ms, and 0.0005 does not wait
    // at all.
    const int iNumReady = poll(requests.data(), requests.size(), static_cast<int>(fTimeoutSeconds * 1000));
    if (iNumReady == 0 || (iNumReady < 0 && errno == EINTR))
        return 0;
    if (iNumReady < 0)
    {
        LOG->Trace("%s", FormatSystemError(errno, "WaitForMultipleObjectsEx failed").c_str());
        return -1;
    }

    // Closed files have an entry too, so a position here is also the index in files. Of several
    // ready files the first answers.
    iIndexOut = std::ranges::find_if(requests, [](const pollfd& r) { return r.revents != 0; }) - requests.begin();
    return files[iIndexOut]->finish(pDestination);
}
