// Loading, the order of a frame's work, and drawing. See also PlayerJudging.cpp and PlayerScoring.cpp.

#include "gameplay/Player.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "gameplay/Columns.h"
#include "gameplay/NoteField.h"
#include "gameplay/SongRows.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "notes/NoteDataUtil.h"
#include "rules/GameState.h"
#include "rules/NoteFieldPositioning.h"
#include "rules/PlayerAI.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cmath>

namespace
{
// Heights for a standard and a fully reversed column; FollowModifiers places what is partly
// reversed in between.
const ThemeMetric<float> RECEPTORS_Y_STANDARD("Player", "ReceptorArrowsYStandard");
const ThemeMetric<float> RECEPTORS_Y_REVERSE("Player", "ReceptorArrowsYReverse");
const ThemeMetric<float> HOLD_JUDGMENT_Y_STANDARD("Player", "HoldJudgmentYStandard");
const ThemeMetric<float> HOLD_JUDGMENT_Y_REVERSE("Player", "HoldJudgmentYReverse");
const ThemeMetric<bool> TAP_JUDGMENTS_UNDER_FIELD("Player", "TapJudgmentsUnderField");
const ThemeMetric<bool> HOLD_JUDGMENTS_UNDER_FIELD("Player", "HoldJudgmentsUnderField");

constexpr int EDITOR_START_PIXEL = -100;
constexpr int EDITOR_STOP_PIXEL = 400;
constexpr float FIELD_OF_VIEW_DEGREES = 45;
// The turn at a perspective tilt of 1; other tilts scale it.
constexpr float FULL_TILT_DEGREES = 30;

float GetFieldCenterY()
{
    // The field stands midway and is told the distance between the two heights separately: with
    // -125 and 145 it stands at 10 and gets 270.
    return (RECEPTORS_Y_STANDARD + RECEPTORS_Y_REVERSE) / 2;
}

bool UsesBothSides()
{
    return GAMESTATE->GetCurrentStyle()->m_StyleType == ONE_PLAYER_TWO_CREDITS;
}

// Opponents get the chart turned opposite ways, and swap from song to song.
NoteDataUtil::TurnType NextBattleTurn()
{
    using enum NoteDataUtil::TurnType;
    // Two loads make one battle: the first pair gets Left and Right, the next Right and Left, then
    // it starts over. The counter is shared by all players, so the pairs hold only while each side
    // loads once per song.
    constexpr std::array TURNS = {Left, Right, Right, Left};
    static size_t s_iLoads = 0;
    return TURNS[s_iLoads++ % TURNS.size()];
}
} // namespace

Player::Player()
{
    // Being children gets these their updates from ActorFrame::Update. Their drawing order is set
    // by DrawPrimitives, not by this list.
    for (Actor* pChild : std::initializer_list<Actor*>{&m_TrackBackground, &m_Judgment, &m_ProTimingDisplay, &m_Combo,
                                                       &m_AttackDisplay})
        AddChild(pChild);
    for (HoldJudgment& judgment : m_HoldJudgment)
        AddChild(&judgment);
    PlayerAI::InitFromDisk();
}

void Player::Load(PlayerNumber pn, const NoteData& notes, const PlayerListeners& listeners, NoteField& noteField)
{
    m_PlayerNumber = pn;
    m_Listeners = listeners;
    m_pNoteField = &noteField;
    m_iNumCols = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer;
    // The hold judgments and the set of waiting columns have MAX_NOTE_TRACKS places, indexed by
    // column.
    ASSERT_M(m_iNumCols < MAX_NOTE_TRACKS, FormatString("%i >= %i", m_iNumCols, MAX_NOTE_TRACKS));

    m_DancingCharacterState = DANCER_IDLE;
    // Both passes begin one row before the row already reached, so that a note right where play
    // starts is still crossed. Row 0 is the lowest.
    m_iNextRowToCross = m_iNextMineRowToCross = std::max(GetReachedRow(GAMESTATE->m_fSongBeat) - 1, 0);
    // Without a value, the first miss pass looks back only MISS_PASS_ROWS rows from its limit.
    m_iNextRowToMiss.reset();
    m_viUnscoredRows.clear();

    GAMESTATE->ResetNoteSkinsForPlayer(pn);
    GAMESTATE->m_pPositioning->LoadForPlayer(pn);
    // The field is loaded from m_NoteData, so the modifiers must have been applied to the notes by
    // then.
    LoadNotes(notes);
    LoadNoteField();
    PlaceFeedback();
    LoadSounds();
}

