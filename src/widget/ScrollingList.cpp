/*
 * Draws a row of sprites around a selected index and can pulse the selected one. Move changes the
 * index and adds the step to a scroll offset, which Update eases back to zero and DrawElement adds
 * to each position. Update also steps the pulse on a timer: plain sprites have their zoom changed
 * there, while for masked banners only a phase and a growth are kept, which DrawPrimitives reads.
 */
#include "widget/ScrollingList.h"

#include "actor/Banner.h"
#include "core/MathUtil.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cstdlib>

namespace
{
const ThemeMetric<float> BANNER_WIDTH("ScreenSelectMusic", "BannerWidth");
const ThemeMetric<float> BANNER_HEIGHT("ScreenSelectMusic", "BannerHeight");
const ThemeMetric<float> BANNER_ROTATION("ScreenEz2SelectMusic", "BannerRotation");
const ThemeMetric<float> BANNER_ZOOM_OFFSET("ScreenEz2SelectMusic", "BannerZoomOffset");
const ThemeMetric<float> BANNER_FADE_OFFSET("ScreenEz2SelectMusic", "BannerFadeOffset");

constexpr CoreColor SELECTED_COLOR(1, 1, 1, 1);
constexpr CoreColor NEIGHBOUR_COLOR(0.4f, 0.4f, 0.4f, 1);
constexpr CoreColor HIGHLIGHT_COLOR(1, 1, 1, 0.5f);
constexpr CoreColor BANNER_ECHO_COLOR(1, 1, 1, 0.4f);
// In front of the banners, so that they fail the depth test where it was drawn.
constexpr float MASK_Z = 1;
constexpr float SCROLL_STIFFNESS = 10;

constexpr float PULSE_STEP_SECONDS = 0.1f;
constexpr int REST_STEPS = 3;
constexpr float PLAIN_GROWTH = 0.25f;
// Lies between the normal zoom of 1 and the grown zoom of 1.25, so a comparison with it tells
// whether to grow or shrink.
constexpr float PLAIN_GROWN_ZOOM = 1.2f;
constexpr float HIGHLIGHT_ZOOM = 1.1f;
constexpr float HIGHLIGHT_GROWTH = 0.3f;
constexpr float BANNER_GROWTH = 0.05f;
constexpr float BANNER_ECHO_GROWTH = 0.2f;
} // namespace

ScrollingList::ScrollingList()
{
    m_sprMask.SetName("Banner");
    m_sprMask.Load(THEME->GetPathG("ScreenSelectMusic banner mask"));
    m_sprMask.SetBlendMode(BLEND_NO_EFFECT);
    // Otherwise the depth left by one banner's mask would cut into the next banner.
    m_sprMask.SetClearZBuffer(true);
    m_sprMask.SetZWrite(true);
    m_sprMask.SetZ(MASK_Z);
    // The same size that ReplaceElement clips the banners to.
    m_sprMask.SetWidth(BANNER_WIDTH);
    m_sprMask.SetHeight(BANNER_HEIGHT);
}

void ScrollingList::Load(const std::vector<CStdStr>& asPaths)
{
    Unload();
    m_Elements.resize(asPaths.size());
    for (int i = 0; i < std::ssize(asPaths); ++i)
        ReplaceElement(asPaths[i], i);
}

void ScrollingList::ReplaceElement(const CStdStr& sPath, int iIndex)
{
    // Has a name so that it lives until the end of the method; a temporary would be gone before
    // the sprite is loaded.
    const Banner::AnySizeAllowed anySize;
    Sprite element;
    element.Load(sPath);
    if (m_SpriteType == MASKED_BANNERS)
    {
        element.ScaleToClipped(BANNER_WIDTH, BANNER_HEIGHT);
        element.SetZTestMode(ZTEST_WRITE_ON_PASS);
    }
    m_Elements.at(iIndex) = element;
}

// With 5 elements and selection 0, place -2 is index 3. The list must not be empty, which the
// callers test first.
int ScrollingList::GetIndexAt(int iPlace) const
{
    int iIndex = m_iSelection + iPlace;
    WrapInt(iIndex, static_cast<int>(m_Elements.size()));
    return iIndex;
}

void ScrollingList::Move(int iStep)
{
    if (m_Elements.empty())
        return;
    m_iSelection = GetIndexAt(iStep);
    // Cancels the jump of the index. With a spacing of 300, a step to the right leaves the new
    // selection at 300, where it stood as a neighbour, and it slides to 0 from there. Quick moves
    // add up.
    m_fScrollOffset += iStep;
}

void ScrollingList::StartPulse()
{
    if (m_Elements.empty())
        return;
    m_bPulsing = true;
    if (m_SpriteType != PLAIN_SPRITES)
        return;
    // Copied once, so the highlight keeps this picture until the next StartPulse.
    m_sprHighlight = m_Elements.at(m_iSelection);
    m_sprHighlight.SetZoom(HIGHLIGHT_ZOOM);
    m_sprHighlight.SetDiffuse(HIGHLIGHT_COLOR);
}

void ScrollingList::StopPulse()
{
    m_bPulsing = false;
    // A plain picture may have been stopped while grown. Masked banners get their zoom anew at
    // each draw.
    if (!m_Elements.empty())
        m_Elements.at(m_iSelection).SetZoom(1);
}

void ScrollingList::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_Elements.empty())
        return;

    EaseScrollOffset(fDeltaTime);
    // At most one step is taken per frame, however long the frame was.
    if (m_bPulsing && m_fSecondsToPulseStep > 0)
        m_fSecondsToPulseStep -= fDeltaTime;
    else if (m_bPulsing)
    {
        m_fSecondsToPulseStep = PULSE_STEP_SECONDS;
        m_SpriteType == PLAIN_SPRITES ? StepPlainPulse() : StepMaskedPulse();
    }
    for (Sprite& element : m_Elements)
        element.Update(fDeltaTime);
}

