/*
 * Runs one player's side of the stage: its queue of charts, its meters, score keepers, displays
 * and labels. The constructor lines up one chart and one list of attacks for each song, and the
 * score keepers and the Add methods supply the parts. BeginSong then loads a song through
 * SetupSong and brings the parts up to date with it. JudgeSong and AddRadarValues write the
 * results to g_CurStageStats. Much of the state is shared through GAMESTATE under the player's
 * number, and parts that a mode does not use stay null.
 */
#include "screen/stage/GameplaySide.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "display/CoreDisplay.h"
#include "gameplay/CombinedLifeMeter.h"
#include "gameplay/LifeMeterBar.h"
#include "gameplay/LifeMeterBattery.h"
#include "gameplay/ScoreDisplayNormal.h"
#include "gameplay/ScoreDisplayOni.h"
#include "gameplay/ScoreDisplayPercentage.h"
#include "gameplay/ScoreDisplayRave.h"
#include "notes/NoteDataUtil.h"
#include "profile/ProfileManager.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/PlayerAI.h"
#include "rules/ScoreKeeperMAX2.h"
#include "rules/ScoreKeeperRave.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/stage/StageLayout.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// Before any note, so that a course's modifiers change the whole chart.
constexpr float NOTHING_DRAWN_BEAT = -100;

bool IsRave()
{
    return GAMESTATE->m_PlayMode == PLAY_MODE_RAVE;
}

bool UsesBattery()
{
    return GAMESTATE->m_SongOptions.m_LifeType == LIFE_BATTERY;
}

// The play mode is asked first, so oni and endless courses keep their own display even with
// percentage scoring on.
std::unique_ptr<ScoreDisplay> MakeScoreDisplay()
{
    if (GAMESTATE->m_PlayMode == PLAY_MODE_ONI || GAMESTATE->m_PlayMode == PLAY_MODE_ENDLESS)
        return std::make_unique<ScoreDisplayOni>();
    if (PREFSMAN->m_bPercentageScoring)
        return std::make_unique<ScoreDisplayPercentage>();
    return std::make_unique<ScoreDisplayNormal>();
}
} // namespace

// Only a full reverse counts. A scroll of 0.5 is treated as not reversed.
bool IsReversed(PlayerNumber pn)
{
    return GAMESTATE->m_PlayerOptions[pn].m_fScrolls[SCROLL_REVERSE] == 1;
}

GameplaySide::GameplaySide(PlayerNumber pn, const std::vector<Song*>& vSongQueue, StageLayout& layout)
    : m_PlayerNumber(pn), m_vSongQueue(vSongQueue), m_Layout(layout)
{
    // A single song is treated as a queue of one chart with an empty list of attacks, so that
    // SetupSong can index both queues in the same way as in a course.
    if (!GAMESTATE->IsCourseMode())
    {
        ASSERT(GAMESTATE->m_pCurSteps[pn]);
        m_vpStepsQueue = {GAMESTATE->m_pCurSteps[pn]};
        m_vAttackQueue.emplace_back();
        return;
    }

    const Trail* pTrail = GAMESTATE->m_pCurTrail[pn];
    ASSERT(pTrail);
    for (const TrailEntry& entry : pTrail->m_vEntries)
    {
        m_vpStepsQueue.push_back(entry.pSteps);
        // Every entry adds a list, even if it has no attacks, because charts, attacks and songs
        // are matched by index.
        entry.GetAttacks(m_vAttackQueue.emplace_back());
    }
    ASSERT(!m_vpStepsQueue.empty());
    ASSERT(m_vpStepsQueue.size() == m_vSongQueue.size());
}

// Defined here because a std::unique_ptr needs the complete type of what it deletes.
GameplaySide::~GameplaySide() = default;

// Players count from 0 and theme names from 1, so "LifeP" becomes "LifeP1" for player 0.
CStdStr GameplaySide::Numbered(const char* szName) const
{
    return FormatString("%s%d", szName, m_PlayerNumber + 1);
}

// Call this before the first BeginSong, which hands the keepers to the player and tells them of
// the song. The secondary keeper exists only in rave.
void GameplaySide::CreateScoreKeepers()
{
    m_pPrimaryScoreKeeper =
        std::make_unique<ScoreKeeperMAX2>(m_vSongQueue, m_vpStepsQueue, m_vAttackQueue, m_PlayerNumber);
    if (IsRave())
        m_pSecondaryScoreKeeper = std::make_unique<ScoreKeeperRave>(m_PlayerNumber);
}