void Player::LoadNotes(const NoteData& notes)
{
    m_NoteData.Init();
    m_NoteData.CopyAll(notes);
    // A side that has lost its last battery gets an empty chart, so there is nothing to judge or
    // miss.
    if (IsOutOfBatteries())
        m_NoteData.ClearAll();

    const PlayerOptions& options = GAMESTATE->m_PlayerOptions[m_PlayerNumber];
    const StepsType st = GAMESTATE->GetCurrentStyle()->m_StepsType;
    NoteDataUtil::TransformNoteData(m_NoteData, options, st);
    if (GAMESTATE->IsBattleOrRave())
    {
        NoteDataUtil::TransformNoteData(m_NoteData, options, st);
        NoteDataUtil::Turn(m_NoteData, STEPS_TYPE_DANCE_SINGLE, NextBattleTurn());
    }
    // Must follow the last change to the notes: holds are looked up through the index, which knows
    // only what it was built from.
    m_HoldIndex.Build(m_NoteData);
}

void Player::LoadNoteField()
{
    // Done even when the mode has no backdrop, or the one from an earlier load would stay.
    m_TrackBackground.Unload();
    m_TrackBackground.SetPlayer(m_PlayerNumber);
    if (const CStdStr& sBackdrop = g_NoteFieldMode[m_PlayerNumber].m_Backdrop; !sBackdrop.empty())
        m_TrackBackground.LoadFromAniDir(THEME->GetPathB(sBackdrop));

    const bool bEditing = GAMESTATE->m_bInEditor;
    const int iStart = bEditing ? EDITOR_START_PIXEL : THEME->GetMetricI("Player", "StartDrawingAtPixels");
    const int iStop = bEditing ? EDITOR_STOP_PIXEL : THEME->GetMetricI("Player", "StopDrawingAtPixels");
    m_pNoteField->SetY(GetFieldCenterY());
    m_pNoteField->Load(m_NoteData, m_PlayerNumber, iStart, iStop, RECEPTORS_Y_REVERSE - RECEPTORS_Y_STANDARD);
}

void Player::PlaceFeedback()
{
    const PlayerNumber pn = m_PlayerNumber;
    m_Judgment.StopTweening();
    m_Judgment.Reset();
    // The combo runs on into the next song of a course.
    m_Combo.Init(pn);
    m_Combo.SetCombo(g_CurStageStats.iCurCombo[pn], g_CurStageStats.iCurMissCombo[pn]);
    m_AttackDisplay.Init(pn);

    // The first column speaks for the whole side, and only a full reverse counts: at 0.9 the
    // standard places are used.
    const bool bReverse = GAMESTATE->m_PlayerOptions[pn].GetReversePercentForColumn(0) == 1;
    // Completes the metric's name: for the first side's combo it is "ComboXOffsetOneSideP1", with
    // "ComboY" or "ComboYReverse" for the height.
    const CStdStr sX = UsesBothSides() ? "XOffsetBothSides" : FormatString("XOffsetOneSideP%d", pn + 1);
    const auto Place = [&](Actor& actor, const CStdStr& sName)
    {
        actor.SetXY(THEME->GetMetricF("Player", sName + sX),
                    THEME->GetMetricF("Player", sName + (bReverse ? "YReverse" : "Y")));
    };
    Place(m_Combo, "Combo");
    Place(m_AttackDisplay, "AttackDisplay");
    Place(m_Judgment, "Judgment");
    const float fJudgmentY = THEME->GetMetricF("Player", "JudgmentY");
    // Takes its X from the judgment, which must have been placed already. In reverse the standard
    // height is mirrored on the screen: on one 480 high, 200 becomes 280.
    m_ProTimingDisplay.SetXY(m_Judgment.GetX(), bReverse ? CoreDisplay::VIRTUAL_HEIGHT - fJudgmentY : fJudgmentY);

    const NoteFieldMode& mode = g_NoteFieldMode[pn];
    // The mode's commands run after the placing, so they have the last word where both set the
    // same thing.
    m_Judgment.RunCommands(mode.m_JudgmentCommand);
    m_ProTimingDisplay.RunCommands(mode.m_JudgmentCommand);
    m_Combo.RunCommands(mode.m_ComboCommand);
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
        m_HoldJudgment[iCol].RunCommands(mode.m_HoldJudgmentCommand[iCol]);
}

