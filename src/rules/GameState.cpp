// The life of a game: the reset, joining, who is playing, the players' choices and the state of play.
// GameStateOptions.cpp has the modifiers and attacks, GameStateStages.cpp the counting and recording of stages,
// GameStateResults.cpp the winners and records, and GameStateCharacters.cpp the dancers.
#include "rules/GameState.h"

#include "actor/Actor.h"
#include "core/Assert.h"
#include "core/CommandLine.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "notes/TimingData.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/CoinMode.h"
#include "rules/ModeChoice.h"
#include "rules/NoteFieldPositioning.h"
#include "rules/PlayerAI.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Character.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cstdlib>

GameState* GAMESTATE = nullptr;

namespace
{
constexpr const char* POSITIONING_INI = "Positioning.ini";
constexpr float BEATS_PER_SECOND_WITHOUT_MUSIC = 10;
// The name of AllHaveComboOf30OrMoreMisses repeats this number, so the two belong together.
constexpr int MISSES_IN_A_ROW_TO_FAIL = 30;

// Values of preferences.
constexpr int RANDOM_DANCING_CHARACTERS = 1;
constexpr int MARVELOUS_IN_COURSES = 1;
constexpr int MARVELOUS_ALWAYS = 2;

// The difficulties that a metric lists, parsed again only when the metric has changed.
class DifficultyListMetric
{
public:
    // The parser is passed in because ordinary and course difficulties are spelled differently in
    // the metrics but handled alike here.
    DifficultyListMetric(const char* szName, Difficulty (*Parse)(const CStdStr&))
        : m_szName(szName), m_Metric("Common", szName), m_Parse(Parse)
    {
    }

    const std::set<Difficulty>& Get()
    {
        // An empty set can only mean that nothing has been parsed yet, because ParseList throws
        // rather than return one.
        if (m_Difficulties.empty() || m_sParsedText != m_Metric.GetValue())
        {
            m_Difficulties = ParseList(m_Metric);
            // Stored after the parse has succeeded. If ParseList throws, the old text stays and
            // the next call tries again.
            m_sParsedText = m_Metric.GetValue();
        }
        return m_Difficulties;
    }

private:
    std::set<Difficulty> ParseList(const CStdStr& sText) const
    {
        const std::vector<CStdStr> asDiff = SplitString(sText, ",");
        if (asDiff.empty())
            CoreException::Throw("%s names no difficulty", m_szName);

        std::set<Difficulty> difficulties;
        for (const CStdStr& sName : asDiff)
        {
            const Difficulty dc = m_Parse(sName);
            // An unknown name stops with an error naming the metric, so a mistake in a theme isn't
            // silently dropped from the list.
            if (dc == DIFFICULTY_INVALID)
                CoreException::Throw("Unknown difficulty \"%s\" in %s", sName.c_str(), m_szName);
            difficulties.insert(dc);
        }
        return difficulties;
    }

    const char* m_szName;
    ThemeMetric<CStdStr> m_Metric;
    Difficulty (*m_Parse)(const CStdStr&);
    CStdStr m_sParsedText;
    std::set<Difficulty> m_Difficulties;
};

DifficultyListMetric g_DifficultiesToShow("DifficultiesToShow", StringToDifficulty);
DifficultyListMetric g_CourseDifficultiesToShow("CourseDifficultiesToShow", StringToCourseDifficulty);

// Songs from profiles are freed first, so that the lists updated afterwards are made without them.
void TidySongLibrary()
{
    SONGMAN->FreeAllLoadedFromProfiles();
    SONGMAN->UpdateBest();
    SONGMAN->UpdateShuffled();
    SONGMAN->RefreshCourses();
}
} // namespace

GameState::GameState()
{
    ReloadCharacters();
}

GameState::~GameState() = default;

