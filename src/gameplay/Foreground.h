#pragma once

#include "actor/ActorFrame.h"

class Song;

// A song's animations in front of the notes. Each advances with the music from its start beat for its own length.
// One that is missing or broken is warned about and left out.
class Foreground : public ActorFrame
{
public:
    // The song must stay until the next Load or Unload.
    void Load(const Song* pSong);
    void Unload();

    void Update(float fDeltaTime) override;

private:
    struct Layer
    {
        Actor* pAnimation;
        float fStartBeat;
        float fStopBeat;
        bool bRestart = true;
    };

    const Song* m_pSong = nullptr;
    std::vector<Layer> m_Layers;
    float m_fLastMusicSeconds = 0;
};