void Player::LoadSounds()
{
    CoreSoundParams params;
    // With both sides playing, each side's sounds come from its own speaker; otherwise the default
    // balance stays.
    if (GAMESTATE->GetNumPlayersEnabled() == NUM_PLAYERS)
        params.m_fBalance = m_PlayerNumber == PLAYER_1 ? -1 : 1;
    const auto LoadSound = [&](CoreSound& sound, const CStdStr& sName)
    {
        sound.Load(THEME->GetPathS("Player", sName), CoreSound::PRECACHE_YES);
        sound.SetParams(params);
    };

    // Picks between pairs of sounds such as "battle attack launch" and "course attack launch".
    const CStdStr sMode = GAMESTATE->IsBattleOrRave() ? "battle" : "course";
    LoadSound(m_soundMine, "mine");
    LoadSound(m_soundAttackLaunch, sMode + " attack launch");
    LoadSound(m_soundAttackEnding, sMode + " attack ending");
}

void Player::ClearNotes()
{
    m_NoteData.Init();
    // The update loops still go over m_iNumCols columns, so the empty chart needs as many tracks.
    m_NoteData.SetNumTracks(m_iNumCols);
    m_HoldIndex.Build(m_NoteData);
    m_viUnscoredRows.clear();
}

void Player::FadeToFail()
{
    if (m_pNoteField)
        m_pNoteField->FadeToFail();
}

const PlayerOptions& Player::GetShownOptions() const
{
    // The options that drawing and column placement follow. Judging and the choice of what to
    // show, such as Blind and pro timing, read m_PlayerOptions instead.
    return GAMESTATE->m_ShownPlayerOptions[m_PlayerNumber];
}

PlayerController Player::GetController() const
{
    return GAMESTATE->m_PlayerControl[m_PlayerNumber];
}

bool Player::IsBlind() const
{
    // Any amount above zero counts in full.
    return GAMESTATE->m_PlayerOptions[m_PlayerNumber].m_fBlind > 0;
}

bool Player::IsOutOfBatteries() const
{
    // Failing matters here only with the battery life type; with any other, a failed side goes on
    // being judged.
    return GAMESTATE->m_SongOptions.m_LifeType == LIFE_BATTERY && g_CurStageStats.bFailed[m_PlayerNumber];
}

bool Player::IsPanelDown(int iColumn) const
{
    return INPUTMAPPER->IsButtonDown(StyleInput{m_PlayerNumber, iColumn});
}

const ButtonHistory& Player::GetPanelHistory(int iColumn, const CoreTimer& since) const
{
    // One buffer serves both sides and all columns, so a caller must be done with the result
    // before it asks about another panel.
    static ButtonHistory s_History;
    INPUTMAPPER->GetButtonHistory(StyleInput{m_PlayerNumber, iColumn}, since, s_History);
    return s_History;
}

