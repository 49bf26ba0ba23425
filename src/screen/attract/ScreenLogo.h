#pragma once

#include "actor/Sprite.h"
#include "screen/attract/ScreenAttract.h"

// The attract page with the current game's logo.
class ScreenLogo : public ScreenAttract
{
public:
    explicit ScreenLogo(const CStdStr& sName);

    static CStdStr GetLogoPath();

private:
    Sprite m_sprLogo;
};
