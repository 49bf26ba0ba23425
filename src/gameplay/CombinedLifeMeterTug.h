#pragma once

#include "gameplay/CharacterHead.h"
#include "gameplay/CombinedLifeMeter.h"
#include "widget/MeterDisplay.h"

// A tug of war: each judgment pulls the game state's m_fTugPosition one way or the other. Nobody fails by it.
class CombinedLifeMeterTug : public CombinedLifeMeter
{
public:
    CombinedLifeMeterTug();

    void ChangeLife(PlayerNumber pn, HoldNoteScore score, TapNoteScore headScore) override;
    void ChangeLife(PlayerNumber pn, TapNoteScore score) override;
    void ChangeLifeForMine(PlayerNumber pn) override;

    bool IsInDanger(PlayerNumber) const override { return false; }
    bool IsHot(PlayerNumber) const override { return false; }
    bool IsFailing(PlayerNumber) const override { return false; }

    void Update(float fDeltaTime) override;

private:
    static void ChangeTug(PlayerNumber pn, float fDelta);

    PerPlayer<MeterDisplay> m_Streams;
    Sprite m_sprSeparator;
    Sprite m_sprFrame;
    PerPlayer<CharacterHead> m_Heads;
};
