#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"
#include "rules/RadarCategory.h"

#include <array>

class Steps;

// The five radar values of each player's chart as a pentagon, which morphs from one chart to the next.
class GrooveRadar : public ActorFrame
{
public:
    GrooveRadar();

    // Null takes the player's pentagon away.
    void SetFromSteps(PlayerNumber pn, const Steps* pSteps) { m_ValueMap.SetFromSteps(pn, pSteps); }
    void TweenOnScreen();
    void TweenOffScreen();

private:
    static constexpr int NUM_AXES = RADAR_TAPS;

    class GrooveRadarValueMap : public ActorFrame
    {
    public:
        GrooveRadarValueMap();

        void SetFromSteps(PlayerNumber pn, const Steps* pSteps);
        void Update(float fDeltaTime) override;
        void DrawPrimitives() override;

    private:
        struct Shape
        {
            bool bVisible = false;
            float fMorph = 0; // 0 at the old values, 1 at the new
            std::array<float, NUM_AXES> fNew{};
            std::array<float, NUM_AXES> fOld{};

            float GetShownValue(int iAxis) const;
        };

        void DrawShape(const Shape& shape, CoreColor color) const;

        PerPlayer<Shape> m_Shapes;
        Sprite m_sprBase;
    };

    GrooveRadarValueMap m_ValueMap;
    std::array<Sprite, NUM_AXES> m_sprLabels;
};
