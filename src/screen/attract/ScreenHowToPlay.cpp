/*
 * Plays a lesson from a theme chart on a clock that Update advances itself. The constructor loads
 * the chart first, since the player and the dancer take their notes from it, and then builds the
 * parts that the theme asks for. In each frame the song position is set from m_fFakeSeconds, after
 * which CountSteps and Step walk the rows newly reached, one to score them and the other to move
 * the dancer. A game without a how-to-play style gets none of this and goes straight to the next
 * screen.
 */
#include "screen/attract/ScreenHowToPlay.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "gameplay/LifeMeterBar.h"
#include "gameplay/PlayerWithNoteField.h"
#include "gameplay/SongRows.h"
#include "gameplay/StepDancer.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "song/Character.h"
#include "song/QNLoader.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenHowToPlay);

namespace
{
constexpr const char* GROUP = "ScreenHowToPlay";
constexpr float PAD_ANGLE = 35;
constexpr float DANCER_ANGLE = 40;

// The dancer starts a step early, so that the foot lands on the note.
constexpr float STEP_LEAD_BEATS = 0.6f;
constexpr float STEP_RATE = 1.8f;
constexpr float BEATS_SIDEWAYS = 0.5f;
} // namespace

// The model is a plain member and not a child, so the frame's own update doesn't reach it.
// ScreenHowToPlay::Update advances it by hand, and can therefore hold the dancer still during a
// stop.
void ScreenHowToPlay::LitModel::DrawPrimitives()
{
    StepDancer::Draw(model);
}

ScreenHowToPlay::ScreenHowToPlay(const CStdStr& sName) : ScreenAttract(sName)
{
    GAMESTATE->m_pCurStyle = GameManager::GetHowToPlayStyleForGame(GAMESTATE->GetCurrentGame());
    if (!GAMESTATE->m_pCurStyle)
    {
        // Calls the base's handler directly and so skips the Reset in this class's own, as the
        // base constructor has just done one.
        ScreenAttract::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }

    // Needed before LoadLifeMeter, which presets the bar from it.
    m_iNumPerfects = THEME->GetMetricI(GROUP, "NumPerfects");
    LoadChart();
    if (THEME->GetMetricB(GROUP, "UseLifeMeterBar"))
        LoadLifeMeter();
    if (THEME->GetMetricB(GROUP, "UseNotefield"))
        AddPlayer();
    // The bar is created before the player, which takes a pointer to it, but becomes a child after
    // the player, to come later in the list.
    if (m_pLifeMeter)
        AddChild(m_pLifeMeter.get());
    if (THEME->GetMetricB(GROUP, "UsePad"))
        AddPad();
    if (THEME->GetMetricB(GROUP, "UseCharacter"))
        AddDancer();

    m_Overlay.LoadFromAniDir(THEME->GetPathB(GROUP, "overlay"));
    AddChild(&m_Overlay);
    ShowFor(THEME->GetMetricF(GROUP, "SecondsToShow"));
}

// m_Song dies with the screen, so a pointer to it in the game state would dangle. Another song's
// pointer is left alone.
ScreenHowToPlay::~ScreenHowToPlay()
{
    // Not every way out resets the game state.
    if (GAMESTATE->m_pCurSong == &m_Song)
        GAMESTATE->m_pCurSong = nullptr;
}

void ScreenHowToPlay::LoadChart()
{
    // The theme brings this chart: without it, the theme is broken.
    const CStdStr sPath = THEME->GetPathO(THEME->GetMetric(GROUP, "Stepfile"));
    if (!QNLoader::LoadFromQNFile(sPath, m_Song))
        CoreException::Throw("The theme's chart \"%s\" can't be read; log.txt gives the reason.", sPath.c_str());
    // Runs before the lookup below, so that a generated chart can serve a style that the file has
    // none for.
    m_Song.AddAutoGenNotes();

    const Style& style = *GAMESTATE->GetCurrentStyle();
    const Steps* pSteps = m_Song.GetStepsByDescription(style.m_StepsType, "");
    ASSERT_M(pSteps, FormatString("%i", style.m_StepsType));
    NoteData chart;
    pSteps->GetNoteData(chart);
    // Maps the chart to the columns that player 1 has in this style. The player, CountSteps and
    // Step all read the result.
    style.GetTransformedNoteDataForStyle(PLAYER_1, chart, m_NoteData);

    // This pointer is also the switch for the lesson: Update runs the clock only while m_Song is
    // the current song.
    GAMESTATE->m_pCurSong = &m_Song;
    GAMESTATE->m_MasterPlayer = PLAYER_1;
    GAMESTATE->m_bPastIntro = true;
    GAMESTATE->m_bDemonstration = true;
    GAMESTATE->UpdateSongPosition(m_fFakeSeconds, m_Song.m_Timing);
}

