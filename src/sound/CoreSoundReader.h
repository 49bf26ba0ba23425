#pragma once

#include "core/CStdStr.h"

#include <memory>

// A source of interleaved signed 16-bit samples, used by one thread at a time. Times are in milliseconds.
// An operation that fails returns -1 and leaves its reason in GetError.
class CoreSoundReader
{
public:
    virtual ~CoreSoundReader() = default;

    virtual int GetLength() = 0;
    // May be an estimate, and fails where none is cheap.
    virtual int GetLength_Fast() { return GetLength(); }

    // 0 when the target is at or past the end. A target of 0 may give 0 too, which then means nothing.
    virtual int SetPosition_Accurate(int iMilliseconds) = 0;
    // May land near the target.
    virtual int SetPosition_Fast(int iMilliseconds) { return SetPosition_Accurate(iMilliseconds); }

    // Whole frames, into a buffer that is aligned for samples. Returns the bytes written, 0 at the end.
    virtual int Read(char* pBuffer, unsigned iBytes) = 0;

    // Another reader of the same sound, which the caller should position. Never null.
    virtual std::unique_ptr<CoreSoundReader> Copy() const = 0;

    virtual int GetSampleRate() const = 0;
    virtual int GetNumChannels() const { return 2; }
    virtual bool IsStreamingFromDisk() const = 0;

    CStdStr GetError() const { return m_sError; }

protected:
    // Returns -1, for the caller to pass on.
    int SetError(const CStdStr& sError)
    {
        m_sError = sError;
        return -1;
    }

private:
    CStdStr m_sError;
};