void GameState::Reset()
{
    // These two still need to know who was playing.
    EndGame();
    MEMCARDMAN->LockCards(true);
    ASSERT(THEME);

    ForgetPlayers();
    ForgetChoices();
    // Has to be zero before ResetStageStatistics below, which would otherwise carry the combo of
    // the last game's final stage into the new one.
    m_iStageIndex = 0;
    m_iNumStagesOfThisSong = 0;
    m_iStageSeed = std::rand();
    m_bPickedExtraStageSong = true;

    m_iNoteSkinRevision = 0;
    // The current game survives a reset: neither ForgetPlayers nor ForgetChoices clears it, and it
    // is needed here.
    NOTESKIN->RefreshNoteSkinData(m_pCurGame);
    m_pPositioning = std::make_unique<NoteFieldPositioning>(POSITIONING_INI);

    m_bAttackStarted.fill(false);
    m_bAttackEnded.fill(false);
    ResetMusicStatistics();
    ResetStageStatistics();
    TidySongLibrary();
    g_vPlayedStageStats.clear();
    ResetOptions();

    for (Character*& pCharacter : m_pCurCharacters)
        pCharacter = PREFSMAN->m_iShowDancingCharacters == RANDOM_DANCING_CHARACTERS ? GetRandomCharacter()
                                                                                     : GetDefaultCharacter();
    m_iComputerSkill.fill(PlayerAI::MAX_SKILL);
    m_fSuperMeterRate.fill(1);

    // The lights manager is optional here, unlike the other managers that this method uses.
    if (LIGHTSMAN)
        LIGHTSMAN->SetLightsMode(LIGHTSMODE_ATTRACT);
    // Comes last because it joins players and applies modes, which the steps above would wipe out
    // again.
    ApplyCommandLineOptions();
}

void GameState::ForgetPlayers()
{
    m_GameStartTime.SetZero();
    m_bSideJoined.fill(false);
    m_bPlayersLocked = false;
    // With no master player, the next one to join takes that role in JoinPlayer.
    m_MasterPlayer = PLAYER_INVALID;
    m_pCurStyle = nullptr;
    m_PlayMode = PLAY_MODE_INVALID;
    m_bInEditor = false;
    m_bDemonstration = false;
    m_bJukeboxModifiers = false;
}

void GameState::ForgetChoices()
{
    m_Environment.clear();
    m_sChosenGroup.clear();
    m_bFailTypeChosen = false;
    // The invalid sort order and the null song and course below mean that nothing has been chosen.
    // AdoptProfileSettings fills in just those that are still in this state.
    m_SortOrder = SORT_INVALID;
    // Left invalid until PlayersFinalized, which takes the difficulty from the profile or from the
    // theme's choice for newcomers. Course difficulty needs no such step, as it starts at regular.
    m_ChosenDifficulty.fill(DIFFICULTY_INVALID);
    m_ChosenCourseDifficulty.fill(COURSE_DIFFICULTY_REGULAR);
    m_pCurSong = m_pChosenSong = nullptr;
    m_pCurCourse = m_pChosenCourse = nullptr;
    m_pCurSteps.fill(nullptr);
    m_pCurTrail.fill(nullptr);
}

void GameState::ApplyCommandLineOptions()
{
    CStdStr sValue;
    // The index steps through repeated arguments, so "--player=1 --player=2" joins both sides.
    for (int i = 0; GetCommandLineArgument("player", &sValue, i); ++i)
    {
        // Text that isn't a number becomes 0 and is refused by the range check along with real
        // numbers outside 1 to NUM_PLAYERS. "--player=2" joins ALL_PLAYERS[1].
        const long iPlayer = IsUnsignedInteger(sValue) ? std::strtol(sValue.c_str(), nullptr, 10) : 0;
        if (iPlayer < 1 || iPlayer > NUM_PLAYERS)
            CoreException::Throw("Invalid argument \"--player=%s\"", sValue.c_str());
        JoinPlayer(ALL_PLAYERS[iPlayer - 1]);
    }

    for (int i = 0; GetCommandLineArgument("mode", &sValue, i); ++i)
    {
        ModeChoice choice;
        choice.Load(0, sValue);
        CStdStr sReason;
        // Modes are checked and applied one at a time, so a later one is judged against the state
        // that the earlier ones left.
        if (!choice.IsPlayable(&sReason))
            CoreException::Throw("Can't apply mode \"%s\": %s", sValue.c_str(), sReason.c_str());
        choice.ApplyToAllPlayers();
    }
}

