#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "sound/CoreSound.h"

#include <array>

// The two-digit countdown of a menu. At zero it posts MSG_MenuTimer to the top screen, once, and pauses.
// A new one runs from 99.
class MenuTimer : public ActorFrame
{
public:
    MenuTimer();

    void Update(float fDeltaTime) override;

    // Clamped to 0..99. A paused timer stays paused.
    void SetSeconds(int iSeconds);
    int GetShownSeconds() const;
    void Start() { m_bPaused = false; }
    void Pause() { m_bPaused = true; }
    // Both pause, one at 0 and the other at 99, and post nothing.
    void Stop();
    void Disable();

    // Holds the countdown for half a second, but for no more than 30 seconds in all.
    void AddGrace();
    // Unseen and unheard, it still runs out.
    void SetConcealed(bool bConcealed);

private:
    void SetText(int iSeconds);
    void RunOnDigits(const CStdStr& sMetric);
    void ShownSecondsChanged();

    float m_fSecondsLeft = 0;
    float m_fPendingGrace = 0;
    float m_fGraceBudget;
    bool m_bPaused = false;
    bool m_bConcealed = false;
    std::array<BitmapText, 2> m_textDigits; // tens, units
    CoreSound m_soundTick;
};