// With the solo setting on, one player on one credit stands in the middle of the screen. In battle
// or rave, the "techno" game takes its positions from the "versus8" style, whatever style is
// current. Everything else uses the current style's centre for this side.
float GameplaySide::GetCenterX() const
{
    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    if (!GAMESTATE->IsBattleOrRave())
    {
        if (PREFSMAN->m_bSoloSingle && pStyle->m_StyleType == ONE_PLAYER_ONE_CREDIT)
            return CoreDisplay::VIRTUAL_WIDTH / 2;
    }
    else if (const Game* pGame = GAMESTATE->GetCurrentGame(); pGame == GameManager::StringToGameType("techno"))
    {
        pStyle = GameManager::GameAndStringToStyle(pGame, "versus8");
    }
    return pStyle->m_iCenterX[m_PlayerNumber];
}

void GameplaySide::AddPlayer()
{
    m_Player.SetName(Numbered("Player"));
    m_Player.SetX(GetCenterX());
    m_Layout.Add(m_Player);

    // Only the horizontal position is set here. ResetOniGameOver sets the height and hides the
    // sprite at the start of each song.
    m_sprOniGameOver.SetName(Numbered("OniGameOver"));
    m_sprOniGameOver.Load(m_Layout.GetGraphic("oni gameover"));
    m_sprOniGameOver.SetX(GetCenterX());
    m_Layout.Add(m_sprOniGameOver);
}

std::unique_ptr<LifeMeter> GameplaySide::MakeLifeMeter(PlayerNumber pn)
{
    std::unique_ptr<LifeMeter> pMeter;
    if (UsesBattery())
        pMeter = std::make_unique<LifeMeterBattery>();
    else
        pMeter = std::make_unique<LifeMeterBar>();
    pMeter->Load(pn);
    return pMeter;
}

void GameplaySide::AddLifeMeter()
{
    m_pLifeMeter = MakeLifeMeter(m_PlayerNumber);
    m_Layout.AddTweened(*m_pLifeMeter, Numbered("LifeP"));
}

// In rave the secondary display is always made, and the primary one only if the theme asks for it.
// Other modes have just the primary. SetupSong passes both pointers on, so a missing one goes as
// null.
void GameplaySide::AddScoreDisplays()
{
    if (!IsRave() || THEME->GetMetricB(m_Layout.GetGroup(), "ShowScoreInRave"))
    {
        m_pPrimaryScoreDisplay = MakeScoreDisplay();
        m_pPrimaryScoreDisplay->Init(m_PlayerNumber);
        m_Layout.AddTweened(*m_pPrimaryScoreDisplay, Numbered("ScoreP"));
    }
    if (IsRave())
    {
        m_pSecondaryScoreDisplay = std::make_unique<ScoreDisplayRave>();
        m_pSecondaryScoreDisplay->Init(m_PlayerNumber);
        m_Layout.AddTweened(*m_pSecondaryScoreDisplay, Numbered("SecondaryScoreP"));
    }
}

void GameplaySide::AddLabels()
{
    // The font is loaded in every mode because BeginSong sets this text without asking, but the
    // label joins the layout only in a course.
    m_Layout.LoadFontWithoutShadow(m_textCourseSongNumber, "song num");
    m_textCourseSongNumber.SetDiffuse({0, 0.5f, 1, 1});
    if (GAMESTATE->IsCourseMode())
        m_Layout.AddTweened(m_textCourseSongNumber, Numbered("SongNumberP"));

    if (IsRave())
    {
        m_Layout.LoadFont(m_textPlayerName, "player");
        m_textPlayerName.SetText(GAMESTATE->GetPlayerDisplayName(m_PlayerNumber));
        m_Layout.AddTweened(m_textPlayerName, Numbered("PlayerNameP"));
    }

    m_Layout.LoadFont(m_textStepsDescription, "StepsDescription");
    m_Layout.AddTweened(m_textStepsDescription, Numbered("StepsDescriptionP"));
}