const Game* GameState::GetCurrentGame() const
{
    ASSERT(m_pCurGame != nullptr);
    return m_pCurGame;
}

void GameState::JoinPlayer(PlayerNumber pn)
{
    m_bSideJoined[pn] = true;
    // The first to join stays the master player when the other side joins later.
    if (m_MasterPlayer == PLAYER_INVALID)
        m_MasterPlayer = pn;
    // The side is marked above, so a count of 1 means that nobody else is in. A second player
    // joining doesn't restart the clock or clear the ranking names.
    if (GetNumSidesJoined() == 1)
        BeginGame();
}

void GameState::BeginGame()
{
    m_GameStartTime.SetNow();
    m_FilledRankingNames.clear();
    // A negative count makes IsTimeForAttractSounds true whatever the sound frequency is.
    m_iAttractLoops = -1;
    // Cards stay unlocked from the first join until PlayersFinalized locks them again.
    MEMCARDMAN->LockCards(false);
}

void GameState::PlayersFinalized()
{
    // A second call would load the profiles again and overwrite what the players have chosen
    // since. ForgetPlayers clears the flag for the next game.
    if (m_bPlayersLocked)
        return;
    m_bPlayersLocked = true;
    MEMCARDMAN->LockCards(true);

    for (PlayerNumber pn : HumanPlayers())
    {
        PROFILEMAN->LoadFirstAvailableProfile(pn);
        // A player without a profile keeps the current options and still gets a difficulty below.
        if (const Profile* pProfile = PROFILEMAN->GetProfile(pn))
            AdoptProfileSettings(pn, *pProfile);
        // Left without one, the music wheel would offer a newcomer the hardest chart.
        if (m_ChosenDifficulty[pn] == DIFFICULTY_INVALID)
            m_ChosenDifficulty[pn] = StringToDifficulty(THEME->GetMetric("Common", "NewcomerDifficulty"));
    }
    SONGMAN->LoadAllEdits();

    for (PlayerNumber pn : PotentialCpuPlayers())
        ApplyModifiers(pn, THEME->GetMetric("Common", "DefaultCpuModifiers"));
}

// What both players share goes to the first profile that has a say.
void GameState::AdoptProfileSettings(PlayerNumber pn, const Profile& profile)
{
    if (profile.m_bUsingProfileDefaultModifiers)
    {
        // Starts from clean options, so that the profile's modifiers don't add to those already
        // set.
        m_PlayerOptions[pn].Init();
        ApplyModifiers(pn, profile.m_sDefaultModifiers);
    }
    if (profile.m_LastDifficulty != DIFFICULTY_INVALID)
        m_ChosenDifficulty[pn] = profile.m_LastDifficulty;
    if (profile.m_LastCourseDifficulty != DIFFICULTY_INVALID)
        m_ChosenCourseDifficulty[pn] = profile.m_LastCourseDifficulty;

    // Each shared setting is decided separately. If the first profile has a sort order but no last
    // song, the second can still supply the song.
    if (m_SortOrder == SORT_INVALID)
        m_SortOrder = profile.m_SortOrder;
    if (!m_pChosenSong)
        m_pChosenSong = profile.m_LastPlayedSong.ToSong();
    if (!m_pChosenCourse)
        m_pChosenCourse = profile.m_LastPlayedCourse.ToCourse();
}

