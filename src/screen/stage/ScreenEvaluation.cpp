/*
 * Presents the results of a stage, a course or a whole game, and decides where the game goes next.
 * The constructor does the work in order: it picks the statistics, awards grades, commits scores,
 * settles whether an extra stage is offered, then builds the layout and announces the result.
 * Update plays the timed sounds and moves the bonus into the score. Start and the menu timer both
 * lead through EndScreen to GoToNextScreen, which reads the flags set at the beginning.
 */
#include "screen/stage/ScreenEvaluation.h"

#include "app/Screenshot.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "profile/CryptManager.h"
#include "profile/ProfileManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/stage/TestStage.h"
#include "theme/AnnouncerManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <climits>

REGISTER_SCREEN(ScreenEvaluation);

namespace
{
constexpr ScreenMessage MSG_PlayCheer = 106;
// Better grades have lower values, so this one and all below it earn a cheer.
constexpr Grade WORST_GRADE_TO_CHEER = GRADE_TIER03;
constexpr float SECONDS_BEFORE_COUNT_UP = 1.5f;
// Takes the place of a sound's time once it has been started.
constexpr float ALREADY_PLAYED = -1;

EvaluationType ReadType(const CStdStr& sScreen)
{
    const CStdStr sType = THEME->GetMetric(sScreen, "Type");
    if (sType == "stage")
        return EvaluationType::stage;
    if (sType == "summary")
        return EvaluationType::summary;
    if (sType == "course")
        return EvaluationType::course;
    CoreException::Throw("Unknown evaluation type \"%s\"", sType.c_str());
}

bool IsEitherExtraStage()
{
    return GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2();
}

void AddToScore(int& iScore, int iPoints)
{
    // Added in 64 bits and held at the limit: 2147483600 plus 100 gives 2147483647 and does not
    // wrap to a negative score.
    iScore = static_cast<int>(std::min<int64_t>(int64_t{iScore} + iPoints, INT_MAX));
}
} // namespace

ScreenEvaluation::ScreenEvaluation(const CStdStr& sName)
    : ScreenWithMenuElements(WithTestStage(sName)), m_Type(ReadType(sName))
{
    LOG->Trace("ScreenEvaluation::ScreenEvaluation");
    LOG->Trace("ScreenEvaluation::ScreenEvaluation()");
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_MENU);
    // Taken from the last stage, even when a summary is shown.
    m_bFailed = g_CurStageStats.AllFailed();
    m_Stats = m_Type == EvaluationType::summary ? GAMESTATE->GetFinalEvalStats() : g_CurStageStats;
    LOG->Trace("total error: %i, %i", m_Stats.iTotalError[PLAYER_1], m_Stats.iTotalError[PLAYER_2]);

    AwardGrades();
    CommitScores();
    // Settled before Announce, which makes the offer, and kept for IsLastStage, so that the offer
    // and the way out agree.
    m_bTryExtraStage = m_Type == EvaluationType::stage && GAMESTATE->HasEarnedExtraStage();

    LoadSounds();
    BuildLayout();
    Announce();
    // After Announce, which may still add the offer's graphic.
    SortByDrawOrder();

    SOUND->PlayMusic(THEME->GetPathS("ScreenEvaluation music"));
    // Started after all the loading, so that slow loading does not use up the delays of the sounds
    // and the bonus.
    m_timerSoundSequences.SetNow();
    LOG->Trace("exiting ScreenEvaluation::ScreenEvalaution");
}

void ScreenEvaluation::LoadSounds()
{
    m_SoundSequences.resize(THEME->GetCountOfMetrics(m_sName, "NumSequenceSounds", "SoundSeqName"));
    int iNumber = 0;
    for (EvalSoundSequence& entry : m_SoundSequences)
    {
        // The theme numbers its sounds from 1.
        ++iNumber;
        entry.fSeconds = THEME->GetMetricF(m_sName, FormatString("SoundSeqTime%d", iNumber));
        entry.sound.Load(THEME->GetPathS(THEME->GetMetric(m_sName, FormatString("SoundSeqName%d", iNumber))));
    }

    m_sndPassFail.Load(THEME->GetPathS(m_sName, m_bFailed ? "failed" : "passed"));
    m_sndPassFail.Play();
    m_soundStart.Load(THEME->GetPathS("ScreenEvaluation start"));
}

