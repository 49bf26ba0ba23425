#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// Names the current style with the players' difficulties, between the next easier and harder ones. It needs a style.
class ModeSwitcher : public ActorFrame
{
public:
    ModeSwitcher();

    // None of our games has modes to switch between, so this only brings the labels up to date.
    void ChangeMode(PlayerNumber pn, int iDirection);

    static CStdStr GetStyleName();
    static CStdStr GetNextStyleName();
    static CStdStr GetPrevStyleName();

private:
    void AddLabel(BitmapText& label, const CStdStr& sName);
    void AddIcon(Sprite& icon, const CStdStr& sName, const CStdStr& sElement);
    void RefreshLabels();

    BitmapText m_textCurrent;
    BitmapText m_textNext;
    BitmapText m_textPrev;
    Sprite m_sprNextIcon;
    Sprite m_sprPrevIcon;
};
