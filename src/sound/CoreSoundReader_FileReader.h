#pragma once

#include "sound/CoreSoundReader.h"

// A decoder of one file format.
class CoreSoundReader_FileReader : public CoreSoundReader
{
public:
    enum OpenResult
    {
        OPEN_OK,
        OPEN_UNKNOWN_FORMAT, // other formats may be tried
        OPEN_FAILED          // of this format, but it cannot be played
    };

    // Called once, on a new reader.
    virtual OpenResult Open(const CStdStr& sPath) = 0;

    // Opens a WAV, MP3 or Ogg Vorbis file, whatever its extension says. Null on failure, with the reason in sError.
    static std::unique_ptr<CoreSoundReader> OpenFile(const CStdStr& sPath, CStdStr& sError);

protected:
    // A rate far from any in use comes from a damaged header, and would cost a resampler gigabytes.
    static bool IsPlayableRate(long iRate) { return iRate >= 100 && iRate <= 4'000'000; }

    OpenResult Refuse(OpenResult result, const CStdStr& sError);

    // Opens a new reader for Copy. A file that has gone meanwhile gives a silent one.
    static std::unique_ptr<CoreSoundReader> Reopen(std::unique_ptr<CoreSoundReader_FileReader> pReader,
                                                   const CStdStr& sPath);

private:
    static std::unique_ptr<CoreSoundReader> OpenFormat(const CStdStr& sPath, const CStdStr& sFormat, CStdStr& sError,
                                                       bool& bKeepTrying);
};