void ScreenEvaluation::Announce()
{
    // The lowest value is the best grade of either player.
    const Grade bestGrade = std::ranges::min(m_EarnedGrade);
    if (m_bTryExtraStage)
        OfferExtraStage();
    else
        SOUND->PlayOnceFromAnnouncer(GetComment(bestGrade));

    // A negative delay from the theme counts as none. The cheer itself is played in
    // HandleScreenMessage.
    if (bestGrade <= WORST_GRADE_TO_CHEER)
        PostScreenMessage(MSG_PlayCheer, std::max(THEME->GetMetricF(m_sName, "CheerDelaySeconds"), 0.0f));
}

void ScreenEvaluation::OfferExtraStage()
{
    // During the first extra stage the offer can only be for the second.
    const char* szElement = GAMESTATE->IsExtraStage() ? "ScreenEvaluation try extra2" : "ScreenEvaluation try extra1";
    m_Layout.ShowGraphic(THEME->GetPathG(szElement), "TryExtraStage");
    SOUND->PlayOnce(THEME->GetPathS(szElement));
}

// The first match wins: a new record, if the announcer has sounds for one, then the final grade of
// a summary or course, then the stage's grade. Only a Battle stage is announced by its result, as
// the master player sees it, and there a draw counts as "lose".
CStdStr ScreenEvaluation::GetComment(Grade bestGrade) const
{
    const auto HasRecord = [this](PlayerNumber pn)
    { return m_Honours[pn].iPersonalPlace != NO_PLACE || m_Honours[pn].iMachinePlace != NO_PLACE; };
    if (std::ranges::any_of(EnabledPlayers(), HasRecord) && ANNOUNCER->HasSoundsFor("evaluation new record"))
        return "evaluation new record";

    if (m_Type != EvaluationType::stage)
        return "evaluation final " + GradeToOldString(bestGrade);
    if (GAMESTATE->m_PlayMode != PLAY_MODE_BATTLE)
        return "evaluation " + GradeToOldString(bestGrade);
    return GAMESTATE->GetStageResult(GAMESTATE->m_MasterPlayer) == RESULT_WIN ? "evaluation win" : "evaluation lose";
}

void ScreenEvaluation::Update(float fDeltaTime)
{
    ScreenWithMenuElements::Update(fDeltaTime);
    m_ConditionalBGA.Update(fDeltaTime);
    PlayTimedSounds();

    // Courses do not count up a bonus.
    if (GAMESTATE->IsCourseMode() || m_timerSoundSequences.SecondsSince() < SECONDS_BEFORE_COUNT_UP)
        return;
    for (PlayerNumber pn : EnabledPlayers())
        CountUpBonus(pn);
}

void ScreenEvaluation::PlayTimedSounds()
{
    const float fSeconds = m_timerSoundSequences.SecondsSince();
    if (!m_bPassFailTriggered &&
        fSeconds > THEME->GetMetricF(m_sName, m_bFailed ? "FailedSoundTime" : "PassedSoundTime"))
    {
        m_bPassFailTriggered = true;
        if (!m_sndPassFail.IsPlaying())
            m_sndPassFail.Play();
    }

    for (EvalSoundSequence& entry : m_SoundSequences)
    {
        // The mark needs its own test: as a time, -1 is always past and the sound would start
        // again in each update. After a long frame, all the sounds that have come due start
        // together.
        if (entry.fSeconds == ALREADY_PLAYED || entry.fSeconds >= fSeconds)
            continue;
        entry.fSeconds = ALREADY_PLAYED;
        entry.sound.Play();
    }
}

