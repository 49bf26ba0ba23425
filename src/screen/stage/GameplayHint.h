#pragma once

#include "actor/BitmapText.h"

// The line that answers a button held or pressed during play.
class GameplayHint : public BitmapText
{
public:
    void ShowKeepHolding();
    void ShowDontPush();
    void FadeOut(float fSeconds = FADE_SECONDS);

private:
    static constexpr float FADE_SECONDS = 0.125f;

    void Show(const char* szText, float fAlpha);
};
