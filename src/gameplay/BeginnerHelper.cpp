/*
 * Plays each beginner's chart a little ahead of the music on a dancing model. AddPlayer gives a
 * side its Pupil with the notes, and Initialize loads the models and drops the sides whose model
 * fails. Update then walks through the rows that have come within reach since the last frame and
 * calls Step for those with panels, which moves the dancer, its circles and the flash. Until
 * Initialize succeeds, nothing is updated or drawn. AddPlayer and Initialize may not be called
 * again before Unload.
 */
#include "gameplay/BeginnerHelper.h"

#include "actor/Model.h"
#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "file/CoreFileManager.h"
#include "gameplay/StageContent.h"
#include "gameplay/StepDancer.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Character.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "BeginnerHelper";
// The lead over the music: at beat 2 the rows before beat 2.4 have been stepped.
constexpr float BEATS_AHEAD = 0.4f;
constexpr float STEP_RATE = 1.5f;
constexpr float PAD_ZOOM = 23;
constexpr float DANCER_ZOOM = 20;
constexpr float DANCER_Y_OFFSET = 10;

// In the order of StepDancer's panels.
constexpr std::array CIRCLE_OFFSETS = {CoreVector2{-80, 0}, CoreVector2{0, 60}, CoreVector2{0, -60},
                                       CoreVector2{80, 0}};

void LoadCentered(Sprite& sprite, const char* szElement)
{
    sprite.Load(THEME->GetPathG(GROUP, szElement));
    sprite.SetXY(CoreDisplay::VIRTUAL_WIDTH / 2, CoreDisplay::VIRTUAL_HEIGHT / 2);
}
} // namespace

// What one side needs. A null entry in m_Pupils means that the side isn't shown, so it must be
// checked before use.
struct BeginnerHelper::Pupil
{
    NoteData notes;
    Model dancer;
    std::array<Sprite, CIRCLE_OFFSETS.size()> circles;
};

// Both are defined here, where Pupil and Model are complete types, as the unique_ptrs need.
BeginnerHelper::BeginnerHelper() = default;
BeginnerHelper::~BeginnerHelper() = default;

// Both pad models must be installed, whichever of them is asked for later.
bool BeginnerHelper::CanUse()
{
    const Style* pStyle = GAMESTATE->GetCurrentStyle();
    return pStyle && pStyle->m_bAllowsBeginnerHelper && PathExists(StepDancer::ONE_PAD_PATH) &&
           PathExists(StepDancer::TWO_PADS_PATH) && StepDancer::HaveStepAnimations();
}

bool BeginnerHelper::IsWantedBy(PlayerNumber pn)
{
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    return PREFSMAN->m_bShowBeginnerHelper && GAMESTATE->IsHumanPlayer(pn) && pSteps &&
           pSteps->GetDifficulty() == DIFFICULTY_BEGINNER;
}

bool BeginnerHelper::WillBeShown()
{
    return std::ranges::any_of(ALL_PLAYERS, IsWantedBy) && CanUse();
}

void BeginnerHelper::Unload()
{
    DeleteAllChildren();
    m_Pupils = {};
    m_pPad.reset();
    m_iNextRowToShow = 0;
    m_bInitialized = false;
}

void BeginnerHelper::AddPlayer(PlayerNumber pn, const NoteData* pSteps)
{
    ASSERT(!m_bInitialized);
    ASSERT(pSteps != NULL);
    ASSERT((pn >= 0) && (pn < NUM_PLAYERS));
    ASSERT(GAMESTATE->IsHumanPlayer(pn));
    const Character* pCharacter = GAMESTATE->m_pCurCharacters[pn];
    ASSERT(pCharacter != NULL);
    if (!CanUse() || pCharacter->GetModelPath().empty())
        return;

    m_Pupils[pn] = std::make_unique<Pupil>();
    m_Pupils[pn]->notes = *pSteps;
}

// On failure m_bInitialized stays false, so the helper remains invisible and its Update does
// nothing.
bool BeginnerHelper::Initialize(PadKind pad)
{
    ASSERT(!m_bInitialized);
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Pupils[pn] && !LoadDancer(pn))
            m_Pupils[pn].reset();
    }
    if (!m_Pupils[PLAYER_1] && !m_Pupils[PLAYER_2])
        return false;

    if (m_bShowBackground)
    {
        LoadCentered(m_sprBackground, "background");
        AddChild(&m_sprBackground);
        // LoadDancer has already added the circles, and the background must lie behind them.
        MoveToHead(&m_sprBackground);
    }
    // Not made a child, since it has to be drawn after the children; Update and DrawPrimitives
    // therefore handle it themselves. It stays transparent until the first step.
    LoadCentered(m_sprFlash, "flash");
    m_sprFlash.StopTweening();
    m_sprFlash.SetDiffuseAlpha(0);
    LoadPad(pad);

    m_bInitialized = true;
    return true;
}

