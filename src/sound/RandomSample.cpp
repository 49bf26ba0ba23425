/*
 * Keeps a set of loaded sounds and plays one at random. Loading adds to the set, and m_iLastPlayed
 * remembers the index that PlayRandom avoids and Stop acts on.
 */
#include "sound/RandomSample.h"

#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/RandomGenerator.h"
#include "file/CoreFileManager.h"
#include "sound/CoreSound.h"

#include <cstdlib>

namespace
{
constexpr int MAX_DRAWS = 5;
}

RandomSample::RandomSample() = default;
RandomSample::~RandomSample() = default;

bool RandomSample::Load(const CStdStr& sPath, int iMaxToLoad)
{
    return GetFileExtension(sPath).empty() ? LoadSoundDir(sPath, iMaxToLoad) : LoadSound(sPath);
}

bool RandomSample::LoadSoundDir(CStdStr sDir, int iMaxToLoad)
{
    // No folder is not an error; the set just stays as it is.
    if (sDir.empty())
        return true;
    if (!sDir.ends_with('/'))
        sDir += '/';

    std::vector<CStdStr> asNames;
    for (const char* szPattern : {"*.mp3", "*.ogg", "*.wav"})
        ListDirectory(sDir + szPattern, asNames);
    // Shuffled before the limit is applied, so that a limit picks different files rather than the
    // first ones listed.
    RandomGenerator(rand()).Shuffle(asNames.begin(), asNames.end());

    for (int i = 0; i < std::min<int>(iMaxToLoad, asNames.size()); ++i)
        LoadSound(sDir + asNames[i]);
    return true;
}

bool RandomSample::LoadSound(const CStdStr& sPath)
{
    LOG->Trace("RandomSample::LoadSound( %s )", sPath.c_str());
    return m_Sounds.emplace_back(std::make_unique<CoreSound>())->Load(sPath);
}

void RandomSample::UnloadAll()
{
    m_Sounds.clear();
    // The old index would point into the emptied list.
    m_iLastPlayed = NONE_PLAYED;
}

void RandomSample::PlayRandom()
{
    if (m_Sounds.empty())
        return;

    int iIndex = m_iLastPlayed;
    // The limit on draws lets a set of one sound play again. With two sounds, a repeat needs five
    // equal draws, about 1 time in 32.
    for (int iDraw = 0; iDraw < MAX_DRAWS && iIndex == m_iLastPlayed; ++iDraw)
        iIndex = rand() % m_Sounds.size();
    m_Sounds[iIndex]->Play();
    m_iLastPlayed = iIndex;
}

void RandomSample::Stop()
{
    if (m_iLastPlayed != NONE_PLAYED)
        m_Sounds[m_iLastPlayed]->Stop();
}
