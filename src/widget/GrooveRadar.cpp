/*
 * Draws a translucent, outlined pentagon for each player over a base graphic, with five labels
 * around it. GrooveRadar owns the labels and the entry and exit tweens, while its value map keeps
 * a shape per player. SetFromSteps gives a shape its target, Update advances the blend, and
 * DrawPrimitives turns the blended values into vertices.
 */
#include "widget/GrooveRadar.h"

#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cmath>

namespace
{
constexpr const char* GROUP = "GrooveRadar";
const ThemeMetric<int> DISABLE_RADAR(GROUP, "DisableRadar");

constexpr float MORPH_SECONDS = 0.25f;
constexpr float SPIN_SECONDS = 0.6f;
constexpr float SPIN_DEGREES = 720;
constexpr float LABEL_FADE_SECONDS = 0.2f;
// A value of 1 reaches (1 + 0.07) * 0.55, about 0.59 of the base's width from the centre.
constexpr float RADIUS_PER_BASE_WIDTH = 0.55f;
constexpr float SMALLEST_VALUE = 0.07f; // added to all, so that a chart of zeros is still a shape
constexpr float FILL_ALPHA = 0.5f;
constexpr float OUTLINE_WIDTH = 2;

bool IsDisabled()
{
    return DISABLE_RADAR == 1;
}

float GetLabelX(int iAxis)
{
    return THEME->GetMetricF(GROUP, FormatString("Label%dOffsetX", iAxis + 1));
}
} // namespace

GrooveRadar::GrooveRadar()
{
    AddChild(&m_ValueMap);
    for (int i = 0; i < NUM_AXES; ++i)
    {
        Sprite& label = m_sprLabels[i];
        label.Load(THEME->GetPathG("GrooveRadar labels 1x5"));
        // The labels are frames of one graphic. Animation is off so that each label stays on the
        // frame of its own axis.
        label.EnableAnimation(false);
        label.SetState(i);
        label.SetXY(GetLabelX(i), THEME->GetMetricF(GROUP, FormatString("Label%dOffsetY", i + 1)));
        AddChild(&label);
    }
}

void GrooveRadar::TweenOnScreen()
{
    for (int i = 0; i < NUM_AXES; ++i)
    {
        Sprite& label = m_sprLabels[i];
        label.SetX(GetLabelX(i));
        label.RunCommands(THEME->GetMetric(GROUP, "LabelOnCommand"));
        // A tween in which nothing is set is a pause. With a delay of 0.1, the labels wait 0, 0.1,
        // 0.2, 0.3 and 0.4 seconds, and so appear in turn.
        label.BeginTweening(THEME->GetMetricF(GROUP, "LabelOnDelay") * i);
        label.RunCommands(THEME->GetMetric(GROUP, "LabelOnCommandPostDelay"));
    }
    // What is set before BeginTweening is the starting state, and what is set after it is the
    // target. The map thus grows from half size while it unwinds two turns.
    m_ValueMap.SetZoom(0.5f);
    m_ValueMap.SetRotationZ(SPIN_DEGREES);
    m_ValueMap.BeginTweening(SPIN_SECONDS);
    m_ValueMap.SetZoom(1);
    m_ValueMap.SetRotationZ(0);
}

void GrooveRadar::TweenOffScreen()
{
    for (Sprite& label : m_sprLabels)
    {
        // Drops what is left of the entry tweens, so that a label that is still waiting for its
        // turn fades at once.
        label.StopTweening();
        label.BeginTweening(LABEL_FADE_SECONDS);
        label.SetGlow({1, 1, 1, 0});
        label.SetDiffuse({1, 1, 1, 0});
    }
    m_ValueMap.BeginTweening(SPIN_SECONDS);
    m_ValueMap.SetRotationZ(SPIN_DEGREES);
    m_ValueMap.SetZoom(0);
}

GrooveRadar::GrooveRadarValueMap::GrooveRadarValueMap()
{
    m_sprBase.Load(THEME->GetPathG("GrooveRadar base"));
    AddChild(&m_sprBase);
}

float GrooveRadar::GrooveRadarValueMap::Shape::GetShownValue(int iAxis) const
{
    return std::lerp(fOld[iAxis], fNew[iAxis], fMorph);
}

void GrooveRadar::GrooveRadarValueMap::SetFromSteps(PlayerNumber pn, const Steps* pSteps)
{
    if (IsDisabled())
        return;

    Shape& shape = m_Shapes[pn];
    if (pSteps)
    {
        for (int i = 0; i < NUM_AXES; ++i)
        {
            // Must come before fNew is overwritten, because the shown value depends on it. Halfway
            // from 0.2 to 0.6 the shown value is 0.4, and the next morph starts there. The morph
            // itself is reset only after the loop, since every axis still reads it here.
            shape.fOld[i] = shape.GetShownValue(i);
            shape.fNew[i] = pSteps->GetRadarValues()[i];
        }
        // A pentagon that was hidden appears at its values at once; only one already on screen
        // morphs.
        shape.fMorph = shape.bVisible ? 0 : 1;
    }
    // Null only hides the shape. Its values stay, but the next chart does not morph from them, as
    // the shape is then not visible.
    shape.bVisible = pSteps != nullptr;
}

void GrooveRadar::GrooveRadarValueMap::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    for (Shape& shape : m_Shapes)
        shape.fMorph = std::min(shape.fMorph + fDeltaTime / MORPH_SECONDS, 1.f);
}

void GrooveRadar::GrooveRadarValueMap::DrawPrimitives()
{
    // Draws the base first, so that the pentagons lie on top of it. The base is drawn even when
    // the radar is disabled.
    ActorFrame::DrawPrimitives();
    if (IsDisabled())
        return;

    DISPLAY->ClearAllTextures();
    DISPLAY->SetTextureModeModulate();
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Shapes[pn].bVisible)
            DrawShape(m_Shapes[pn], PlayerNumberToColor(pn));
    }
}

void GrooveRadar::GrooveRadarValueMap::DrawShape(const Shape& shape, CoreColor color) const
{
    // The centre, then the rim counter-clockwise from the top, with its first point again at the end.
    constexpr int NUM_RIM_POINTS = NUM_AXES + 1;
    CoreSpriteVertex vertices[1 + NUM_RIM_POINTS];
    CoreSpriteVertex* const pRim = vertices + 1;

    const float fRadius = m_sprBase.GetZoomedWidth() * RADIUS_PER_BASE_WIDTH;
    for (int i = 0; i < NUM_RIM_POINTS; ++i)
    {
        // The modulo brings the sixth rim point back to axis 0, which closes the pentagon.
        const float fDistance = (shape.GetShownValue(i % NUM_AXES) + SMALLEST_VALUE) * fRadius;
        // Starts at 90 degrees, the top, and adds 72 degrees for each axis. The sine is negated
        // below because y grows downwards.
        const float fAngle = PI / 2 + i * 2 * PI / NUM_AXES;
        pRim[i].p = {fDistance * std::cos(fAngle), -fDistance * std::sin(fAngle), 0};
    }

    for (CoreSpriteVertex& vertex : vertices)
        vertex.c = CoreColor(color.r, color.g, color.b, FILL_ALPHA);
    DISPLAY->DrawFan(vertices, 1 + NUM_RIM_POINTS);

    for (CoreSpriteVertex& vertex : vertices)
        vertex.c = color;
    // Starts at the rim, as a strip from the centre would add a spoke.
    DISPLAY->DrawLineStrip(pRim, NUM_RIM_POINTS, OUTLINE_WIDTH);
}