bool BeginnerHelper::LoadDancer(PlayerNumber pn)
{
    Pupil& pupil = *m_Pupils[pn];
    // The model is loaded before the circles become children, because Initialize destroys the
    // pupil on failure and the frame would be left with dangling pointers.
    if (!StepDancer::Load(pupil.dancer, *GAMESTATE->m_pCurCharacters[pn]))
        return false;

    const float fX = THEME->GetMetricF(GROUP, "HelperX") + THEME->GetMetricF(GROUP, FormatString("Player%d_X", pn + 1));
    const float fY = THEME->GetMetricF(GROUP, "HelperY");
    pupil.dancer.SetRotationX(THEME->GetMetricF(GROUP, "PlayerAngle"));
    pupil.dancer.SetXY(fX, fY + DANCER_Y_OFFSET);
    pupil.dancer.SetZoom(DANCER_ZOOM);

    for (size_t i = 0; i < pupil.circles.size(); ++i)
    {
        Sprite& circle = pupil.circles[i];
        circle.Load(THEME->GetPathG(GROUP, "stepcircle"));
        circle.SetXY(fX + CIRCLE_OFFSETS[i].x, fY + CIRCLE_OFFSETS[i].y);
        circle.SetZoom(0);
        AddChild(&circle);
    }
    return true;
}

// A pad that is broken or not wanted leaves m_pPad null, and the dancers are shown without it.
void BeginnerHelper::LoadPad(PadKind pad)
{
    if (pad == NO_PAD)
        return;

    const CStdStr sPath = pad == ONE_PAD ? StepDancer::ONE_PAD_PATH : StepDancer::TWO_PADS_PATH;
    auto pPad = std::make_unique<Model>();
    if (!TryLoadContent(sPath, [&] { pPad->Load(sPath); }))
        return;

    pPad->SetRotationX(THEME->GetMetricF(GROUP, "DancePadAngle"));
    pPad->SetXY(THEME->GetMetricF(GROUP, "HelperX"), THEME->GetMetricF(GROUP, "HelperY"));
    pPad->SetZoom(PAD_ZOOM);
    m_pPad = std::move(pPad);
}

// The side must have a pupil. Bit i of the panels belongs to circle i: 9, which is bits 0 and 3,
// lights the circles 80 units to the left and right of the dancer. The flash comes even when the
// dancer has no step for the panels.
void BeginnerHelper::Step(PlayerNumber pn, unsigned iPanels)
{
    Pupil& pupil = *m_Pupils[pn];
    pupil.dancer.StopTweening();
    pupil.dancer.SetRotationY(0);

    if (StepDancer::Step(pupil.dancer, iPanels, STEP_RATE, 1))
    {
        for (size_t i = 0; i < pupil.circles.size(); ++i)
        {
            if (!(iPanels & (1u << i)))
                continue;
            Sprite& circle = pupil.circles[i];
            circle.StopTweening();
            // Set before the tween it is the starting size, and the 0 set after it is the target,
            // so the circle shrinks away.
            circle.SetZoom(2);
            circle.BeginTweening(GAMESTATE->m_fBeatsPerSecond / 3);
            circle.SetZoom(0);
        }
    }
    Flash();
}

void BeginnerHelper::Flash()
{
    const float fBeatsPerSecond = GAMESTATE->m_fBeatsPerSecond;
    m_sprFlash.StopTweening();
    m_sprFlash.Sleep(fBeatsPerSecond / 16);
    m_sprFlash.SetDiffuseAlpha(1);
    // Fades over half a beat: 0.25 seconds at two beats per second.
    m_sprFlash.BeginTweening(0.5f / fBeatsPerSecond);
    m_sprFlash.SetDiffuseAlpha(0);
}

void BeginnerHelper::Update(float fDeltaTime)
{
    if (!m_bInitialized)
        return;

    const int iRow = TruncateToInt((GAMESTATE->m_fSongBeat + BEATS_AHEAD) * ROWS_PER_BEAT);
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        Pupil* pPupil = m_Pupils[pn].get();
        if (!pPupil)
            continue;

        // Starts where the last frame stopped, so a row is not stepped twice, and rows skipped by
        // a slow frame are caught up. Before the song the row can be negative, hence the lower
        // limit.
        for (int i = std::max(m_iNextRowToShow, 0); i < std::min(iRow, pPupil->notes.GetNumRows()); ++i)
        {
            if (const unsigned iPanels = StepDancer::GetPanelsAtRow(pPupil->notes, i))
                Step(pn, iPanels);
        }
        // The dancer moves at the song's tempo: at two beats per second, 0.02 seconds count as
        // 0.04.
        pPupil->dancer.Update(fDeltaTime * GAMESTATE->m_fBeatsPerSecond);
    }
    // Both sides share this position, so it may move only after the loop; otherwise the second
    // side would miss its rows. If the song jumps back, it goes back too.
    m_iNextRowToShow = iRow;

    ActorFrame::Update(fDeltaTime);
    m_sprFlash.Update(fDeltaTime);
}

void BeginnerHelper::DrawPrimitives()
{
    ActorFrame::DrawPrimitives();
    m_sprFlash.Draw();
    if (m_pPad)
        StepDancer::Draw(*m_pPad);
    // Keeps the pad's depth from hiding the dancers' feet.
    DISPLAY->ClearZBuffer();

    for (const auto& pPupil : m_Pupils)
    {
        if (!pPupil)
            continue;
        for (Sprite& circle : pPupil->circles)
            circle.Draw();
        StepDancer::Draw(pPupil->dancer);
    }
    // The dancers stand out far from the screen's plane, where they would hide whatever else tests the depth.
    DISPLAY->ClearZBuffer();
}
