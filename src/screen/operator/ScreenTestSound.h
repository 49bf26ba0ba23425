#pragma once

#include "actor/BitmapText.h"
#include "screen/operator/ScreenTestPage.h"
#include "sound/CoreSound.h"

#include <array>

// Five of the theme's sounds with their state. The keys 1 to 5 choose one; the other keys are listed on the screen.
class ScreenTestSound : public ScreenTestPage
{
public:
    static constexpr int NUM_SLOTS = 5;

    explicit ScreenTestSound(const CStdStr& sName);
    ~ScreenTestSound() override;

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;

private:
    void AddText(BitmapText& text, int iPlace);
    void SetStopMode(StopMode mode);
    CStdStr DescribeSlot(int iSlot) const;

    std::array<CoreSound, NUM_SLOTS> m_Sounds;
    std::array<BitmapText, NUM_SLOTS> m_textStatus;
    BitmapText m_textHelp;
    int m_iSelected = 0;
};
