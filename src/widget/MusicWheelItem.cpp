/*
 * Turns one list entry into a drawn row. LoadFromWheelItemData chooses, by the entry's type, a bar
 * for m_pBar and the parts that lie on it for m_vpContents; Update and DrawPrimitives then follow
 * those pointers. The parts are built once, in the constructor, and reused for whatever entry
 * comes next, so the Show methods must reset what the last entry left behind. Grades can be
 * refreshed without reloading the entry.
 */
#include "widget/MusicWheelItem.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"
#include "widget/WheelItemData.h"

namespace
{
constexpr const char* GROUP = "MusicWheelItem";
constexpr float MAX_NAME_WIDTH = 200;

// The score is looked up by difficulty, not by chart. The player's current chart gives the
// difficulty, or the chosen one where no chart is set. A player without a profile gets the
// machine's scores.
Grade GetBestGradeOfSong(const Song* pSong, PlayerNumber pn)
{
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    const Difficulty dc = pSteps ? pSteps->GetDifficulty() : GAMESTATE->m_ChosenDifficulty[pn];
    const ProfileSlot slot = PROFILEMAN->IsUsingProfile(pn) ? PlayerToProfileSlot(pn) : PROFILE_SLOT_MACHINE;
    return PROFILEMAN->GetHighScoreForDifficulty(pSong, GAMESTATE->GetCurrentStyle(), slot, dc).grade;
}

void LoadCaptionText(BitmapText& text, const char* szFont, const char* szMetricX, const char* szMetricZoom)
{
    text.LoadFromFont(THEME->GetPathF(GROUP, szFont));
    text.SetShadowLength(0);
    text.SetX(THEME->GetMetricF(GROUP, szMetricX));
    text.SetZoom(THEME->GetMetricF(GROUP, szMetricZoom));
}
} // namespace

MusicWheelItem::MusicWheelItem()
{
    SetName(GROUP);

    m_sprSongBar.Load(THEME->GetPathG(GROUP, "song"));
    m_sprUnplayedBar.Load(THEME->GetPathG(GROUP, "unplayedsong"));
    m_sprSectionBar.Load(THEME->GetPathG(GROUP, "section"));

    m_WheelNotifyIcon.SetX(THEME->GetMetricF(GROUP, "IconX"));
    m_TextBanner.SetName("TextBanner");
    m_TextBanner.SetX(THEME->GetMetricF(GROUP, "SongNameX"));
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        m_GradeDisplay[pn].Load(THEME->GetPathG(GROUP, "grades"));
        m_GradeDisplay[pn].SetX(THEME->GetMetricF(GROUP, FormatString("GradeP%dX", pn + 1)));
    }

    LoadCaptionText(m_textSectionName, "section", "SectionNameX", "SectionZoom");
    LoadCaptionText(m_textRoulette, "roulette", "RouletteX", "RouletteZoom");
    m_textRoulette.SetRainbow(true);
    m_textCourse.LoadFromFont(THEME->GetPathF(GROUP, "course"));
    ActorUtil::SetXYAndOnCommand(m_textCourse, GROUP, "CourseName");
    m_textSort.LoadFromFont(THEME->GetPathF(GROUP, "sort"));
    ActorUtil::SetXYAndOnCommand(m_textSort, GROUP, "Sort");

    for (Actor* pPart : std::initializer_list<Actor*>{&m_TextBanner, &m_sprSongBar, &m_sprUnplayedBar, &m_sprSectionBar,
                                                      &m_textSectionName, &m_textRoulette, &m_GradeDisplay[PLAYER_1],
                                                      &m_GradeDisplay[PLAYER_2], &m_textCourse, &m_textSort})
        AddChild(pPart);
}