// Moves about a tenth of what is left in each update, so the count slows down towards the end. A
// bonus of 95 gives 9, leaving 86, then 8, leaving 78; below 10 the rest goes in one step. What
// leaves the bonus enters the score, so their sum stays the same up to the score's limit.
void ScreenEvaluation::CountUpBonus(PlayerNumber pn)
{
    int& iBonus = g_CurStageStats.iBonus[pn];
    if (iBonus == 0)
        return;

    const int iStep = iBonus >= 10 ? iBonus / 10 : iBonus;
    iBonus -= iStep;
    AddToScore(g_CurStageStats.iScore[pn], iStep);
    // The summary counts on from the game's score, not from the last stage's.
    AddToScore(m_Stats.iScore[pn], iStep);
    SetScoreNumber(pn, m_Stats.iScore[pn]);
}

void ScreenEvaluation::DrawPrimitives()
{
    // Drawn first, to lie behind the screen's elements.
    m_ConditionalBGA.DrawPrimitives();
    ScreenWithMenuElements::DrawPrimitives();
}

void ScreenEvaluation::Input(const ScreenInput& input)
{
    // Also keeps a second press of Start from ending the screen twice.
    if (IsTransitioning())
        return;

    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    const bool bAskedForScreenshot =
        pStyle && input.GameI.IsValid() && CodeDetector::EnteredCode(input.GameI.controller, CODE_SAVE_SCREENSHOT);
    // A refused request is not swallowed: the press goes on as ordinary input.
    if (bAskedForScreenshot && TakeScreenshot(pStyle->ControllerToPlayerNumber(input.GameI.controller)))
        return;
    ScreenWithMenuElements::Input(input);
}

// False when the player may not. An attempt that fails is still the player's only one.
bool ScreenEvaluation::TakeScreenshot(PlayerNumber pn)
{
    if (m_bSavedScreenshot[pn] || !PROFILEMAN->IsUsingProfile(pn))
        return false;
    m_bSavedScreenshot[pn] = true;

    Profile& profile = *PROFILEMAN->GetProfile(pn);
    const CStdStr sFolder = PROFILEMAN->GetProfileDir(PlayerToProfileSlot(pn)) + SCREENSHOTS_SUBDIR;
    const CStdStr sFileName = SaveScreenshot(sFolder, true, true, static_cast<int>(profile.m_vScreenshots.size()));
    // Only a saved picture is entered in the profile. The file name comes without its folder,
    // which the checksum needs in front.
    if (!sFileName.empty())
        profile.AddScreenshot({sFileName, CryptManager::GetMD5(sFolder + sFileName), m_HighScore[pn]});
    return true;
}

// Either player's Start ends the screen for both.
void ScreenEvaluation::MenuStart(PlayerNumber)
{
    m_soundStart.Play();
    EndScreen();
}

bool ScreenEvaluation::IsLastStage() const
{
    // An extra stage on offer means that the game goes on, even after the final stage.
    return m_Type == EvaluationType::stage && !m_bTryExtraStage && (GAMESTATE->IsFinalStage() || IsEitherExtraStage());
}

void ScreenEvaluation::EndScreen()
{
    TweenOffScreen();
    for (GradeDisplay& grade : m_Grades)
        grade.SettleImmediately();
    if (IsLastStage())
        TweenOffScreen();
    // The next screen is chosen only when this message comes back to HandleScreenMessage.
    StartTransitioning(MSG_GoToNextScreen);
}

void ScreenEvaluation::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_MenuTimer: return EndScreen();
    case MSG_GoToNextScreen: return GoToNextScreen();
    case MSG_PlayCheer: return SOUND->PlayOnceFromAnnouncer("evaluation cheer");
    }
}

// Where the game ends, the stage is left pending: the screens that follow still ask which stage it was.
void ScreenEvaluation::GoToNextScreen()
{
    const auto GoTo = [this](const char* szMetric) { SCREENMAN->SetNewScreenNamedBy(m_sName, szMetric); };
    // The order matters: event mode goes on even after a failure. A failed extra stage skips the
    // "FailedScreen" and takes the normal end, since the game had been passed before it.
    if (PREFSMAN->m_bEventMode)
        return GoTo("NextScreen");
    if (m_bFailed && !IsEitherExtraStage())
        return GoTo("FailedScreen");
    if (m_Type != EvaluationType::stage || IsLastStage())
        return GoTo("EndScreen");

    GAMESTATE->FinishStage();
    GoTo("NextScreen");
}
