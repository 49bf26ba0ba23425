/*
 * Shows one short message at a time, where each call stops the tweens of the one before, so that
 * messages replace each other instead of queueing up.
 */
#include "screen/stage/GameplayHint.h"

void GameplayHint::Show(const char* szText, float fAlpha)
{
    StopTweening();
    SetText(szText);
    SetZoom(0.5f);
    SetDiffuse({1, 1, 1, fAlpha});
}

void GameplayHint::ShowKeepHolding()
{
    Show("Continue holding BACK to quit", 0);
    BeginTweening(FADE_SECONDS);
    SetDiffuseAlpha(1);
}

void GameplayHint::ShowDontPush()
{
    Show("Don't push that! :(", 1);
    RunCommands("sleep,3;linear,0.5;diffusealpha,0");
}

void GameplayHint::FadeOut(float fSeconds)
{
    StopTweening();
    BeginTweening(fSeconds);
    SetDiffuseAlpha(0);
}
