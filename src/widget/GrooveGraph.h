#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/Difficulty.h"
#include "rules/RadarCategory.h"

#include <array>

class Song;

// A song's radar values as a range of mountains: one for each radar axis, with a peak for each difficulty.
class GrooveGraph : public ActorFrame
{
public:
    GrooveGraph();

    // Null is a song without charts.
    void SetFromSong(const Song* pSong);
    // The screen's "On" and "Off" commands move the graph as a whole.
    void TweenOnScreen() {}
    void TweenOffScreen() {}

private:
    template <typename T>
    using PerDifficulty = std::array<T, NUM_DIFFICULTIES>;

    class Mountain : public Actor
    {
    public:
        void SetColors(const PerDifficulty<CoreColor>& colors) { m_Colors = colors; }
        void SetValues(const PerDifficulty<float>& fValues);
        void Update(float fDeltaTime) override;
        void DrawPrimitives() override;

    private:
        float m_fMorph = 0; // 0 at the old values, 1 at the new
        PerDifficulty<float> m_fNew{};
        PerDifficulty<float> m_fOld{};
        PerDifficulty<CoreColor> m_Colors;
    };

    Sprite m_sprBase;
    std::array<Mountain, RADAR_TAPS> m_Mountains;
};
