#pragma once

#include "screen/options/ScreenOptionsMaster.h"

// The modifiers that both players share; the last stop before the stage.
class ScreenSongOptions : public ScreenOptionsMaster
{
public:
    explicit ScreenSongOptions(const CStdStr& sName);

protected:
    void GoToNextScreen() override;
    void GoToPrevScreen() override;
};
