#pragma once

#include "screen/attract/ScreenJukebox.h"

// The jukebox as a page of the attract loop: the start of one song, under an overlay. It is muted on the loop's silent
// rounds, and goes straight on when there is no song to show.
class ScreenDemonstration : public ScreenJukebox
{
public:
    explicit ScreenDemonstration(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;

private:
    // Runs ahead of the base's constructor, and gives that its demonstration flag.
    static bool PrepareForDemonstration();
    void GoToNextScreen();

    BGAnimation m_DemonstrationOverlay;
};