void ScrollingList::EaseScrollOffset(float fDeltaTime)
{
    if (m_fScrollOffset == 0)
        return;
    const float fSign = m_fScrollOffset > 0 ? 1 : -1;
    // The speed grows with the distance, and the constant part makes the row arrive instead of
    // only coming closer. From an offset of 1, a frame of 0.05 seconds leads to 0.45. A step past
    // zero changes the sign and is caught below.
    m_fScrollOffset -= fDeltaTime * (fSign + SCROLL_STIFFNESS * m_fScrollOffset);
    if (m_fScrollOffset * fSign < 0)
        m_fScrollOffset = 0;
}

// A rest takes four calls: the first sets the counter to 3, the others take it to 2, 1 and 0. Left
// at 0, it is ready for the next rest.
bool ScrollingList::CountDownRest()
{
    m_iRestStepsLeft = m_iRestStepsLeft == 0 ? REST_STEPS : m_iRestStepsLeft - 1;
    return m_iRestStepsLeft == 0;
}

// One cycle is six steps: the picture grows from 1 to 1.25 and the highlight from 1.1 to 1.4, both
// shrink back, and four steps of rest follow. The highlight disappears in the second of these.
void ScrollingList::StepPlainPulse()
{
    if (m_PulsePhase == PULSE_RESTING)
    {
        if (CountDownRest())
            m_PulsePhase = PULSE_SMALL;
        else if (m_iRestStepsLeft == REST_STEPS - 1)
            m_sprHighlight.SetDiffuseAlpha(0);
        return;
    }

    Sprite& selected = m_Elements.at(m_iSelection);
    const bool bGrow = selected.GetZoomX() < PLAIN_GROWN_ZOOM;
    const float fSign = bGrow ? 1 : -1;
    selected.SetZoom(selected.GetZoomX() + fSign * PLAIN_GROWTH);
    m_sprHighlight.SetZoom(m_sprHighlight.GetZoomX() + fSign * HIGHLIGHT_GROWTH);
    // Also brings back the alpha that the rest set to 0.
    m_sprHighlight.SetDiffuse(HIGHLIGHT_COLOR);
    m_PulsePhase = bGrow ? PULSE_LARGE : PULSE_RESTING;
}

// The growth tells the first step of a phase from the second, so large and small last two steps
// each. A full cycle is two large, two small and four resting steps.
void ScrollingList::StepMaskedPulse()
{
    switch (m_PulsePhase)
    {
    case PULSE_SMALL:
        if (m_fPulseGrowth == 0)
            m_PulsePhase = PULSE_RESTING;
        m_fPulseGrowth = 0;
        break;
    case PULSE_LARGE:
        if (m_fPulseGrowth > 0)
            m_PulsePhase = PULSE_SMALL;
        m_fPulseGrowth = BANNER_ECHO_GROWTH;
        break;
    case PULSE_RESTING:
        if (CountDownRest())
            m_PulsePhase = PULSE_LARGE;
        break;
    }
}

void ScrollingList::DrawPrimitives()
{
    if (m_Elements.empty())
        return;

    // From the outside in, so that the selection lies on top.
    for (int iDistance = m_iNumberVisible / 2; iDistance > 0; --iDistance)
    {
        DrawElement(-iDistance);
        DrawElement(+iDistance);
    }
    DrawElement(0);
    if (!m_bPulsing)
        return;

    Sprite& selected = m_Elements.at(m_iSelection);
    if (m_SpriteType == PLAIN_SPRITES)
    {
        // DrawElement(0) came last, so this is the middle position even if a short list has drawn
        // the same element elsewhere.
        m_sprHighlight.SetXY(selected.GetX(), selected.GetY());
        m_sprHighlight.Draw();
        return;
    }
    if (m_PulsePhase == PULSE_LARGE)
        DrawMasked(selected, 1 + BANNER_GROWTH, SELECTED_COLOR);
    // Drawn in every phase; without growth it lies over the banner at normal size.
    DrawMasked(selected, 1 + m_fPulseGrowth, BANNER_ECHO_COLOR);
}

// A short list shows one element in several places, so each is set up right before it is drawn.
void ScrollingList::DrawElement(int iPlace)
{
    Sprite& element = m_Elements[GetIndexAt(iPlace)];
    element.SetX((m_fScrollOffset + iPlace) * m_iSpacing);
    CoreColor color = iPlace == 0 ? SELECTED_COLOR : NEIGHBOUR_COLOR;
    if (m_SpriteType == PLAIN_SPRITES)
    {
        element.SetDiffuse(color);
        element.Draw();
        return;
    }

    const int iDistance = std::abs(iPlace);
    // With a fade offset of 0.2, a banner two places away has an alpha of 0.6.
    color.a -= iDistance * BANNER_FADE_OFFSET;
    DrawMasked(element, 1 - iDistance * BANNER_ZOOM_OFFSET, color);
}

void ScrollingList::DrawMasked(Sprite& banner, float fZoom, const CoreColor& color)
{
    m_sprMask.SetXY(banner.GetX(), banner.GetY());
    banner.SetDiffuse(color);
    // The mask goes first and shares the banner's position, rotation and zoom, so that its depth
    // fits the banner tested against it.
    for (Sprite* pSprite : {&m_sprMask, &banner})
    {
        pSprite->SetRotationZ(BANNER_ROTATION);
        pSprite->SetZoom(fZoom);
        pSprite->Draw();
    }
}
