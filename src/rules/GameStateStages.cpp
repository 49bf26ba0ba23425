// Counting stages, and recording finished stages and games in the profiles.
#include "rules/GameState.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/Bookkeeper.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/StageStats.h"
#include "screen/ScreenManager.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace
{
constexpr int MAX_STAGES_PER_SONG = 3;
constexpr int STAGES_LEFT_IN_EVENT_MODE = 999;
// An event never ends its game, so it saves as it goes.
constexpr int EVENT_STAGES_BETWEEN_SAVES = 3;

// Called once per profile and game from EndGame, so m_iTotalPlays counts games, not stages.
void CountPlay(Profile& profile, int iPlaySeconds)
{
    profile.m_iTotalPlaySeconds += iPlaySeconds;
    ++profile.m_iTotalPlays;
}

// Nobody asked for these saves, so the player hears of them only when one fails or waits for a card; the game goes
// on either way.
std::vector<CStdStr> ReportFailedSaves(std::vector<CStdStr> asFailed)
{
    if (SCREENMAN)
        SCREENMAN->ReportFailedSaves(
            asFailed, ProfileManager::KEPT_UNTIL_SAVED,
            ProfileManager::DescribeStatsWaitingForCards(PROFILEMAN->GetStatsWaitingForCards()));
    return asFailed;
}
} // namespace

// Gives -1 when neither song nor course is chosen. Otherwise the result is at least 1: a course
// counts as one stage, and a long song is cut to the arcade stages left. With 3 arcade stages and
// stage index 2, a two-stage song counts as 1. On an extra stage the difference is 0 or less, and
// the outer max lifts it back to 1.
int GameState::GetNumStagesForCurrentSong() const
{
    if (!m_pCurSong && !m_pCurCourse)
        return -1;
    const int iNumStagesOfThisSong = m_pCurSong ? SongManager::GetNumStagesForSong(m_pCurSong) : 1;
    ASSERT(iNumStagesOfThisSong >= 1 && iNumStagesOfThisSong <= MAX_STAGES_PER_SONG);

    // A long song must not use up the extra stage.
    return std::max(1, std::min(iNumStagesOfThisSong, PREFSMAN->m_iNumArcadeStages - m_iStageIndex));
}

// True when the current song would bring the index exactly to the number of arcade stages. With 3
// arcade stages, a two-stage song at index 1 is final, since 1 + 2 == 3. With no song chosen, the
// -1 is raised to 1, so the answer is for a song of one stage. An extra stage is past the sum and
// gives false, unless a course is being played.
bool GameState::IsFinalStage() const
{
    if (PREFSMAN->m_bEventMode)
        return false;
    return IsCourseMode() || m_iStageIndex + std::max(1, GetNumStagesForCurrentSong()) == PREFSMAN->m_iNumArcadeStages;
}

// Stage indices count from 0, so with 3 arcade stages index 3 is the first extra stage and index 4
// the second.
bool GameState::IsExtraStage() const
{
    return !PREFSMAN->m_bEventMode && m_iStageIndex == PREFSMAN->m_iNumArcadeStages;
}

bool GameState::IsExtraStage2() const
{
    return !PREFSMAN->m_bEventMode && m_iStageIndex == PREFSMAN->m_iNumArcadeStages + 1;
}

int GameState::NumStagesLeft() const
{
    // On an extra stage the subtraction below would give 0 or -1, so these are answered first.
    if (IsExtraStage() || IsExtraStage2())
        return 1;
    return PREFSMAN->m_bEventMode ? STAGES_LEFT_IN_EVENT_MODE : PREFSMAN->m_iNumArcadeStages - m_iStageIndex;
}

// The order of the tests decides which text wins: a demonstration hides everything else, and a
// course mode is named even in event mode. The number comes last and counts from 1, so index 0
// gives "1".
CStdStr GameState::GetStageText() const
{
    if (m_bDemonstration)
        return "demo";
    if (m_PlayMode == PLAY_MODE_ONI)
        return "oni";
    if (m_PlayMode == PLAY_MODE_NONSTOP)
        return "nonstop";
    if (m_PlayMode == PLAY_MODE_ENDLESS)
        return "endless";
    if (PREFSMAN->m_bEventMode)
        return "event";
    if (IsFinalStage())
        return "final";
    if (IsExtraStage())
        return "extra1";
    if (IsExtraStage2())
        return "extra2";
    return FormatString("%d", m_iStageIndex + 1);
}

