#pragma once

#include <cstdint>
#include <deque>

// Which frame of a sound is heard at which frame of the driver's clock, for the last few seconds that were mixed.
class CoreSoundPosMap
{
public:
    void Insert(int64_t iDriverFrame, int iSourceFrame, int iFrames);

    // For a frame that no record covers, gives the nearest edge of a record and sets *pbApproximate.
    int64_t Search(int64_t iDriverFrame, bool* pbApproximate) const;

    void Clear() { m_Queue.clear(); }
    bool IsEmpty() const { return m_Queue.empty(); }

private:
    struct Record
    {
        int64_t iDriverFrame;
        int64_t iSourceFrame;
        int64_t iFrames;
    };

    void Cleanup();

    std::deque<Record> m_Queue;
};
