/*
 * Turns tempos into text, either as a fixed number or range, or as a cycle that Update moves
 * along. The song, course and random setters fill a BpmRange and pass it to SetBPMRange, which
 * chooses the form by m_bCycle, or NoBPM for an empty range, and then fades text and label to a
 * color. The name must be set before Load, because every metric is looked up under it, and Load
 * must run before a tempo is set.
 */
#include "widget/BPMDisplay.h"

#include "actor/ActorUtil.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "rules/BpmRange.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr float SLOW_STEP_SECONDS = 1;
constexpr float FAST_STEP_SECONDS = 0.2f;
constexpr float COLOR_FADE_SECONDS = 0.5f;
constexpr float MAX_RANDOM_BPM = 600;
constexpr float SHARE_OF_RANDOM_NUMBERS = 0.9f;

// Padded to three digits, so 95 shows as "095" and the text keeps its length while counting past
// 100.
CStdStr FormatBpm(float fBpm)
{
    return FormatString("%03.0f", fBpm);
}
} // namespace

void BPMDisplay::Load()
{
    m_bCycle = THEME->GetMetricB(m_sName, "Cycle");

    m_textBPM.LoadFromFont(THEME->GetPathF(m_sName));
    ActorUtil::SetXYAndOnCommand(m_textBPM, m_sName, "Text");
    AddChild(&m_textBPM);

    m_sprLabel.Load(THEME->GetPathG(FormatString("%s label", m_sName.c_str())));
    ActorUtil::SetXYAndOnCommand(*m_sprLabel, m_sName, "Label");
    AddChild(m_sprLabel.Get());

    for (Actor* pChild : m_SubActors)
        pChild->SetDiffuse(THEME->GetMetricC(m_sName, "NormalColor"));
}

void BPMDisplay::SetBpmFromSong(const Song* pSong)
{
    if (pSong->m_BpmDisplayMode == Song::BPM_DISPLAY_RANDOM)
        return CycleRandomly();

    BpmRange bpms;
    pSong->GetDisplayBPM(bpms);
    SetBPMRange(bpms);
    m_fStepSeconds = SLOW_STEP_SECONDS;
}

void BPMDisplay::SetBpmFromCourse(const Course* pCourse)
{
    BpmRange bpms;
    if (const Trail* pTrail = pCourse->GetTrail(GAMESTATE->GetCurrentStyle()->m_StepsType, COURSE_DIFFICULTY_REGULAR))
        pTrail->GetDisplayBpms(bpms);
    SetBPMRange(bpms);
    m_fStepSeconds = FAST_STEP_SECONDS;
}

void BPMDisplay::CycleRandomly()
{
    BpmRange bpms;
    // Alone in the range, this makes a cycle of one step, which draws a new random text every 0.2
    // seconds. Without cycling the text is "...".
    bpms.Add(BpmRange::UNKNOWN_BPM);
    SetBPMRange(bpms);
    m_fStepSeconds = FAST_STEP_SECONDS;
}

void BPMDisplay::NoBPM()
{
    // An empty cycle makes Update return early; otherwise it would write over the text set below.
    m_vfCycle.clear();
    m_textBPM.SetText(THEME->GetMetric(m_sName, "NoBPMText"));
    for (Actor* pChild : m_SubActors)
        pChild->SetDiffuse(THEME->GetMetricC(m_sName, "NormalColor"));
}

void BPMDisplay::SetBPMRange(const BpmRange& bpms)
{
    const std::vector<float>& vfBpms = bpms.GetBpms();
    if (vfBpms.empty())
        return NoBPM();

    if (m_bCycle)
        StartCycle(vfBpms);
    else
        ShowRange(vfBpms);

    const bool bExtra = GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2();
    const bool bChanges = std::ranges::min(vfBpms) != std::ranges::max(vfBpms);
    // An extra stage takes precedence over a changing tempo.
    const CoreColor color = THEME->GetMetricC(m_sName, bExtra     ? "ExtraColor"
                                                       : bChanges ? "ChangeColor"
                                                                  : "NormalColor");
    for (Actor* pChild : m_SubActors)
    {
        pChild->StopTweening();
        pChild->BeginTweening(COLOR_FADE_SECONDS);
        pChild->SetDiffuse(color);
    }
}

void BPMDisplay::ShowRange(const std::vector<float>& vfBpms)
{
    // A range that reached down to the secret tempo would read as "-1" to the player.
    if (std::ranges::find(vfBpms, BpmRange::UNKNOWN_BPM) != vfBpms.end())
        return m_textBPM.SetText("...");
    // Rounded before comparing, so 149.8 to 150.2 shows a single "150", although SetBPMRange,
    // which compares the exact values, still gives it the color for changes.
    const int iMin = RoundToInt(std::ranges::min(vfBpms));
    const int iMax = RoundToInt(std::ranges::max(vfBpms));
    if (iMin != iMax)
        m_textBPM.SetText(FormatString("%i%s%i", iMin, THEME->GetMetric(m_sName, "Separator").c_str(), iMax));
    else
        m_textBPM.SetText(FormatString("%i", iMin));
}

void BPMDisplay::StartCycle(const std::vector<float>& vfBpms)
{
    // A known tempo takes two steps: one to count to it, and one to hold it.
    m_vfCycle.clear();
    // Tempos 120 and 180 become 120, 120, 180, 180. Starting at step 1 holds 120 first; step 2
    // counts up to 180, step 3 holds it, and step 0 counts back down to 120.
    for (float fBpm : vfBpms)
        m_vfCycle.insert(m_vfCycle.end(), fBpm == BpmRange::UNKNOWN_BPM ? 1 : 2, fBpm);
    m_iCurrentStep = 1;
    m_fBpmFrom = m_fBpmTo = vfBpms.front();
    m_fStepLeft = 1;
}

void BPMDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (!m_bCycle || m_vfCycle.empty())
        return;

    m_fStepLeft -= fDeltaTime / m_fStepSeconds;
    if (m_fStepLeft < 0)
        StartNextStep();
    // As the remaining share falls from 1 to 0, the number runs from the old tempo to the new:
    // from 120 to 180 with 0.25 left it is 180 - 60 * 0.25 = 165.
    if (m_fBpmTo != BpmRange::UNKNOWN_BPM)
        m_textBPM.SetText(FormatBpm(m_fBpmTo + (m_fBpmFrom - m_fBpmTo) * m_fStepLeft));
}

void BPMDisplay::StartNextStep()
{
    m_fStepLeft = 1;
    m_fBpmFrom = m_fBpmTo;
    m_iCurrentStep = (m_iCurrentStep + 1) % m_vfCycle.size();
    m_fBpmTo = m_vfCycle[m_iCurrentStep];

    // Update writes no text for a hidden tempo, so it is set once here for the whole step. The
    // step after it starts at its own target, since counting up from the hidden value would show
    // meaningless numbers.
    if (m_fBpmTo == BpmRange::UNKNOWN_BPM)
    {
        const float fRandom = SharedRandom.NextFloat();
        // A draw of 0.5 shows "300" and one of 0.95 shows "xxx", so the numbers stay at or below
        // 540.
        m_textBPM.SetText(fRandom > SHARE_OF_RANDOM_NUMBERS ? "xxx" : FormatBpm(fRandom * MAX_RANDOM_BPM));
    }
    else if (m_fBpmFrom == BpmRange::UNKNOWN_BPM)
        m_fBpmFrom = m_fBpmTo;
}