void GameState::SaveCurrentSettingsToProfile(PlayerNumber pn) const
{
    Profile* pProfile = PROFILEMAN->GetProfile(pn);
    // A demonstration isn't played by the owner of the profile, so its settings must not replace
    // the saved ones.
    if (!pProfile || m_bDemonstration)
        return;

    pProfile->m_bUsingProfileDefaultModifiers = true;
    // AdoptProfileSettings applies this string again at the next game, and the flag above tells it
    // to.
    pProfile->m_sDefaultModifiers = m_PlayerOptions[pn].GetSavedPrefsString();
    // Relies on the order of the enumeration. Title (2) is saved, while the menu of sorts (11),
    // the course lists and the invalid value lie outside the range and leave the profile's last
    // order alone.
    const bool bListsSongs = m_SortOrder >= SORT_PREFERRED && m_SortOrder <= SORT_CHALLENGE_METER;
    if (bListsSongs)
        pProfile->m_SortOrder = m_SortOrder;
    // Choices that were never made are skipped here and below, so they don't erase what the
    // profile remembers.
    if (m_ChosenDifficulty[pn] != DIFFICULTY_INVALID)
        pProfile->m_LastDifficulty = m_ChosenDifficulty[pn];
    if (m_ChosenCourseDifficulty[pn] != DIFFICULTY_INVALID)
        pProfile->m_LastCourseDifficulty = m_ChosenCourseDifficulty[pn];
    if (m_pChosenSong)
        pProfile->m_LastPlayedSong.FromSong(m_pChosenSong);
    if (m_pChosenCourse)
        pProfile->m_LastPlayedCourse.FromCourse(m_pChosenCourse);
}

int GameState::GetNumSidesJoined() const
{
    return static_cast<int>(std::ranges::count(m_bSideJoined, true));
}

bool GameState::PlayersCanJoin() const
{
    // Once somebody has joined and a style is set, the number of players is fixed.
    return GetNumSidesJoined() == 0 || !m_pCurStyle;
}

bool GameState::EnoughCreditsToJoin() const
{
    const int iCoinMode = PREFSMAN->GetCoinMode();
    ASSERT(iCoinMode >= 0 && iCoinMode < NUM_COIN_MODES);
    // Coins count only in pay mode. At 2 coins per credit, 1 coin isn't enough and 2 are; home and
    // free play need none.
    return iCoinMode != COIN_PAY || m_iCoinCount >= PREFSMAN->m_iCoinsPerCredit;
}

bool GameState::IsHumanPlayer(PlayerNumber pn) const
{
    // Before a style is chosen, the joined sides decide. The check for the invalid player comes
    // first because it would index past the array.
    if (!m_pCurStyle)
        return pn != PLAYER_INVALID && m_bSideJoined[pn];
    // With a style set, the joined sides no longer matter: a style for two players has humans on
    // both sides, and any other has just the master player.
    return m_pCurStyle->m_StyleType == TWO_PLAYERS_TWO_CREDITS || pn == m_MasterPlayer;
}

bool GameState::IsPlayerEnabled(PlayerNumber pn) const
{
    // Battle and rave use both sides even with one human. If player 1 plays a rave alone, player 2
    // is enabled but not human, which is what makes it a CPU player.
    return IsBattleOrRave() || IsHumanPlayer(pn);
}

bool GameState::IsCpuPlayer(PlayerNumber pn) const
{
    return IsPlayerEnabled(pn) && !IsHumanPlayer(pn);
}

bool GameState::AnyPlayersAreCpu() const
{
    return !CpuPlayers().empty();
}

int GameState::GetNumHumanPlayers() const
{
    return HumanPlayers().size();
}

int GameState::GetNumPlayersEnabled() const
{
    return EnabledPlayers().size();
}

PlayerNumber GameState::GetFirstHumanPlayer() const
{
    // Starting before the first player lets the search consider player 1 as well.
    const PlayerNumber pn = GetNextHumanPlayer(-1);
    ASSERT(pn != PLAYER_INVALID);
    return pn;
}

CStdStr GameState::GetPlayerDisplayName(PlayerNumber pn) const
{
    ASSERT(IsPlayerEnabled(pn));
    if (!IsHumanPlayer(pn))
        return "CPU";
    const CStdStr sName = PROFILEMAN->GetPlayerName(pn);
    if (!sName.empty())
        return sName;
    return pn == PLAYER_1 ? "Player 1" : "Player 2";
}

bool GameState::IsCourseMode() const
{
    return m_PlayMode == PLAY_MODE_NONSTOP || m_PlayMode == PLAY_MODE_ONI || m_PlayMode == PLAY_MODE_ENDLESS;
}