// Looks into the input queue without taking anything out. A known press yields its column and its
// time; a device that has yet to report yields only a time, since nobody can tell which of its
// panels went down.
Player::WaitingSteps Player::FindWaitingSteps() const
{
    WaitingSteps waiting;
    if (GetController() != PC_HUMAN)
        return waiting;

    static std::vector<InputEvent> s_Events;
    INPUTFILTER->PeekInputEvents(s_Events);
    for (const InputEvent& event : s_Events)
    {
        GameInput GameI;
        StyleInput StyleI;
        // Only a panel's first press can be a step. One without a time stamp could not be dated.
        if (event.type != IET_FIRST_PRESS || event.ts.IsZero() || !INPUTMAPPER->DeviceToGame(event, GameI))
            continue;
        INPUTMAPPER->GameToStyle(GameI, StyleI);
        if (StyleI.player != m_PlayerNumber || StyleI.col < 0 || StyleI.col >= m_iNumCols)
            continue;
        waiting.columns.set(StyleI.col);
        waiting.oldest = std::min(waiting.oldest.value_or(event.ts), event.ts);
    }
    // Devices read only once a frame may hold presses that no event shows yet.
    if (const std::optional<CoreTimer> since = INPUTMAN ? INPUTMAN->GetUnreportedSince() : std::nullopt)
        waiting.oldest = std::min(waiting.oldest.value_or(*since), *since);
    return waiting;
}

void Player::Update(float fDeltaTime)
{
    // Covers the time before Load, when there is no field to pass anything on to.
    if (!GAMESTATE->m_pCurSong || !m_pNoteField)
        return;

    if (GAMESTATE->m_bAttackStarted[m_PlayerNumber])
        m_soundAttackLaunch.Play();
    if (GAMESTATE->m_bAttackEnded[m_PlayerNumber])
        m_soundAttackEnding.Play();

    m_pNoteField->Update(fDeltaTime);
    FollowModifiers();
    ShowPressedPanels();

    // The computer steps on what this frame crossed before anything is missed: a frame may outlast the miss window.
    CrossRows();
    // So may a press that waits to be handed over: its notes stay open for it, however long the frame took.
    const WaitingSteps waiting = FindWaitingSteps();
    // Measured in music seconds, like the miss window it is added to: with the music at 60.0 and
    // the oldest press at 59.7, notes stay open 0.3 seconds longer.
    const float fWaitedSeconds =
        waiting.oldest ? std::max(0.f, GAMESTATE->m_fMusicSeconds - GetMusicSecondsAt(*waiting.oldest)) : 0;
    // A hold that ended before the last frame's misses has its result, or will never get one.
    const int iFirstOpenRow = m_iNextRowToMiss.value_or(0);
    // Moves m_iNextRowToMiss on, which is why the first open row was read beforehand. It also
    // comes before the holds, which then find a missed head already marked.
    UpdateTapNotesMissedOlderThan(GetMissWindowSeconds() + fWaitedSeconds);
    UpdateHolds(iFirstOpenRow, fDeltaTime, waiting.columns);

    // New attacks change the chart only after this frame's rows have been judged as they were.
    ApplyPendingTransforms();
    // Comes last, so that the feedback children are updated with what this frame's judging has
    // just set.
    ActorFrame::Update(fDeltaTime);
}

