/*
 * Turns the wheel's selection into game state and into what the players see. AfterMusicChange
 * clears the old charts, lets DescribeSelection fill the texts and either m_vpCharts or
 * m_vpTrails, picks an index for each human player and ends in ShowPlayerChoice, which writes the
 * chart or trail to the game state before the widgets read it. Since at most one of the two lists
 * is filled, m_iChartIndex serves both. ChangeDifficulty on a song or course takes a shorter way:
 * StepChart moves the index and ShowPlayerChoice redraws.
 */
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/select/ScreenSelectMusic.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr int SCORE_DIGITS = 9;

StepsType GetStepsType()
{
    return GAMESTATE->GetCurrentStyle()->m_StepsType;
}

const Profile& GetScoreProfile(PlayerNumber pn)
{
    return PROFILEMAN->IsUsingProfile(pn) ? *PROFILEMAN->GetProfile(pn) : *PROFILEMAN->GetMachineProfile();
}

CStdStr FormatScore(int iScore)
{
    // Padded on the left to nine places, so the digits keep their columns: 1234567 gets two spaces
    // in front.
    return FormatString("%*i", SCORE_DIGITS, iScore);
}

CStdStr GetRankText(const Song* pSong)
{
    const std::vector<Song*>& vpBest = SONGMAN->GetBestSongs();
    const auto it = std::ranges::find(vpBest, pSong);
    // Places count from one: a song at index 4 is "5". A song outside the list has no rank.
    return it == vpBest.end() ? "" : FormatString("%i", static_cast<int>(it - vpBest.begin()) + 1);
}

CStdStr GetRankText(const Course* pCourse)
{
    int iRank = 0;
    for (const Course* pOther : SONGMAN->GetBestCourses())
    {
        // The list can hold courses of other play modes and styles too, so just comparable ones
        // raise the rank. If one of three courses ahead is of another mode, the rank is 3 and not
        // 4.
        iRank += pOther->GetPlayMode() == pCourse->GetPlayMode() && pOther->IsPlayableIn(GetStepsType());
        if (pOther == pCourse)
            return FormatString("%i", iRank);
    }
    return "";
}

// The first of equally near ones.
template <typename Chart, typename GetDifficulty>
int FindNearest(const std::vector<Chart*>& vpCharts, Difficulty wanted, GetDifficulty getDifficulty)
{
    // std::invoke takes both a getter, as for Steps, and a data member, as for Trail. With 2
    // wanted and charts at 1 and 3, both are 1 away and the earlier one in the list wins.
    const auto getDistance = [&](const Chart* p) { return std::abs(std::invoke(getDifficulty, p) - wanted); };
    // An empty list would give index 0 with nothing behind it, so callers check first.
    return static_cast<int>(std::ranges::min_element(vpCharts, {}, getDistance) - vpCharts.begin());
}

// Brings the index into the list. Null when that is empty.
template <typename Chart>
Chart* ClampAndGet(const std::vector<Chart*>& vpCharts, int& iIndex)
{
    if (vpCharts.empty())
        return nullptr;
    // NO_CHART, which is -1, becomes 0, and an index of 4 in a list of three becomes 2.
    Clamp(iIndex, 0, static_cast<int>(vpCharts.size()) - 1);
    return vpCharts[iIndex];
}
} // namespace

void ScreenSelectMusic::AfterMusicChange()
{
    // A roulette changes the selection by itself and would keep adding to the timer.
    if (!m_MusicWheel.IsRouletting())
        m_MenuTimer.AddGrace();

    // With locked difficulties player 1 decides. This is done before the search below, so that
    // PickNearestCharts looks for the same difficulty for everyone.
    if (GAMESTATE->DifficultiesLocked())
    {
        for (PlayerNumber pn : HumanPlayers())
        {
            m_iChartIndex[pn] = m_iChartIndex[PLAYER_1];
            GAMESTATE->m_ChosenDifficulty[pn] = GAMESTATE->m_ChosenDifficulty[PLAYER_1];
        }
    }

    GAMESTATE->m_pCurSong = m_MusicWheel.GetSelectedSong();
    GAMESTATE->m_pCurCourse = m_MusicWheel.GetSelectedItem().m_pCourse;
    // Moving onto an entry without a song leaves the last real one in m_pChosenSong, while
    // m_pCurSong goes null.
    if (GAMESTATE->m_pCurSong)
        GAMESTATE->m_pChosenSong = GAMESTATE->m_pCurSong;
    if (GAMESTATE->m_pCurCourse)
        GAMESTATE->m_pChosenCourse = GAMESTATE->m_pCurCourse;
    // The old charts belong to the old song, so they go before anything reads them together with
    // the new one.
    GAMESTATE->m_pCurSteps = {};
    GAMESTATE->m_pCurTrail = {};
    m_vpCharts.clear();
    m_vpTrails.clear();

    m_Preview.Show(DescribeSelection(), !m_MusicWheel.IsRouletting());
    m_GrooveGraph.SetFromSong(GAMESTATE->m_pCurSong);
    ShowBalloon(GAMESTATE->m_pCurSong);
    ShowOrHide(*m_CourseHasMods.Get(), GAMESTATE->m_pCurCourse && GAMESTATE->m_pCurCourse->HasMods());
    ReloadStageGraphic();

    PickNearestCharts();
    for (PlayerNumber pn : HumanPlayers())
        ShowPlayerChoice(pn);
    if (GAMESTATE->m_pCurCourse)
        m_CourseContents.TweenOnScreen();
}