bool GameState::IsBattleOrRave() const
{
    return m_PlayMode == PLAY_MODE_BATTLE || m_PlayMode == PLAY_MODE_RAVE;
}

bool GameState::IsPlayerUsingBothSides() const
{
    // Game::MenuInputToGameInput uses this to accept menu buttons from both controllers.
    return m_pCurStyle && m_pCurStyle->m_StyleType == ONE_PLAYER_TWO_CREDITS;
}

bool GameState::ShowMarvelous() const
{
    const int iWhen = PREFSMAN->m_iMarvelousTiming;
    // Any other value of the preference turns the Marvelous judgment off.
    return iWhen == MARVELOUS_ALWAYS || (iWhen == MARVELOUS_IN_COURSES && IsCourseMode());
}

bool GameState::IsTimeForAttractSounds() const
{
    const int iFrequency = PREFSMAN->m_iAttractSoundFrequency;
    // The test for zero must come before the remainder, which would divide by it. With a frequency
    // of 3, sounds play on loops 0, 3 and 6.
    return m_iAttractLoops < 0 || (iFrequency != 0 && m_iAttractLoops % iFrequency == 0);
}

bool GameState::DifficultiesLocked() const
{
    return m_PlayMode == PLAY_MODE_RAVE || (IsCourseMode() && PREFSMAN->m_bLockCourseDifficulties);
}

bool GameState::ChangePreferredDifficulty(PlayerNumber pn, Difficulty dc)
{
    m_ChosenDifficulty[pn] = dc;
    // When locked, the choice of one player becomes the choice of both.
    if (DifficultiesLocked())
        m_ChosenDifficulty.fill(dc);
    return true;
}

bool GameState::ChangePreferredCourseDifficulty(PlayerNumber pn, CourseDifficulty cd)
{
    m_ChosenCourseDifficulty[pn] = cd;
    // Depends on the preference alone, whereas DifficultiesLocked also looks at the play mode.
    if (PREFSMAN->m_bLockCourseDifficulties)
        m_ChosenCourseDifficulty.fill(cd);
    return true;
}

bool GameState::StepPreferredDifficulty(PlayerNumber pn, int iDirection)
{
    const std::set<Difficulty>& shown = g_DifficultiesToShow.Get();
    if (iDirection < 0)
    {
        // Works even if the current difficulty isn't shown. With 0, 1 and 3 shown and 2 current,
        // lower_bound finds 3 and the one before it is 1. At the easiest there is nothing before,
        // so the result is false and nothing changes.
        const auto notEasier = shown.lower_bound(m_ChosenDifficulty[pn]);
        return notEasier != shown.begin() && ChangePreferredDifficulty(pn, *std::prev(notEasier));
    }
    // The first shown difficulty that is strictly harder: from 2, with 0, 1 and 3 shown, this is
    // 3. Past the hardest the result is false.
    const auto harder = shown.upper_bound(m_ChosenDifficulty[pn]);
    return harder != shown.end() && ChangePreferredDifficulty(pn, *harder);
}

Difficulty GameState::GetEasiestNotesDifficulty() const
{
    // The invalid value is greater than the real ones, so the first chart found replaces it. It is
    // still the result when no human player has a chart.
    Difficulty easiest = DIFFICULTY_INVALID;
    for (PlayerNumber pn : HumanPlayers())
    {
        if (m_pCurSteps[pn])
            easiest = std::min(easiest, m_pCurSteps[pn]->GetDifficulty());
        else
            LOG->Warn("GetEasiestNotesDifficulty called but p%i hasn't chosen notes", pn + 1);
    }
    return easiest;
}

std::set<Difficulty> GameState::GetDifficultiesToShow() const
{
    return g_DifficultiesToShow.Get();
}

std::set<CourseDifficulty> GameState::GetCourseDifficultiesToShow() const
{
    return g_CourseDifficultiesToShow.Get();
}

bool GameState::IsDifficultyShown(Difficulty dc) const
{
    return g_DifficultiesToShow.Get().contains(dc);
}

bool GameState::IsCourseDifficultyShown(CourseDifficulty cd) const
{
    return g_CourseDifficultiesToShow.Get().contains(cd);
}

