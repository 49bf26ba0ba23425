#pragma once

#include "core/CStdStr.h"

#include <span>

// A device file that is read a block at a time, without waiting. When a read fails, as it does once the device has
// been pulled out, the file warns and closes itself.
class WindowsFileIO
{
public:
    WindowsFileIO() = default;
    WindowsFileIO(const WindowsFileIO&) = delete;
    WindowsFileIO& operator=(const WindowsFileIO&) = delete;
    ~WindowsFileIO() { close(); }

    bool open(const CStdStr& sPath, int iBlockSize);
    bool IsOpen() const { return m_iDescriptor >= 0; }

    // The number of bytes read, at most a block; -1 if there are none.
    int read(void* pDestination);

    // Waits for a block from any of the files that are open, and sets the index to the one that answered.
    // 0 when the time runs out, otherwise as read.
    static int read_several(std::span<WindowsFileIO* const> files, int& iIndexOut, void* pDestination,
                            float fTimeoutSeconds);

private:
    int finish(void* pDestination);
    void close();

    int m_iDescriptor = -1;
    int m_iBlockSize = 0;
};
