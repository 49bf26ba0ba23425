#pragma once

#include "actor/BitmapText.h"
#include "screen/Screen.h"

// Reads all songs and courses again, showing how far it has got, and goes to the title menu. The work holds up the
// game loop in the second update, when the screen has been drawn once.
class ScreenReloadSongs : public Screen
{
public:
    explicit ScreenReloadSongs(const CStdStr& sName);

    void Update(float fDeltaTime) override;

private:
    int m_iUpdates = 0;
    BitmapText m_textProgress;
};
