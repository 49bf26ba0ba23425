#pragma once

#include "screen/ScreenWithMenuElements.h"
#include "widget/JukeboxMenu.h"

// Sets up the jukebox. Start writes the choices into the game state, and goes on only if a song suits them.
class ScreenJukeboxMenu : public ScreenWithMenuElements
{
public:
    explicit ScreenJukeboxMenu(const CStdStr& sName);
    ~ScreenJukeboxMenu() override;

    void Input(const ScreenInput& input) override;
    void MenuUp(PlayerNumber) override { m_Selector.Up(); }
    void MenuDown(PlayerNumber) override { m_Selector.Down(); }
    void MenuLeft(PlayerNumber, InputEventType) override { m_Selector.Left(); }
    void MenuRight(PlayerNumber, InputEventType) override { m_Selector.Right(); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    JukeboxMenu m_Selector;
    BitmapText m_textExplanation;
};
