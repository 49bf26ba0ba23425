/*
 * Keeps a window of beats for each of the song's foreground animations and advances an animation
 * only while the song is inside its window. Time comes from the music position, not from the frame
 * time, so the animations follow the music when it jumps.
 */
#include "gameplay/Foreground.h"

#include "actor/BGAnimation.h"
#include "core/CoreLog.h"
#include "file/CoreFileManager.h"
#include "gameplay/StageContent.h"
#include "rules/GameState.h"
#include "song/Song.h"

#include <algorithm>

void Foreground::Unload()
{
    // The layers point to the children deleted next, so both go together.
    m_Layers.clear();
    DeleteAllChildren();
    m_pSong = nullptr;
}

void Foreground::Load(const Song* pSong)
{
    Unload();
    m_pSong = pSong;

    const VolatileTextureScope volatileTextures;
    for (const BackgroundChange& change : pSong->m_ForegroundChanges)
    {
        const CStdStr sDir = pSong->GetSongDir() + change.m_sBGName;
        if (!IsDirectory(sDir))
        {
            LOG->Warn("The song foreground BGA \"%s\" is not a directory", sDir.c_str());
        }
        else if (auto pAnimation = TryLoadAnimation(sDir))
        {
            // The length is in seconds but the window in beats. At a steady 120 beats a minute, an
            // animation of 4 seconds from beat 16 stops at beat 24.
            const float fStopSecond =
                pSong->GetElapsedTimeFromBeat(change.m_fStartBeat) + pAnimation->GetLengthSeconds();
            m_Layers.push_back({&AddOwnedChild(std::move(pAnimation)), change.m_fStartBeat,
                                pSong->GetBeatFromElapsedTime(fStopSecond)});
        }
    }
    SortByDrawOrder();
}

void Foreground::Update(float /*fDeltaTime*/)
{
    const float fBeat = GAMESTATE->m_fSongBeat;
    const float fSeconds = GAMESTATE->m_fMusicSeconds;
    for (Layer& layer : m_Layers)
    {
        const bool bInWindow = layer.fStartBeat <= fBeat && fBeat <= layer.fStopBeat;
        if (bInWindow)
        {
            // On entering the window, time counts from the start beat, so a late frame loses
            // nothing.
            const float fFrom =
                layer.bRestart ? m_pSong->GetElapsedTimeFromBeat(layer.fStartBeat) : m_fLastMusicSeconds;
            // The maximum turns a step back in the music into no time at all.
            layer.pAnimation->Update(std::max(fSeconds - fFrom, 0.0f) / GAMESTATE->m_SongOptions.m_fMusicRate);
        }
        layer.bRestart = !bInWindow;
    }
    m_fLastMusicSeconds = fSeconds;
}