void GameplaySide::AddOptions()
{
    m_Layout.LoadFontWithoutShadow(m_textPlayerOptions, "player options");
    m_Layout.AddTweened(m_textPlayerOptions, Numbered("PlayerOptionsP"));

    m_Layout.LoadFont(m_ActiveAttackList, "ActiveAttackList");
    m_ActiveAttackList.Init(m_PlayerNumber);
    m_Layout.AddTweened(m_ActiveAttackList, Numbered("ActiveAttackListP"));
}

void GameplaySide::AddDifficulty()
{
    // The counts are part of the file's name. Two players and five difficulties would ask for
    // "difficulty icons 2x5", so changing either count calls for another file.
    m_DifficultyIcon.Load(m_Layout.GetGraphic(FormatString("difficulty icons %dx%d", NUM_PLAYERS, NUM_DIFFICULTIES)));
    m_Layout.AddTweened(m_DifficultyIcon, Numbered("DifficultyP"));

    m_DifficultyMeter.SetName(m_Layout.GetGroup() + Numbered(" DifficultyMeterP"));
    m_DifficultyMeter.Load();
    m_Layout.AddTweened(m_DifficultyMeter, Numbered("DifficultyMeterP"));
}

// The order matters. The current steps are set before their notes are read, the last song's
// attacks are cleared before new ones are launched, and the options are rebuilt from those attacks
// before the player transforms its notes.
void GameplaySide::SetupSong(int iIndex)
{
    const PlayerNumber pn = m_PlayerNumber;
    GAMESTATE->m_fLastDrawnBeat[pn] = NOTHING_DRAWN_BEAT;
    GAMESTATE->m_pCurSteps[pn] = m_vpStepsQueue[iIndex];

    NoteData chart, notes;
    GAMESTATE->m_pCurSteps[pn]->GetNoteData(chart);
    // The chart has the columns of the steps. What the player loads are the notes laid out for
    // this side of the current style.
    GAMESTATE->GetCurrentStyle()->GetTransformedNoteDataForStyle(pn, chart, notes);
    // The player gets plain pointers, so this side has to keep its meters, displays and keepers
    // alive while the player uses them.
    m_Player.Load(pn, notes,
                  {m_pLifeMeter.get(), m_pCombinedLifeMeter, m_pPrimaryScoreDisplay.get(),
                   m_pSecondaryScoreDisplay.get(), m_pPrimaryScoreKeeper.get(), m_pSecondaryScoreKeeper.get()});

    GAMESTATE->m_ActiveAttacks[pn].clear();
    // Each attack is copied, since its start may be changed below while the queue keeps the
    // original.
    for (Attack attack : m_vAttackQueue[iIndex])
    {
        if (attack.fStartSecond == 0)
            attack.fStartSecond = Attack::START_NOW;
        GAMESTATE->LaunchAttack(pn, attack);
        // An attack's modifiers can also name song options. Those are not kept per player, so they
        // affect both sides.
        GAMESTATE->m_SongOptions.FromString(attack.sModifiers);
    }

    // No time passes, but the attacks just launched are taken up before the options are rebuilt
    // from them.
    GAMESTATE->Update(0);
    GAMESTATE->RebuildPlayerOptionsFromActiveAttacks(pn);
    // Copied outright, so that the song opens with its options in full. JudgeSong later reads the
    // passmark from this copy.
    GAMESTATE->m_ShownPlayerOptions[pn] = GAMESTATE->m_PlayerOptions[pn];
    // Now, because the scorer and the radar count the notes as they will be played.
    m_Player.ApplyPendingTransforms();
}

// SetupSong comes first because the labels, the difficulty, the score keepers and the choice of
// controller all read what it has set. A demonstration is not counted in the profile.
void GameplaySide::BeginSong(int iIndex, bool bDemonstration)
{
    const PlayerNumber pn = m_PlayerNumber;
    SetupSong(iIndex);
    Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    g_CurStageStats.vpSteps[pn].push_back(pSteps);
    if (!bDemonstration)
        PROFILEMAN->IncrementStepsPlayCount(GAMESTATE->m_pCurSong, pSteps, pn);

    m_textCourseSongNumber.SetText(FormatString("%d", g_CurStageStats.iSongsPlayed[pn]));
    m_textStepsDescription.SetText(pSteps->GetDescription());
    m_textPlayerOptions.SetText(GAMESTATE->m_PlayerOptions[pn].GetThemedString());
    RefreshAttackList();
    ShowDifficulty();
    // The sign is first put away, then dropped in again for a battery player who has already
    // failed, so it returns with each further song of the course.
    ResetOniGameOver();
    if (UsesBattery() && g_CurStageStats.bFailed[pn])
        ShowOniGameOver();
    ApplyProgressiveLifebar(bDemonstration);

    for (ScoreKeeper* pKeeper : {m_pPrimaryScoreKeeper.get(), m_pSecondaryScoreKeeper.get()})
    {
        if (pKeeper)
            pKeeper->OnNextSong(GAMESTATE->GetCourseSongIndex(), pSteps, &m_Player.GetNoteData());
    }
    ChooseController(bDemonstration);
}

