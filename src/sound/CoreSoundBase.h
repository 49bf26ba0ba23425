#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"

#include <cstdint>

// What an output driver sees of a playing sound. The samples are as SoundFormat.h describes.
class CoreSoundBase
{
public:
    virtual ~CoreSoundBase() = default;

    // From the driver's Update, once the last data have been played.
    virtual void SoundIsFinishedPlaying() = 0;

    // Up to iFrames frames, and the source frame of the first. False at the end of the sound.
    virtual bool GetDataToPlay(int16_t* pBuffer, int iFrames, int& iSourceFrame, int& iFramesGot) = 0;

    // Fills a buffer whose first frame will be heard at iDriverFrame, and records that with the manager.
    // Returns the bytes filled, which are fewer than asked only at the end of the sound.
    virtual int FillPCM(char* pBuffer, int iBytes, int64_t iDriverFrame) = 0;

    virtual int GetSampleRate() const = 0;
    virtual CoreTimer GetStartTime() const { return CoreZeroTimer; }
    virtual float GetVolume() const = 0;
    virtual int GetID() const = 0;
    virtual CStdStr GetLoadedFilePath() const = 0;
    virtual bool IsStreamingFromDisk() const = 0;
};