void Player::FollowModifiers()
{
    const PlayerOptions& options = GetShownOptions();
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        HoldJudgment& judgment = m_HoldJudgment[iCol];
        // Modifiers can move a column at any time, so its judgment is put back over it every
        // frame. The height follows the column's own share of reverse: between 100 and 200, a
        // quarter gives 125.
        judgment.SetX(ArrowEffects::GetXPos(m_PlayerNumber, iCol, 0));
        judgment.SetY(std::lerp(HOLD_JUDGMENT_Y_STANDARD.GetValue(), HOLD_JUDGMENT_Y_REVERSE.GetValue(),
                                options.GetReversePercentForColumn(iCol)));
        judgment.SetZ(ArrowEffects::GetZPos(m_PlayerNumber, iCol, 0));
    }
    m_TrackBackground.SetY(std::lerp(RECEPTORS_Y_STANDARD.GetValue(), RECEPTORS_Y_REVERSE.GetValue(),
                                     options.GetReversePercentForColumn(0)));
    // At a mini of 1 the judgment keeps three quarters of its size, while DrawNoteField halves the
    // field.
    m_Judgment.SetZoom(1 - options.m_fEffects[EFFECT_MINI] * 0.25f);
}

void Player::ShowPressedPanels()
{
    if (GetController() != PC_HUMAN || GAMESTATE->m_bDemonstration)
        return;
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        if (IsPanelDown(iCol))
            m_pNoteField->SetPressed(iCol);
    }
}

void Player::CrossRows()
{
    const auto CrossUpTo = [&](float fBeat, int& iNextRow, void (Player::*Cross)(int))
    {
        const int iReachedRow = GetReachedRow(fBeat);
        // A side that isn't playing crosses nothing, yet its next row moves on below, so no
        // backlog builds up.
        if (GAMESTATE->IsPlayerEnabled(m_PlayerNumber))
        {
            for (int iRow = iNextRow; iRow <= std::min(iReachedRow, m_NoteData.GetNumRows() - 1); ++iRow)
                (this->*Cross)(iRow);
        }
        // Never goes back: when row 96 was reached and the song's beat then slips to row 94, the
        // next row stays 97 and nothing is crossed twice.
        iNextRow = std::max(iNextRow, iReachedRow + 1);
    };

    CrossUpTo(GAMESTATE->m_fSongBeat, m_iNextRowToCross, &Player::CrossedRow);
    // A panel that sticks for a moment after the foot has left it must not set off a mine, and a mine waits for the
    // panel to be known until then: a device read once a frame may not yet have told of a foot that left it.
    const float fMineSecond = GetHeardMusicSeconds() - PREFSMAN->m_fPadStickSeconds;
    CrossUpTo(GAMESTATE->m_pCurSong->GetBeatFromElapsedTime(fMineSecond), m_iNextMineRowToCross,
              &Player::CrossedMineRow);
}

void Player::CrossedRow(int iRow)
{
    // GetActualRadarValues is to count these rows as not achieved.
    if (!IsScored() && !m_NoteData.IsRowEmpty(iRow))
        m_viUnscoredRows.push_back(iRow);
    // Acts only at full strength; a partly faded-in Random Vanish moves nothing.
    if (GetShownOptions().m_fAppearances[APPEARANCE_RANDOMVANISH] == 1)
        RandomizeNotes(iRow);

    if (GetController() == PC_HUMAN || IsOutOfBatteries())
        return;
    // The computer aims at this very note: after a slow frame the nearest one may be another.
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        // The computer's judgment doesn't depend on this time, so crossing the row late in a slow
        // frame doesn't worsen it.
        if (IsUnjudgedNote(iCol, iRow))
            StepOnNote(iCol, iRow, CoreTimer());
    }
}

// A panel that was down when the mine passed, and stayed down for as long as a pad may stick, steps on it then,
// however long after that this frame came.
void Player::CrossedMineRow(int iRow)
{
    if (IsOutOfBatteries())
        return;
    // The mine's place in the music turned into clock time, to be compared with the time stamps of
    // the panel.
    const CoreTimer passed = GetTimeAtMusicSeconds(GAMESTATE->m_pCurSong->GetElapsedTimeFromBeat(NoteRowToBeat(iRow)));
    const CoreTimer stuck = passed.Plus(std::max(PREFSMAN->m_fPadStickSeconds, 0.f));
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        // A mine that a press has already set off has its score and is passed over.
        if (m_NoteData.GetTapNote(iCol, iRow).type != TapNote::mine || !IsUnjudgedNote(iCol, iRow))
            continue;
        const ButtonHistory& history = GetPanelHistory(iCol, passed);
        // With the panel down at the start, the first change is its release. If a pad may stick
        // for 0.05 seconds, letting go 0.03 after the mine spares the foot and 0.08 does not. The
        // step is then dated at the mine itself, so its error is zero.
        if (history.bDownAtStart && (history.changes.empty() || history.changes.front() > stuck))
            StepOnNote(iCol, iRow, passed, true);
    }
}