// For a reversed player the names end in "Reverse", as in "DifficultyP1Reverse", so the theme can
// place both elsewhere. That depends on the player's options, so SetupSong has to have run.
void GameplaySide::ShowDifficulty()
{
    const Steps* pSteps = GAMESTATE->m_pCurSteps[m_PlayerNumber];
    m_DifficultyIcon.SetFromSteps(m_PlayerNumber, pSteps);
    m_DifficultyMeter.SetFromSteps(pSteps);

    const char* szSuffix = IsReversed(m_PlayerNumber) ? "Reverse" : "";
    m_Layout.Place(m_DifficultyIcon, Numbered("DifficultyP") + szSuffix);
    m_Layout.Place(m_DifficultyMeter, Numbered("DifficultyMeterP") + szSuffix);
}

// Regular play outside event mode counts stages, and nonstop counts the songs of the course. Other
// modes leave the meter alone. In these two modes the side has to have a life meter of its own.
void GameplaySide::ApplyProgressiveLifebar(bool bDemonstration) const
{
    if (GAMESTATE->m_PlayMode == PLAY_MODE_REGULAR && !PREFSMAN->m_bEventMode && !bDemonstration)
    {
        m_pLifeMeter->UpdateCourseProgress(GAMESTATE->m_iStageIndex, PREFSMAN->m_iNumArcadeStages,
                                           PREFSMAN->m_iProgressiveStageLifebar);
    }
    else if (GAMESTATE->m_PlayMode == PLAY_MODE_NONSTOP)
    {
        m_pLifeMeter->UpdateCourseProgress(GAMESTATE->GetCourseSongIndex(), GAMESTATE->m_pCurCourse->m_entries.size(),
                                           PREFSMAN->m_iProgressiveNonstopLifebar);
    }
}

// A human side is played by the player, or by autoplay if that is set. Otherwise the computer
// plays, with a skill that grows with the chart's meter: 1 gives 0, 7 gives half of MAX_SKILL, and
// 13 or more gives all of it. A demonstration always uses the full skill.
void GameplaySide::ChooseController(bool bDemonstration) const
{
    constexpr int METERS_TO_TOP_SKILL = 12;
    const PlayerNumber pn = m_PlayerNumber;
    if (!bDemonstration && !GAMESTATE->IsCpuPlayer(pn))
    {
        GAMESTATE->m_PlayerControl[pn] = PREFSMAN->m_bAutoPlay ? PC_AUTOPLAY : PC_HUMAN;
        return;
    }

    const int iMeter = std::clamp(GAMESTATE->m_pCurSteps[pn]->GetMeter(), 1, 1 + METERS_TO_TOP_SKILL);
    GAMESTATE->m_PlayerControl[pn] = PC_CPU;
    // The product comes before the division, because (iMeter - 1) / 12 in whole numbers would be 0
    // for every meter below 13.
    GAMESTATE->m_iComputerSkill[pn] =
        bDemonstration ? PlayerAI::MAX_SKILL : PlayerAI::MAX_SKILL * (iMeter - 1) / METERS_TO_TOP_SKILL;
}

// The values are added to the running totals, so a song must be counted only once. The possible
// values come from the notes as transformed for play, the actual ones from how they were played.
void GameplaySide::AddRadarValues(float fSongSeconds) const
{
    RadarValues values;
    NoteDataUtil::GetRadarValues(m_Player.GetNoteData(), fSongSeconds, values);
    g_CurStageStats.radarPossible[m_PlayerNumber] += values;
    m_Player.GetActualRadarValues(fSongSeconds, values);
    g_CurStageStats.radarActual[m_PlayerNumber] += values;
}

