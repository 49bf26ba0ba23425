#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

// The name of one option in a small frame.
class OptionIcon : public ActorFrame
{
public:
    OptionIcon();

    // A header shows only its frame. An option that is the default, such as "1X", counts as none.
    void Set(PlayerNumber pn, const CStdStr& sText, bool bHeader = false);

private:
    BitmapText m_text;
    Sprite m_sprFrame;
};
