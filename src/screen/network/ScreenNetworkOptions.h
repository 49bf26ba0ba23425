#pragma once

#include "screen/options/ScreenOptions.h"

// The operator's page that connects to a server and runs the game's own. Start acts at once; nothing is stored.
class ScreenNetworkOptions : public ScreenOptions
{
public:
    explicit ScreenNetworkOptions(const CStdStr& sName);

    void MenuStart(PlayerNumber pn, InputEventType type) override;
    void HandleScreenMessage(ScreenMessage message) override;

protected:
    void ImportOptions() override {}
    void ExportOptions() override {}
    void GoToNextScreen() override { GoToPrevScreen(); }
    void GoToPrevScreen() override;
};