// The IDs stand for the charts where the pointers may not last. FindCharts turns them back into
// pointers.
std::vector<StepsID> GameplaySide::GetChartIDs() const
{
    return std::vector<StepsID>(m_vpStepsQueue.begin(), m_vpStepsQueue.end());
}

// The IDs have to be in the order of the queue and no more than it holds, as GetChartIDs gives
// them. Each is looked up in the song at the same index, so the song queue has to be valid first.
void GameplaySide::FindCharts(const std::vector<StepsID>& ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
        m_vpStepsQueue[i] = ids[i].ToSteps(m_vSongQueue[i], false);
}

// The order of the tests decides when the two meters disagree: one failing meter is enough for
// DEAD, and HOT wins over DANGER.
HealthState GameplaySide::GetHealthState() const
{
    const PlayerNumber pn = m_PlayerNumber;
    if (AnyMeterIsFailing())
        return DEAD;
    if ((m_pLifeMeter && m_pLifeMeter->IsHot()) || (m_pCombinedLifeMeter && m_pCombinedLifeMeter->IsHot(pn)))
        return HOT;
    if ((m_pLifeMeter && m_pLifeMeter->IsInDanger()) || (m_pCombinedLifeMeter && m_pCombinedLifeMeter->IsInDanger(pn)))
        return DANGER;
    return ALIVE;
}

// A missing meter counts as failing here, so with a single meter that one decides, and with none
// the answer is true. AnyMeterIsFailing answers false in that case.
bool GameplaySide::AllMetersAreFailing() const
{
    return (!m_pLifeMeter || m_pLifeMeter->IsFailing()) &&
           (!m_pCombinedLifeMeter || m_pCombinedLifeMeter->IsFailing(m_PlayerNumber));
}

bool GameplaySide::AnyMeterIsFailing() const
{
    return (m_pLifeMeter && m_pLifeMeter->IsFailing()) ||
           (m_pCombinedLifeMeter && m_pCombinedLifeMeter->IsFailing(m_PlayerNumber));
}

void GameplaySide::JudgeSong() const
{
    const PlayerNumber pn = m_PlayerNumber;
    // This is only ever set here, not cleared, so a side that failed an earlier song gets no more
    // songs counted as passed.
    bool& bFailed = g_CurStageStats.bFailed[pn];

    const float fPassmark = GAMESTATE->m_ShownPlayerOptions[pn].m_fPassmark;
    // A passmark of 0 asks for nothing, and life equal to the passmark is enough: with 0.5, a life
    // of 0.5 passes and 0.49 fails. This test applies even when failing is turned off.
    if (m_pLifeMeter && fPassmark > 0 && m_pLifeMeter->GetLife() < fPassmark)
    {
        LOG->Trace("Player %i failed: life %f is under %f", pn + 1, m_pLifeMeter->GetLife(), fPassmark);
        bFailed = true;
    }
    if (GAMESTATE->m_SongOptions.m_FailType != FAIL_OFF && AnyMeterIsFailing())
        bFailed = true;

    if (!bFailed)
        ++g_CurStageStats.iSongsPassed[pn];
}

// Takes the side out of play for the rest of the song by removing its notes. The failure itself is
// not recorded here.
void GameplaySide::KnockOut()
{
    SOUND->PlayOnce(THEME->GetPathS(m_Layout.GetGroup(), "oni die"));
    ShowOniGameOver();
    m_Player.ClearNotes();
    m_Player.FadeToFail();
}

void GameplaySide::ResetOniGameOver()
{
    m_sprOniGameOver.StopTweening();
    // Half its height above the top edge puts a centred sprite just out of sight: one 100 high
    // sits at -50.
    m_sprOniGameOver.SetY(-m_sprOniGameOver.GetZoomedHeight() / 2);
    m_sprOniGameOver.SetDiffuse({1, 1, 1, 0});
}

// Relies on ResetOniGameOver for the starting position. The colour is set before the tween begins
// and so shows at once, while the height set after it is animated.
void GameplaySide::ShowOniGameOver()
{
    m_sprOniGameOver.SetDiffuse({1, 1, 1, 1});
    m_sprOniGameOver.BeginTweening(0.5f, TWEEN_BOUNCE_END);
    m_sprOniGameOver.SetY(CoreDisplay::VIRTUAL_HEIGHT / 2);
    m_sprOniGameOver.SetEffectBob(4, {0, 6, 0});
}