// Moves the taps that are passing through the stretch where Random Vanish hides them.
void Player::RandomizeNotes(int iRow)
{
    constexpr int ROWS_AHEAD = 2 * ROWS_PER_BEAT;
    const float fSpeed = GAMESTATE->m_PlayerOptions[m_PlayerNumber].m_fScrollSpeed;
    // The speed is a divisor below.
    if (fSpeed == 0)
        return;

    const int iTarget = TruncateToInt((iRow + ROWS_AHEAD) / fSpeed);
    for (int iCol = 0; iCol < m_iNumCols - 1; ++iCol)
    {
        // The draw may hit the tap's own column, a taken cell or the body of a hold; the tap then
        // stays where it is.
        const int iOther = RandomInt(0, m_iNumCols - 1);
        // A judgment belongs to its cell: a judged tap that moved would be judged again.
        if (m_NoteData.GetTapNote(iCol, iTarget).type == TapNote::tap && IsUnjudgedNote(iCol, iTarget) &&
            m_NoteData.GetTapNote(iOther, iTarget).type == TapNote::empty &&
            m_HoldIndex.Find(iOther, iTarget, iTarget).empty())
        {
            // The judged chart and the drawn one must swap alike, or the player would see a note
            // in one column and be judged in another. Only taps move, so the hold index stays
            // valid.
            m_NoteData.SwapTapNotes(iCol, iTarget, iOther, iTarget);
            m_pNoteField->m_NoteData.SwapTapNotes(iCol, iTarget, iOther, iTarget);
        }
    }
}

void Player::ApplyPendingTransforms()
{
    // The list is emptied as it is taken, so each attack is applied once.
    for (const Attack& attack : std::exchange(GAMESTATE->m_PendingAttacks[m_PlayerNumber], {}))
    {
        PlayerOptions options;
        options.FromString(attack.sModifiers);
        float fStartBeat, fEndBeat;
        attack.GetAttackBeats(GAMESTATE->m_pCurSong, m_PlayerNumber, fStartBeat, fEndBeat);
        fEndBeat = std::min(fEndBeat, m_NoteData.GetLastBeat());
        LOG->Trace("Applying transform '%s' from %f to %f to '%s'", attack.sModifiers.c_str(), fStartBeat, fEndBeat,
                   GAMESTATE->m_pCurSong->GetTranslitMainTitle().c_str());
        // Drops a stretch with nothing of the chart in it: one from beat -4 to -1 ends before beat
        // 0, and one starting at 120 in a chart whose last beat is 100 ends before it starts.
        if (fEndBeat < std::max(fStartBeat, 0.f))
            continue;

        if (!options.m_sNoteSkin.empty() && options.m_sNoteSkin != PlayerOptions::DEFAULT_NOTE_SKIN)
            GAMESTATE->SetNoteSkinForBeatRange(m_PlayerNumber, options.m_sNoteSkin, fStartBeat, fEndBeat);
        // Only a transform or a turn rewrites notes; other attacks need neither the new index nor
        // the copying below.
        if (!options.ContainsTransformOrTurn())
            continue;

        fStartBeat = std::max(fStartBeat, 0.f);
        NoteDataUtil::TransformNoteData(m_NoteData, options, GAMESTATE->GetCurrentStyle()->m_StepsType, fStartBeat,
                                        fEndBeat);
        // The transform may have added, cut or moved holds.
        m_HoldIndex.Build(m_NoteData);

        const int iStartRow = BeatToNoteRow(fStartBeat);
        // Copies just the changed stretch: the field has emptied cells of notes already hit, which
        // the judged chart still holds, and a full copy would bring them back.
        m_pNoteField->m_NoteData.CopyRange(m_NoteData, iStartRow, BeatToNoteRow(fEndBeat), iStartRow);
        m_pNoteField->OnHoldsChanged();
    }
}

