/*
 * Shows either the combo or the run of misses, with the label that belongs to it. The constructor
 * places everything hidden, and SetCombo decides on each call what is visible. When the number
 * changes, it pulses together with its label, and both then run the command for the best full
 * combo that still holds.
 */
#include "gameplay/Combo.h"

#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

namespace
{
const ThemeMetric<float> NUMBER_MIN_ZOOM("Combo", "NumberMinZoom");
const ThemeMetric<float> NUMBER_MAX_ZOOM("Combo", "NumberMaxZoom");
const ThemeMetric<float> NUMBER_MAX_ZOOM_AT("Combo", "NumberMaxZoomAt");
const ThemeMetric<float> PULSE_ZOOM("Combo", "PulseZoom");
const ThemeMetric<float> TWEEN_SECONDS("Combo", "TweenSeconds");
const ThemeMetric<int> SHOW_COMBO_AT("Combo", "ShowComboAt");
const ThemeMetric<bool> SHOW_MISS_COMBO("Combo", "ShowMissCombo");
const ThemeMetric<CStdStr> FULL_COMBO_BROKEN("Combo", "FullComboBrokenCommand");

const struct
{
    TapNoteScore worst;
    ThemeMetric<CStdStr> command;
} FULL_COMBOS[] = {
    {TNS_MARVELOUS, {"Combo", "FullComboMarvelousesCommand"}},
    {TNS_PERFECT, {"Combo", "FullComboPerfectsCommand"}},
    {TNS_GREAT, {"Combo", "FullComboGreatsCommand"}},
};

void PlaceHidden(Actor& actor, const CStdStr& sName)
{
    // The metric is a plain number from the theme; the clamp keeps the casts below within three
    // values.
    const auto ReadAlignment = [&](const char* szKey)
    { return std::clamp(THEME->GetMetricI("Combo", sName + szKey), 0, 2); };
    actor.SetXY(THEME->GetMetricF("Combo", sName + "X"), THEME->GetMetricF("Combo", sName + "Y"));
    actor.SetHorizAlign(static_cast<HorizAlign>(ReadAlignment("HorizAlign")));
    actor.SetVertAlign(static_cast<VertAlign>(ReadAlignment("VertAlign")));
    actor.SetHidden(true);
}

void Pulse(Actor& actor, float fZoom)
{
    // Drops a pulse still under way, so that quick steps do not queue up. The zoom set before
    // BeginTweening applies at once, and the one after it is the goal.
    actor.StopTweening();
    actor.SetZoom(PULSE_ZOOM * fZoom);
    actor.BeginTweening(TWEEN_SECONDS);
    actor.SetZoom(fZoom);
}

float GetNumberZoom(int iNumber)
{
    // Growth stops here. Below the limit the zoom is linear: at half of NUMBER_MAX_ZOOM_AT it is
    // midway between the two zooms.
    if (iNumber >= NUMBER_MAX_ZOOM_AT)
        return NUMBER_MAX_ZOOM;
    return ScaleRange(iNumber, 0, NUMBER_MAX_ZOOM_AT, NUMBER_MIN_ZOOM, NUMBER_MAX_ZOOM);
}

// A full combo is nothing to show off in the first quarter of the stage's first song.
bool IsEarlyInStage()
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    const bool bFirstSong = !GAMESTATE->IsCourseMode() || GAMESTATE->GetCourseSongIndex() == 0;
    // In a song of 120 seconds, the first 30 count as early. Later songs of a course have no early
    // part, and without a song it is always early.
    return !pSong || (bFirstSong && GAMESTATE->m_fMusicSeconds <= pSong->m_fMusicLengthSeconds / 4);
}
} // namespace

Combo::Combo()
{
    m_sprComboLabel.Load(THEME->GetPathG("Combo label"));
    m_sprMissesLabel.Load(THEME->GetPathG("Combo misses"));
    m_textNumber.LoadFromFont(THEME->GetPathF("Combo"));
    PlaceHidden(m_sprComboLabel, "Label");
    PlaceHidden(m_sprMissesLabel, "Label");
    PlaceHidden(m_textNumber, "Number");
    AddChild(&m_sprComboLabel);
    AddChild(&m_sprMissesLabel);
    AddChild(&m_textNumber);
}

void Combo::SetCombo(int iCombo, int iMisses)
{
    // A run of misses takes precedence over the combo.
    const bool bMisses = iMisses > 0;
    const int iNumber = bMisses ? iMisses : iCombo;
    const bool bShown = iNumber >= SHOW_COMBO_AT && (!bMisses || SHOW_MISS_COMBO);
    m_sprComboLabel.SetHidden(!bShown || bMisses);
    m_sprMissesLabel.SetHidden(!bShown || !bMisses);
    m_textNumber.SetHidden(!bShown);

    const CStdStr sNumber = FormatString("%d", iNumber);
    // Calls that repeat the number leave a running pulse alone.
    if (!bShown || sNumber == m_textNumber.GetText())
        return;

    Sprite& label = bMisses ? m_sprMissesLabel : m_sprComboLabel;
    m_textNumber.SetText(sNumber);
    Pulse(m_textNumber, GetNumberZoom(iNumber));
    Pulse(label, 1);

    // The command runs after Pulse, whose StopTweening would otherwise cut off any tween it
    // starts.
    const CStdStr& sCommand = GetFullComboCommand();
    label.RunCommands(sCommand);
    m_textNumber.RunCommands(sCommand);
}

const CStdStr& Combo::GetFullComboCommand() const
{
    if (IsEarlyInStage())
        return FULL_COMBO_BROKEN;
    // The table goes from the strictest score down and the first match wins, so a combo of nothing
    // but marvelouses is not shown as one of perfects.
    for (const auto& [worst, command] : FULL_COMBOS)
    {
        if (g_CurStageStats.FullComboOfScore(m_PlayerNumber, worst))
            return command;
    }
    return FULL_COMBO_BROKEN;
}