// Fills in the texts and the list of charts, and gives what is to be loaded.
SelectionPreview::Request ScreenSelectMusic::DescribeSelection()
{
    if (GAMESTATE->m_pCurSong)
        return DescribeSong(GAMESTATE->m_pCurSong);

    const WheelItemData& item = m_MusicWheel.GetSelectedItem();
    FadingBanner& banner = m_Preview.m_Banner;
    switch (item.m_Type)
    {
    case ITEM_COURSE: return DescribeCourse(item.m_pCourse);
    case ITEM_ROULETTE: banner.LoadRoulette(); return DescribeNothing("roulette music");
    case ITEM_RANDOM: banner.LoadRandom(); return DescribeNothing("random music");
    case ITEM_SORT:
        if (GAMESTATE->m_SortOrder == SORT_SORT_MENU)
            banner.LoadSort();
        else
            banner.LoadMode();
        return DescribeNothing("sort music");
    default:
        SelectionPreview::Request request = DescribeNothing("section music");
        request.sBanner = SONGMAN->GetGroupBannerPath(item.m_sSectionName);
        return request;
    }
}

SelectionPreview::Request ScreenSelectMusic::DescribeNothing(const char* szMusic)
{
    // With this and both lists empty, StepChart refuses either direction: -1 + 1 is 0, which is
    // not below the length 0.
    m_iChartIndex = {NO_CHART, NO_CHART};
    m_BPMDisplay.NoBPM();
    m_DifficultyDisplay.UnsetDifficulties();
    for (BitmapText* pText : {&m_textNumSongs, &m_textTotalTime, &m_textMachineRank})
        pText->SetText("");
    return {.sample = {THEME->GetPathS(m_sName, szMusic)}};
}

SelectionPreview::Request ScreenSelectMusic::DescribeSong(const Song* pSong)
{
    m_vpCharts = pSong->GetStepsByStepsType(GetStepsType());
    // Sorted because StepChart moves through the list by index, where +1 has to mean harder.
    StepsUtil::SortNotesArrayByDifficulty(m_vpCharts);

    m_textNumSongs.SetText(FormatString("%d", SongManager::GetNumStagesForSong(pSong)));
    m_textTotalTime.SetText(FormatMinSecCentis(pSong->m_fMusicLengthSeconds));
    m_textMachineRank.SetText(GetRankText(pSong));
    m_DifficultyDisplay.SetDifficulties(pSong, GetStepsType());
    if (IsAnExtraStage())
        m_BPMDisplay.CycleRandomly();
    else
        m_BPMDisplay.SetBpmFromSong(pSong);

    return {.sBanner = PREFSMAN->m_bShowBanners && pSong->HasBanner() ? pSong->GetBannerPath() : "",
            .sCDTitle = pSong->GetCDTitlePath(),
            .sample = {pSong->GetMusicPath(), &pSong->m_Timing, pSong->m_fMusicSampleStartSeconds,
                       pSong->m_fMusicSampleLengthSeconds}};
}

SelectionPreview::Request ScreenSelectMusic::DescribeCourse(const Course* pCourse)
{
    const Trail* pTrail = pCourse->GetTrail(GetStepsType());
    ASSERT(pTrail);
    pCourse->GetTrails(m_vpTrails, GetStepsType());

    float fSeconds = 0;
    m_textNumSongs.SetText(FormatString("%d", static_cast<int>(pCourse->m_entries.size())));
    m_textTotalTime.SetText(pCourse->GetTotalSeconds(GetStepsType(), fSeconds) ? FormatMinSecCentis(fSeconds)
                                                                               : "xx:xx.xx");
    m_textMachineRank.SetText(GetRankText(pCourse));
    m_DifficultyDisplay.UnsetDifficulties();
    m_BPMDisplay.SetBpmFromCourse(pCourse);

    return {.sBanner = pCourse->m_sBannerPath, .sample = {THEME->GetPathS(m_sName, "course music")}};
}

void ScreenSelectMusic::PickNearestCharts()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        // The search starts from the chosen difficulty, which is not overwritten here. A player
        // who wants a hard chart gets the easy one of a song that has no other, and the hard one
        // again on the next song.
        if (!m_vpTrails.empty())
            m_iChartIndex[pn] =
                FindNearest(m_vpTrails, GAMESTATE->m_ChosenCourseDifficulty[pn], &Trail::m_CourseDifficulty);
        else if (!m_vpCharts.empty())
            m_iChartIndex[pn] = FindNearest(m_vpCharts, GAMESTATE->m_ChosenDifficulty[pn], &Steps::GetDifficulty);
    }
}