void ScreenHowToPlay::LoadLifeMeter()
{
    m_pLifeMeter = std::make_unique<LifeMeterBar>();
    m_pLifeMeter->Load(PLAYER_1);
    m_pLifeMeter->RunCommands(THEME->GetMetric(GROUP, "LifeMeterBarOnCommand"));
    m_pLifeMeter->PresetForHowToPlay(m_iNumPerfects, THEME->GetMetricI(GROUP, "NumMisses"));
}

void ScreenHowToPlay::AddPlayer()
{
    // The computer takes the steps until CountSteps hands the side to a human, from whom no input
    // comes.
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_AUTOPLAY;
    GAMESTATE->m_PlayerOptions[PLAYER_1].m_fBlind = 1;

    m_pPlayer = std::make_unique<PlayerWithNoteField>();
    // The life bar is null here if the theme leaves it out.
    m_pPlayer->Load(PLAYER_1, m_NoteData, {.pLifeMeter = m_pLifeMeter.get()});
    m_pPlayer->SetX(THEME->GetMetricF(GROUP, "PlayerX"));
    AddChild(m_pPlayer.get());
}

void ScreenHowToPlay::AddPad()
{
    if (!PathExists(StepDancer::ONE_PAD_PATH))
        return;
    m_Pad.model.Load(StepDancer::ONE_PAD_PATH);
    m_Pad.model.SetRotationX(PAD_ANGLE);
    m_Pad.model.RunCommands(THEME->GetMetric(GROUP, "PadOnCommand"));
    AddChild(&m_Pad);
}

// If there are no characters or step animations, or the model is missing or fails to load, the
// page goes on without a dancer.
void ScreenHowToPlay::AddDancer()
{
    if (GAMESTATE->GetCharacters().empty() || !StepDancer::HaveStepAnimations())
        return;
    const Character& character = *GAMESTATE->GetRandomCharacter();
    if (character.GetModelPath().empty() || !StepDancer::Load(m_Dancer.model, character))
        return;

    m_Dancer.model.SetRotationX(DANCER_ANGLE);
    m_Dancer.model.SetCullMode(CULL_NONE);
    m_Dancer.model.RunCommands(THEME->GetMetric(GROUP, "CharacterOnCommand"));
    AddChild(&m_Dancer);
}

void ScreenHowToPlay::CountSteps()
{
    // Walks every row up to the current beat, so a slow frame that jumps over several rows loses
    // no step. A row with two panels counts as one step.
    for (; m_iNextRowToCount <= GetReachedRow(GAMESTATE->m_fSongBeat); ++m_iNextRowToCount)
    {
        if (StepDancer::GetPanelsAtRow(m_NoteData, m_iNextRowToCount) == 0)
            continue;
        // Only a page without a player moves the bar here; otherwise that is left to the player,
        // which was given the bar. With NumPerfects at 4, counts 0 to 3 give TNS_PERFECT and the
        // fifth step gives TNS_MISS.
        if (m_pLifeMeter && !m_pPlayer)
            m_pLifeMeter->ChangeLife(m_iPerfects < m_iNumPerfects ? TNS_PERFECT : TNS_MISS);
        ++m_iPerfects;
    }

    // No human steps here, so the remaining notes are missed.
    if (m_iPerfects > m_iNumPerfects)
        GAMESTATE->m_PlayerControl[PLAYER_1] = PC_HUMAN;
}

void ScreenHowToPlay::Step()
{
    if (m_iPerfects >= m_iNumPerfects)
        return;
    // Looks ahead of CountSteps and so needs a row counter of its own: at beat 4 it already
    // handles the rows up to beat 4.6.
    for (; m_iNextRowToDance <= GetReachedRow(GAMESTATE->m_fSongBeat + STEP_LEAD_BEATS); ++m_iNextRowToDance)
        StepDancer::Step(m_Dancer.model, StepDancer::GetPanelsAtRow(m_NoteData, m_iNextRowToDance), STEP_RATE,
                         BEATS_SIDEWAYS);
}

void ScreenHowToPlay::Update(float fDeltaTime)
{
    if (GAMESTATE->m_pCurSong == &m_Song)
    {
        // The position is set before the clock moves on, so the first frame shows second 0.
        GAMESTATE->UpdateSongPosition(m_fFakeSeconds, m_Song.m_Timing);
        m_fFakeSeconds += fDeltaTime;
        CountSteps();
        Step();
        // A stop in the song freezes the dancer, while the pad keeps animating.
        if (!GAMESTATE->m_bInStop)
            m_Dancer.model.Update(fDeltaTime);
        m_Pad.model.Update(fDeltaTime);
    }
    ScreenAttract::Update(fDeltaTime);
}

void ScreenHowToPlay::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_GoToNextScreen: GAMESTATE->Reset(); break;
    // Update sets the song position on this page, so the sound manager's timer is off while the
    // page has the focus and on again when it loses it.
    case MSG_GainFocus: SOUND->HandleSongTimer(false); break;
    case MSG_LoseFocus: SOUND->HandleSongTimer(true); break;
    }
    ScreenAttract::HandleScreenMessage(message);
}
