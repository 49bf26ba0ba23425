#pragma once

#include "actor/BitmapText.h"
#include "screen/ScreenWithMenuElements.h"

class RowMenu;

// A screen of the editors that is steered through a RowMenu, with a line of explanation under it.
// Back leads to the title menu.
class ScreenRowMenu : public ScreenWithMenuElements
{
public:
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuUp(PlayerNumber pn) override;
    void MenuDown(PlayerNumber pn) override;
    void MenuLeft(PlayerNumber pn, InputEventType type) override;
    void MenuRight(PlayerNumber pn, InputEventType type) override;
    void MenuBack(PlayerNumber pn) override;

protected:
    explicit ScreenRowMenu(const CStdStr& sName);

    virtual RowMenu& GetActiveMenu() = 0;

private:
    BitmapText m_textExplanation;
};
