#pragma once

#include "core/CStdStr.h"

#include <climits>
#include <memory>
#include <vector>

class CoreSound;

// A set of sounds of which one, chosen at random and seldom the same twice running, plays each time.
class RandomSample
{
public:
    RandomSample();
    virtual ~RandomSample();

    // Adds one file or, for a path without an extension, a random choice of a folder's sound files.
    bool Load(const CStdStr& sPath, int iMaxToLoad = INT_MAX);
    bool LoadSoundDir(CStdStr sDir, int iMaxToLoad = INT_MAX);
    bool LoadSound(const CStdStr& sPath);
    void UnloadAll();

    void PlayRandom();
    // Stops the sound that was played last.
    void Stop();

private:
    static constexpr int NONE_PLAYED = -1;

    std::vector<std::unique_ptr<CoreSound>> m_Sounds;
    int m_iLastPlayed = NONE_PLAYED;
};
