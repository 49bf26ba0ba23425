#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// The highlight or the underline of a choice on an options page: a stretched middle between two caps.
class OptionsCursor : public ActorFrame
{
public:
    OptionsCursor();

    void Load(PlayerNumber pn, bool bUnderline);
    // The width between the caps, rounded up to an even number.
    void SetBarWidth(int iWidth);
    void TweenBarWidth(int iWidth);

private:
    Sprite m_sprLeft;
    Sprite m_sprMiddle;
    Sprite m_sprRight;
};
