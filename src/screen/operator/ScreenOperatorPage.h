#pragma once

#include "screen/ScreenWithMenuElements.h"

class BitmapText;

// One of the operator's pages behind the options menu, to which it returns whatever the theme says. It plays its
// group's music, takes no fast repeats, and is left by Start or Back.
class ScreenOperatorPage : public ScreenWithMenuElements
{
public:
    explicit ScreenOperatorPage(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

protected:
    // Adds a text under the transitions.
    void AddText(BitmapText& text, const char* szFont, float fX, float fY, float fZoom);

private:
    void Leave(ScreenMessage message);
};