void ScreenSelectMusic::ChangeDifficulty(PlayerNumber pn, int iDirection)
{
    LOG->Trace("ScreenSelectMusic::ChangeDifficulty( %d, %d )", pn, iDirection);
    ASSERT(GAMESTATE->IsHumanPlayer(pn));

    const WheelItemType type = m_MusicWheel.GetSelectedItem().m_Type;
    // These entries have no list to step through, so the preferred difficulty itself is moved, and
    // AfterMusicChange shows it for everyone.
    if (type == ITEM_ROULETTE || type == ITEM_RANDOM)
    {
        if (!GAMESTATE->StepPreferredDifficulty(pn, iDirection))
            return;
        AfterMusicChange();
    }
    else if (!StepChart(pn, iDirection))
        return;

    (iDirection < 0 ? m_soundEasier : m_soundHarder).Play();
    for (PlayerNumber other : HumanPlayers())
    {
        if (other != pn && !GAMESTATE->DifficultiesLocked())
            continue;
        m_iChartIndex[other] = m_iChartIndex[pn];
        ShowPlayerChoice(other);
    }
}

// False at the end of the list, and on an entry that has none.
bool ScreenSelectMusic::StepChart(PlayerNumber pn, int iDirection)
{
    const int iNext = m_iChartIndex[pn] + iDirection;
    // At least one of the lists is empty, so the sum is the length of the other. With three
    // charts, going up from index 2 gives 3 and is refused.
    if (iNext < 0 || iNext >= std::ssize(m_vpCharts) + std::ssize(m_vpTrails))
        return false;

    m_iChartIndex[pn] = iNext;
    // Stores the step as the player's preference, not just as an index, so that it can outlast
    // this entry.
    if (m_vpTrails.empty())
        GAMESTATE->ChangePreferredDifficulty(pn, m_vpCharts[iNext]->GetDifficulty());
    else
        GAMESTATE->ChangePreferredCourseDifficulty(pn, m_vpTrails[iNext]->m_CourseDifficulty);
    return true;
}

void ScreenSelectMusic::ShowPlayerChoice(PlayerNumber pn)
{
    ASSERT(GAMESTATE->IsHumanPlayer(pn));
    if (GAMESTATE->m_pCurCourse)
        ShowPlayerTrail(pn);
    else
        ShowPlayerChart(pn);

    Side& side = m_Sides[pn];
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    if (pSteps && pSteps->IsAutogen())
        side.sprAutogen.SetEffectDiffuseShift(1, {1, 1, 1, 1}, {1, 1, 1, 0});
    else
    {
        // Stopping the blinking alone would leave the icon on the screen, so it is made
        // transparent too.
        side.sprAutogen.StopEffect();
        side.sprAutogen.SetDiffuse({1, 1, 1, 0});
    }

    // The widgets below read the game state, so they come after the chart or trail was stored
    // there.
    side.meter.SetFromGameState(pn);
    if (m_bShowDifficultyList)
        m_DifficultyList.SetFromGameState();
    m_GrooveRadar.SetFromSteps(pn, pSteps);
    m_MusicWheel.RefreshAllGrades();
    if (m_bShowPanes)
        side.pane.SetFromGameState();
}

void ScreenSelectMusic::ShowPlayerChart(PlayerNumber pn)
{
    // Clamping works on the stored index, so one copied from another player is brought into range
    // here.
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn] = ClampAndGet(m_vpCharts, m_iChartIndex[pn]);
    const int iScore =
        pSteps ? GetScoreProfile(pn).GetStepsHighScoreList(GAMESTATE->m_pCurSong, pSteps).GetTopScore().iScore : 0;
    m_Sides[pn].textScore.SetText(FormatScore(iScore));
    m_Sides[pn].difficultyIcon.SetFromSteps(pn, pSteps);
}

void ScreenSelectMusic::ShowPlayerTrail(PlayerNumber pn)
{
    const Trail* pTrail = GAMESTATE->m_pCurTrail[pn] = ClampAndGet(m_vpTrails, m_iChartIndex[pn]);
    const int iScore =
        pTrail ? GetScoreProfile(pn).GetCourseHighScoreList(GAMESTATE->m_pCurCourse, pTrail).GetTopScore().iScore : 0;
    m_Sides[pn].textScore.SetText(FormatScore(iScore));
    m_Sides[pn].difficultyIcon.SetFromTrail(pn, pTrail);
    m_CourseContents.SetFromGameState();
}

void ScreenSelectMusic::RefreshOptionTexts()
{
    for (PlayerNumber pn : HumanPlayers())
        m_Sides[pn].optionIcons.Refresh();

    CStdStr sOptions = GAMESTATE->m_SongOptions.GetThemedString();
    // Puts each option on a line of its own: "A, B" becomes two lines.
    StringReplaceAll(sOptions, ", ", "\n");
    m_textSongOptions.SetText(sOptions);
}