void GameState::UpdateSongPosition(float fSeconds, const TimingData& timing, const CoreTimer& timestamp)
{
    // A zero timestamp means that the caller gave none, and a new timer takes its place.
    // GetMusicSecondsAt measures from this moment, so it must be set together with the music time
    // below.
    m_BeatUpdateTime = timestamp.IsZero() ? CoreTimer() : timestamp;
    // Fills in the beat, the speed and whether the music is in a stop, all through its last three
    // arguments.
    timing.GetBeatAndBPSFromElapsedTime(fSeconds, m_fSongBeat, m_fBeatsPerSecond, m_bInStop);
    m_fMusicSeconds = fSeconds;
    Actor::SetSongBeatForEffects(m_fSongBeat);
}

void GameState::UpdateSongPosition(float fSeconds, const TimingData& timing)
{
    UpdateSongPosition(fSeconds, timing, CoreZeroTimer);
}

float GameState::GetMusicSecondsAt(const CoreTimer& when) const
{
    // Extends the last known position at the music rate. If the music was at 10 seconds and half a
    // second has passed at rate 1.5, the result is 10.75. A moment before the update gives an
    // earlier position.
    return m_fMusicSeconds + when.Minus(m_BeatUpdateTime) * m_SongOptions.m_fMusicRate;
}

void GameState::ResetMusicStatistics()
{
    m_fMusicSeconds = 0;
    m_fSongBeat = 0;
    m_fBeatsPerSecond = BEATS_PER_SECOND_WITHOUT_MUSIC;
    m_bInStop = false;
    m_bPastIntro = false;
    Actor::SetSongBeatForEffects(0);
}

void GameState::ResetStageStatistics()
{
    // Copied before the statistics are replaced on the next line, which would lose it.
    const PerPlayer<int> iOldCombo = g_CurStageStats.iCurCombo;
    g_CurStageStats = StageStats();
    if (PREFSMAN->m_bComboContinuesBetweenSongs)
    {
        for (PlayerNumber pn : ALL_PLAYERS)
        {
            // Within a game the combo goes on from the stage before. At the first stage it comes
            // from the player's profile, and without a profile the fresh value stays.
            if (m_iStageIndex > 0)
                g_CurStageStats.iCurCombo[pn] = iOldCombo[pn];
            else if (const Profile* pProfile = PROFILEMAN->GetProfile(pn))
                g_CurStageStats.iCurCombo[pn] = pProfile->m_iCurrentCombo;
        }
    }

    RemoveAllActiveAttacks();
    RemoveAllInventory();
    m_iLastAttackLevelSum.fill(0);
    m_fAttackFadeSeconds.fill(0);

    m_fOpponentLife = 1;
    m_fTugPosition = 0.5f;
    m_HealthState.fill(ALIVE);
    m_fSuperMeter.fill(0);
    m_LastDifficultyAwards.fill({});
    m_LastComboAwards.fill({});
}

bool GameState::AllAreInDangerOrWorse() const
{
    // Relies on the health states being ordered so that those from DANGER up are the worse ones.
    // With no player enabled the answer is true, as it is for AllAreDead.
    return std::ranges::all_of(EnabledPlayers(), [this](PlayerNumber pn) { return m_HealthState[pn] >= DANGER; });
}

bool GameState::AllAreDead() const
{
    return std::ranges::all_of(EnabledPlayers(), [this](PlayerNumber pn) { return m_HealthState[pn] == DEAD; });
}

bool GameState::OneIsHot() const
{
    // One player is enough here, and with nobody enabled the answer is false.
    return std::ranges::any_of(EnabledPlayers(), [this](PlayerNumber pn) { return m_HealthState[pn] == HOT; });
}

bool GameState::AllHaveComboOf30OrMoreMisses() const
{
    // Every enabled player has to reach the limit, so one at 29 misses in a row keeps the result
    // false for both.
    return std::ranges::all_of(EnabledPlayers(), [](PlayerNumber pn)
                               { return g_CurStageStats.iCurMissCombo[pn] >= MISSES_IN_A_ROW_TO_FAIL; });
}
