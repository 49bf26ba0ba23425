#pragma once

#include "screen/stage/ScreenGameplay.h"

// The computer plays a song chosen at random, and then the screen replaces itself for the next. Left and Right skip
// the song; other buttons work as in the attract loop. The game state must have a style.
class ScreenJukebox : public ScreenGameplay
{
public:
    // The look is always that of the group "ScreenGameplay".
    explicit ScreenJukebox(const CStdStr& sName, bool bDemonstration = false);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

    // Makes a song of the chosen group current, with a chart of the style for every side. False, with nothing
    // changed, when it finds none.
    static bool SetSong(bool bDemonstration);

protected:
    Transition m_SongIn;
    Transition m_SongOut;

private:
    // Runs ahead of the base's constructor, and gives that its demonstration flag.
    static bool PrepareForJukebox(const CStdStr& sName, bool bDemonstration);
};
