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
    // Each row starts on what can be done now: "Connect..." while no server is connected, "Stop" while ours runs.
    void ImportOptions() override;
    void ExportOptions() override {}
    void GoToNextScreen() override { GoToPrevScreen(); }
    void GoToPrevScreen() override;

private:
    void ShowState();
};
