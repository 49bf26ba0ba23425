#pragma once

#include "core/CStdStr.h"

#include <memory>

// A driver's open file, owned by one CoreFile. An operation that fails returns -1 and sets the error text.
class CoreFileObj
{
public:
    virtual ~CoreFileObj() = default;

    // The number of bytes read, 0 at the end.
    virtual int Read(void* pBuffer, int iBytes) = 0;
    // The new position. The offset counts from the start and is never negative.
    virtual int Seek(int iOffset) = 0;
    virtual int GetFileSize() const = 0;
    // A second reader at the same position.
    virtual std::unique_ptr<CoreFileObj> Copy() const = 0;

    // Takes all the bytes or fails.
    virtual int Write(const void* /*pBuffer*/, int /*iBytes*/) { return SetError("Not implemented"); }
    virtual int Flush() { return 0; }
    // Called once, on closing: completes a written file.
    virtual int Finish() { return 0; }

    // Empty where the path in the tree says all there is to say.
    virtual CStdStr GetDisplayPath() const { return {}; }
    const CStdStr& GetError() const { return m_sError; }

protected:
    // Returns -1, for the failing operation to pass on.
    int SetError(const CStdStr& sError)
    {
        m_sError = sError;
        return -1;
    }

private:
    CStdStr m_sError;
};