void Player::DrawPrimitives()
{
    // When one player has both sides, only the master player draws, or the field would appear
    // twice.
    if (!m_pNoteField || (UsesBothSides() && m_PlayerNumber != GAMESTATE->m_MasterPlayer))
        return;

    // Called once before the field and once after it. Each kind matches its metric in just one of
    // the calls, so it is drawn once, or not at all when blind.
    const auto DrawJudgments = [&](bool bUnderField)
    {
        if (!IsBlind() && TAP_JUDGMENTS_UNDER_FIELD == bUnderField)
            DrawTapJudgments();
        if (!IsBlind() && HOLD_JUDGMENTS_UNDER_FIELD == bUnderField)
            DrawHoldJudgments();
    };

    m_TrackBackground.Draw();
    m_AttackDisplay.Draw();
    DrawJudgments(true);
    DrawNoteField();
    // The combo stands in the middle of the field, where notes pass all the time: over them it stays readable.
    if (!IsBlind())
        m_Combo.Draw();
    DrawJudgments(false);
}

void Player::DrawNoteField()
{
    const PlayerOptions& options = GetShownOptions();
    const float fTilt = options.m_fPerspectiveTilt;
    // More than half reverse in the first column turns the tilt and the shift round for the whole
    // field.
    const float fDirection = options.GetReversePercentForColumn(0) > 0.5f ? -1 : 1;
    // Tilting moves the receptors on the screen; the shift and the zoom bring them back.
    const float fShift = fTilt * (fTilt > 0 ? -45 : 20) * fDirection;
    // Full mini halves the field and a full tilt, either way, takes off a tenth: together they
    // leave 0.45.
    const float fZoom = (1 - options.m_fEffects[EFFECT_MINI] * 0.5f) * (1 - 0.1f * std::abs(fTilt));
    // Without skew the vanishing point lies straight above the side's own field; at full skew it
    // lies in the middle of the screen.
    const float fVanishX = std::lerp(GetX(), CoreDisplay::VIRTUAL_WIDTH / 2.f, options.m_fSkew);

    // Pairs with the pop at the end, so the tilted perspective applies to the field alone.
    DISPLAY->CameraPushMatrix();
    DISPLAY->LoadMenuPerspective(FIELD_OF_VIEW_DEGREES, fVanishX, GetFieldCenterY());

    const float fY = m_pNoteField->GetY();
    m_pNoteField->SetY(fY + fShift);
    m_pNoteField->SetZoom(fZoom);
    m_pNoteField->SetRotationX(-fTilt * FULL_TILT_DEGREES * fDirection);
    m_pNoteField->Draw();
    // The shift is for this drawing only; left in place, it would add up from frame to frame.
    m_pNoteField->SetY(fY);

    DISPLAY->CameraPopMatrix();
}

void Player::DrawTapJudgments()
{
    // Both displays are fed while playing, whatever this option says; it only picks the one that
    // is seen.
    if (GAMESTATE->m_PlayerOptions[m_PlayerNumber].m_bProTiming)
        m_ProTimingDisplay.Draw();
    else
        m_Judgment.Draw();
}

void Player::DrawHoldJudgments()
{
    for (int iCol = 0; iCol < m_iNumCols; ++iCol)
    {
        // Lives for one pass of the loop, so a column's placement has ended before the next one
        // begins.
        const ColumnPlacement placement(m_PlayerNumber, iCol);
        m_HoldJudgment[iCol].Draw();
    }
}