void MusicWheelItem::LoadFromWheelItemData(const WheelItemData* pWID)
{
    ASSERT(pWID != NULL);
    // Set before the switch, because the Show methods and RefreshGrades read the entry through
    // m_pData.
    m_pData = pWID;

    switch (pWID->m_Type)
    {
    case ITEM_SONG: return ShowSong();
    case ITEM_ROULETTE: return ShowCaption("Roulette");
    case ITEM_RANDOM: return ShowCaption("Random");
    case ITEM_PORTAL: return ShowCaption("Portal");
    case ITEM_SORT: return ShowName(m_sprSectionBar, m_textSort, pWID->m_pMenuEntry->m_sLabel);
    case ITEM_SECTION:
        return ShowName(m_sprSectionBar, m_textSectionName, SongManager::ShortenGroupName(pWID->m_sSectionName));
    case ITEM_COURSE:
        return ShowName(m_sprSongBar, m_textCourse, pWID->m_pCourse->GetDisplayFullTitle(),
                        pWID->m_pCourse->GetTranslitFullTitle());
    }
}

void MusicWheelItem::ShowSong()
{
    // The machine's play count decides, so the bar does not depend on which profiles are in use.
    const bool bPlayed = PROFILEMAN->GetSongNumTimesPlayed(m_pData->m_pSong, PROFILE_SLOT_MACHINE) > 0;
    m_pBar = bPlayed ? &m_sprSongBar : &m_sprUnplayedBar;
    // This is also the drawing order, from the bottom up.
    m_vpContents = {&m_TextBanner, &m_WheelNotifyIcon, &m_GradeDisplay[PLAYER_1], &m_GradeDisplay[PLAYER_2]};

    m_TextBanner.SetFromSong(m_pData->m_pSong);
    m_TextBanner.SetDiffuse(m_pData->m_Color);
    m_WheelNotifyIcon.SetFlags(m_pData->m_Flags);
    RefreshGrades();
}

void MusicWheelItem::ShowCaption(const char* szMetric)
{
    // The caption's text comes from the wheel's own metrics, not from this class's group.
    m_pBar = &m_sprSectionBar;
    m_vpContents = {&m_textRoulette};
    m_textRoulette.SetText(THEME->GetMetric("MusicWheel", szMetric));
}

void MusicWheelItem::ShowName(Sprite& bar, BitmapText& text, const CStdStr& sName, const CStdStr& sAlternate)
{
    m_pBar = &bar;
    m_vpContents = {&text};

    // The last name may have left the text squeezed, so its zoom goes back to 1 first. A name 250
    // wide is then brought down to 200, while one of 180 keeps its natural width.
    text.SetZoom(1);
    text.SetText(sName, sAlternate);
    text.SetDiffuse(m_pData->m_Color);
    text.SetRainbow(false);
    if (text.GetUnzoomedWidth() > MAX_NAME_WIDTH)
        text.ZoomToWidth(MAX_NAME_WIDTH);
}

// Before the first load, or for an entry without a song, the grades are set to GRADE_NO_DATA,
// which also clears those of the song shown before.
void MusicWheelItem::RefreshGrades()
{
    const Song* pSong = m_pData ? m_pData->m_pSong : nullptr;
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        const bool bShown = pSong && GAMESTATE->IsHumanPlayer(pn);
        m_GradeDisplay[pn].SetGrade(pn, bShown ? GetBestGradeOfSong(pSong, pn) : GRADE_NO_DATA);
    }
}

void MusicWheelItem::Update(float fDeltaTime)
{
    // Actor's Update and not ActorFrame's: the parts are children too, so the frame would update
    // the hidden ones as well, and those on show twice.
    Actor::Update(fDeltaTime);
    m_pBar->Update(fDeltaTime);
    for (Actor* pActor : m_vpContents)
        pActor->Update(fDeltaTime);
}

void MusicWheelItem::DrawPrimitives()
{
    m_pBar->Draw();
    for (Actor* pActor : m_vpContents)
        pActor->Draw();

    // Draws the bar's shape once more in black, over the contents too. The diffuse colour is fully
    // transparent, so the glow alone shows; at 0.5 it takes away half of the brightness beneath.
    if (m_fPercentGray > 0)
    {
        m_pBar->SetGlow({0, 0, 0, m_fPercentGray});
        m_pBar->SetDiffuse({0, 0, 0, 0});
        m_pBar->Draw();
        // The same sprite is drawn normally in the next frame, and would be invisible if its
        // colours were not put back.
        m_pBar->SetDiffuse({1, 1, 1, 1});
        m_pBar->SetGlow({0, 0, 0, 0});
    }
}