// Must list whatever GetStageText can return for a normal game; a text added there has to be added
// here too.
std::vector<CStdStr> GameState::GetAllStageTexts() const
{
    std::vector<CStdStr> asTexts = {"demo", "oni", "nonstop", "endless", "event", "final", "extra1", "extra2"};
    for (int iStage = 1; iStage <= PREFSMAN->m_iNumArcadeStages; ++iStage)
        asTexts.push_back(FormatString("%d", iStage));
    return asTexts;
}

int GameState::GetCourseSongIndex() const
{
    int iIndex = 0;
    // iSongsPlayed counts from 1 once a song has begun, so 1 is taken off. The player who is
    // furthest along decides, and the starting 0 keeps the index from being negative before the
    // first song.
    for (PlayerNumber pn : EnabledPlayers())
        iIndex = std::max(iIndex, g_CurStageStats.iSongsPlayed[pn] - 1);
    return iIndex;
}

// Fixes how many stages the song will use up, and FinishStage later adds that number to the index.
// A value other than 0 means that a stage is open.
void GameState::BeginStage()
{
    if (m_bDemonstration)
        return;
    // A stage that is still open is closed first, so that its length is added to the index and its
    // results reach the profiles before the number is overwritten.
    if (m_iNumStagesOfThisSong != 0)
    {
        LOG->Warn("XXX: m_iNumStagesOfThisSong == %i?", m_iNumStagesOfThisSong);
        FinishStage();
    }
    m_iNumStagesOfThisSong = GetNumStagesForCurrentSong();
    ASSERT(m_iNumStagesOfThisSong != -1);
}

void GameState::FinishStage()
{
    // With no open stage there is nothing to record. This makes a second call harmless, which
    // EndGame relies on when the last stage is already finished.
    if (m_iNumStagesOfThisSong == 0)
        return;
    ASSERT(m_iNumStagesOfThisSong >= 1 && m_iNumStagesOfThisSong <= MAX_STAGES_PER_SONG);

    const int iOldStageIndex = m_iStageIndex;
    m_iStageIndex += m_iNumStagesOfThisSong;
    // Cleared before the profiles are touched, so the stage counts as closed from here on.
    m_iNumStagesOfThisSong = 0;
    m_iStageSeed = std::rand();
    if (m_bDemonstration)
        return;

    AddStageToProfiles();

    // Integer division finds the moment a multiple of 3 is reached or passed, which also works
    // when a song takes several stages. Going from index 2 to 3 compares 0 with 1 and saves; going
    // from 3 to 4 compares 1 with 1 and doesn't.
    if (PREFSMAN->m_bEventMode &&
        iOldStageIndex / EVENT_STAGES_BETWEEN_SAVES < m_iStageIndex / EVENT_STAGES_BETWEEN_SAVES)
    {
        LOG->Trace("Played %i stages; saving profiles ...", EVENT_STAGES_BETWEEN_SAVES);
        ReportFailedSaves(PROFILEMAN->SaveAllProfiles());
    }
}

void GameState::AddStageToProfiles() const
{
    const StageStats& ss = g_CurStageStats;
    const int iGameplaySeconds = TruncateToInt(ss.fGameplaySeconds);

    // Gameplay time goes to the machine profile once per stage, however many people play, while
    // the per-player statistics below are added to it for each human player.
    Profile& machine = *PROFILEMAN->GetMachineProfile();
    machine.m_iTotalGameplaySeconds += iGameplaySeconds;
    machine.m_iCurrentCombo = 0;

    for (PlayerNumber pn : HumanPlayers())
    {
        const auto Count = [&](RadarCategory rc) { return TruncateToInt(ss.radarActual[pn][rc]); };
        PROFILEMAN->AddStepTotals(pn, Count(RADAR_TAPS), Count(RADAR_JUMPS), Count(RADAR_HOLDS), Count(RADAR_MINES),
                                  Count(RADAR_HANDS));

        AddPlayerStatsToProfile(machine, ss, pn);
        // A player may have no profile; the results then count only for the machine and the step
        // totals.
        if (Profile* pProfile = PROFILEMAN->GetProfile(pn))
        {
            pProfile->m_iTotalGameplaySeconds += iGameplaySeconds;
            // The combo is stored as it stands, not added up, so that a later song can carry it
            // on. Without the preference it is reset to 0 after each stage.
            pProfile->m_iCurrentCombo = PREFSMAN->m_bComboContinuesBetweenSongs ? ss.iCurCombo[pn] : 0;
            AddPlayerStatsToProfile(*pProfile, ss, pn);
        }
    }
}

