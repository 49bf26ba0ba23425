/*
 * Shows one course entry as a bar with its number, title, modifiers and difficulty meters. Load
 * builds the parts, with the metrics group taken from the name, so SetName must come first.
 * LoadFromTrailEntry can then be called again and again to refill the same parts. Number, title
 * and modifiers follow the master player's entry, while each meter follows its own player's.
 */
#include "widget/CourseEntryDisplay.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "course/Trail.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* MYSTERY_TITLE = "??????????";

// Of a mystery, only what the course asked for.
CStdStr GetMeterText(const TrailEntry& entry)
{
    if (!entry.bMystery)
        return FormatString("%d", entry.pSteps->GetMeter());
    if (entry.difficulty != DIFFICULTY_INVALID)
        return "?";
    // Equal bounds read as one number: 7 and 7 give "7", while 7 and 9 give "7-9".
    if (entry.iLowMeter == entry.iHighMeter)
        return FormatString("%d", entry.iLowMeter);
    return FormatString("%d-%d", entry.iLowMeter, entry.iHighMeter);
}

// A mystery that asks for a difficulty is colored by that request, and its steps are not
// consulted.
Difficulty GetShownDifficulty(const TrailEntry& entry)
{
    return entry.bMystery && entry.difficulty != DIFFICULTY_INVALID ? entry.difficulty : entry.pSteps->GetDifficulty();
}
} // namespace

void CourseEntryDisplay::Load()
{
    // Read before the parts are made, because HasMeter and the names of the meter parts depend on
    // it.
    m_bSeparateMeters = THEME->GetMetricB(m_sName, "SeparateCourseMeters");

    m_sprBar.Load(THEME->GetPathG("CourseEntryDisplay bar"));
    AddPart(m_sprBar, "Bar");
    // The row takes its size from the bar; CourseContentsList spaces its rows and sizes its masks
    // by it.
    SetWidth(m_sprBar.GetUnzoomedWidth());
    SetHeight(m_sprBar.GetUnzoomedHeight());

    m_textNumber.LoadFromFont(THEME->GetPathF("CourseEntryDisplay number"));
    AddPart(m_textNumber, "Number");

    m_TextBanner.SetName(THEME->GetMetric(m_sName, "TextBannerName"), "TextBanner");
    ActorUtil::SetXYAndOnCommand(m_TextBanner, m_sName);
    m_TextBanner.SetFromSong(nullptr);
    AddChild(&m_TextBanner);

    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (!HasMeter(pn))
            continue;
        // The two frames are addressed as the characters "1" and "0"; SetDifficulty writes "1" to
        // show the foot.
        m_textFoot[pn].LoadFromTextureAndChars(THEME->GetPathG("CourseEntryDisplay difficulty 2x1"), "10");
        // Separate meters are placed by metrics of their own, such as "FootP1" and "FootP2". A
        // shared one uses plain "Foot" and exists for the master player only.
        AddPart(m_textFoot[pn], m_bSeparateMeters ? FormatString("FootP%i", pn + 1) : "Foot");
        m_textDifficulty[pn].LoadFromFont(THEME->GetPathF("Common normal"));
        AddPart(m_textDifficulty[pn], m_bSeparateMeters ? FormatString("DifficultyP%i", pn + 1) : "Difficulty");
    }

    m_textModifiers.LoadFromFont(THEME->GetPathF("Common normal"));
    AddPart(m_textModifiers, "Modifiers");
}

void CourseEntryDisplay::AddPart(Actor& actor, const CStdStr& sName)
{
    ActorUtil::SetXYAndOnCommand(actor, m_sName, sName);
    AddChild(&actor);
}

// Load creates meter parts only for players accepted here, and SetDifficulty ignores the others.
// With a shared meter that leaves the master player, provided a human plays there.
bool CourseEntryDisplay::HasMeter(PlayerNumber pn) const
{
    return GAMESTATE->IsHumanPlayer(pn) && (m_bSeparateMeters || pn == GAMESTATE->m_MasterPlayer);
}

void CourseEntryDisplay::SetDifficulty(PlayerNumber pn, const CStdStr& sText, const CoreColor& color)
{
    if (!HasMeter(pn))
        return;
    m_textDifficulty[pn].SetText(sText);
    m_textDifficulty[pn].SetDiffuse(color);
    m_textFoot[pn].SetText("1");
    m_textFoot[pn].SetDiffuse(color);
}

void CourseEntryDisplay::LoadFromTrailEntry(int iNumber, const PerPlayer<const TrailEntry*>& entries)
{
    // Without an entry for the master player the whole row keeps its earlier contents, meters
    // included.
    const TrailEntry* pMaster = entries[GAMESTATE->m_MasterPlayer];
    if (!pMaster)
        return;

    for (PlayerNumber pn : EnabledPlayers())
    {
        if (const TrailEntry* pEntry = entries[pn])
            SetDifficulty(pn, GetMeterText(*pEntry), SONGMAN->GetDifficultyColor(GetShownDifficulty(*pEntry)));
    }

    if (pMaster->bMystery)
    {
        m_TextBanner.SetFromString(MYSTERY_TITLE, MYSTERY_TITLE, "", "", "", "");
        // Rows are reused, so the color of a song shown here before has to be reset to white.
        m_TextBanner.SetDiffuse({1, 1, 1, 1});
    }
    else
    {
        m_TextBanner.SetFromSong(pMaster->pSong);
        m_TextBanner.SetDiffuse(SONGMAN->GetSongColor(pMaster->pSong));
    }
    m_textNumber.SetText(FormatString("%d", iNumber));
    m_textModifiers.SetText(pMaster->sModifiers);
}
