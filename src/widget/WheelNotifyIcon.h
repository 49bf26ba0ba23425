#pragma once

#include "actor/Sprite.h"

// The small icon on a song's row of the music wheel. It shows up to two of the song's flags in turn, and nothing
// for a song that has none.
class WheelNotifyIcon : public Sprite
{
public:
    struct Flags
    {
        bool bEasy = false;
        bool bEdits = false;
        int iBestRank = 0; // 1 to 3 for the most played songs
        int iStages = 0;   // 1 to 3 once it is set
    };

    WheelNotifyIcon();

    void SetFlags(const Flags& flags);

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override { return m_vIconsToShow.empty(); }

private:
    std::vector<int> m_vIconsToShow;
};