// Adds one player's results for one stage. The counts by mode, style, difficulty and meter grow
// once per entry in vpSteps, so a stage with four charts adds 4 to them, whereas dance points,
// passes and grades are added once.
void GameState::AddPlayerStatsToProfile(Profile& profile, const StageStats& ss, PlayerNumber pn)
{
    ss.AssertValid(pn);

    StyleID styleID;
    styleID.FromStyle(ss.pStyle);
    for (const Steps* pSteps : ss.vpSteps[pn])
    {
        ++profile.m_iNumSongsPlayedByPlayMode[ss.playMode];
        ++profile.m_iNumSongsPlayedByStyle[styleID];
        ++profile.m_iNumSongsPlayedByDifficulty[pSteps->GetDifficulty()];
        // The meter is used as an index, so it is held in range: a meter of -1 counts under 0, and
        // one above MAX_COUNTED_METER under the top entry.
        ++profile.m_iNumSongsPlayedByMeter[std::clamp(pSteps->GetMeter(), 0, Profile::MAX_COUNTED_METER)];
    }
    profile.m_iTotalDancePoints += ss.iActualDancePoints[pn];

    if (ss.StageType == STAGE_EXTRA || ss.StageType == STAGE_EXTRA2)
        ++(ss.bFailed[pn] ? profile.m_iNumExtraStagesFailed : profile.m_iNumExtraStagesPassed);
    if (!ss.bFailed[pn])
    {
        ++profile.m_iNumStagesPassedByPlayMode[ss.playMode];
        ++profile.m_iNumStagesPassedByGrade[ss.GetGrade(pn)];
    }
}

// Closes the game: last stage, play time, saving, then unloading. Returns the names of what
// couldn't be saved, or an empty list when no game was under way. Zeroing the start time at the
// end makes a repeated call return at once.
std::vector<CStdStr> GameState::EndGame()
{
    LOG->Trace("GameState::EndGame");
    if (m_bDemonstration || m_GameStartTime.IsZero() || g_vPlayedStageStats.empty())
        return {};

    // Has to come before the saves, or the results of a stage that is still open would miss them.
    FinishStage();

    // Held at 0 or above, so the total play time can't shrink.
    const int iPlaySeconds = std::max(0, TruncateToInt(m_GameStartTime.SecondsSince()));
    CountPlay(*PROFILEMAN->GetMachineProfile(), iPlaySeconds);
    for (PlayerNumber pn : HumanPlayers())
    {
        if (Profile* pProfile = PROFILEMAN->GetProfile(pn))
            CountPlay(*pProfile, iPlaySeconds);
    }

    std::vector<CStdStr> asFailed;
    if (!BOOKKEEPER->WriteToDisk())
        asFailed.push_back(Bookkeeper::COINS_NAME);
    std::ranges::move(PROFILEMAN->SaveAllProfiles(), std::back_inserter(asFailed));
    // Said before the profiles go, and with them who is waiting.
    ReportFailedSaves(asFailed);
    // Profiles are unloaded only after they have been saved and the failures reported, and the
    // cards are flushed after that.
    for (PlayerNumber pn : HumanPlayers())
    {
        if (PROFILEMAN->IsUsingProfile(pn))
            PROFILEMAN->UnloadProfile(pn);
    }
    MEMCARDMAN->FlushAndReset();
    SONGMAN->FreeAllLoadedFromProfiles();

    m_GameStartTime.SetZero();
    return asFailed;
}
