#pragma once

#include "sound/CoreSoundReader.h"
#include "sound/SoundFormat.h"

// A sound of no length, which stands in for a file that cannot be opened.
class CoreSoundReader_Silent final : public CoreSoundReader
{
public:
    int GetLength() override { return 0; }
    int SetPosition_Accurate(int) override { return 0; }
    int Read(char*, unsigned) override { return 0; }
    std::unique_ptr<CoreSoundReader> Copy() const override { return std::make_unique<CoreSoundReader_Silent>(); }
    int GetSampleRate() const override { return MIX_SAMPLE_RATE; }
    bool IsStreamingFromDisk() const override { return false; }
};
