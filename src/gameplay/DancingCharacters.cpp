/*
 * Runs each side's model and 2D animations, which share little but the character they come from.
 * The constructor loads both, and LoadNextSong must be called with a current song to reset the
 * camera and put the models to rest. Update then starts the warmup and the dance as the song
 * reaches them, while Change2DAnimState only records a state for Update2D to age and
 * DrawPrimitives to draw. The models are drawn first, under the moving camera, and the 2D
 * animations after them.
 */
#include "gameplay/DancingCharacters.h"

#include "actor/BGAnimation.h"
#include "actor/Model.h"
#include "core/Assert.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "file/CoreFileManager.h"
#include "gameplay/ModelLighting.h"
#include "gameplay/StageContent.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Character.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr std::array<const char*, NUM_DANCER_STATES> STATE_FOLDERS = {"2DIdle",  "2DMiss", "2DGood", "2DGreat",
                                                                      "2DFever", "2DFail", "2DWin",  "2DWinFever"};
constexpr float REACTION_SECONDS = 1;

constexpr PerPlayer<float> PAIR_X = {8, -8};
constexpr PerPlayer<float> FACE_OPPONENT_DEGREES = {-90, 90};

constexpr CoreColor SPECULAR(0.8f, 0.8f, 0.8f, 1);
constexpr CoreVector3 LIGHT_DIRECTION{1, 0, 1};
constexpr ModelLighting NORMAL_LIGHT{{0.4f, 0.4f, 0.4f, 1}, {0.8f, 0.8f, 0.8f, 1}, SPECULAR, LIGHT_DIRECTION};
constexpr ModelLighting DANGER_LIGHT{{0.4f, 0.1f, 0.1f, 1}, {0.8f, 0.1f, 0.1f, 1}, SPECULAR, LIGHT_DIRECTION};
constexpr ModelLighting FAILED_LIGHT{{0.2f, 0.1f, 0.1f, 1}, {0.4f, 0.1f, 0.1f, 1}, SPECULAR, LIGHT_DIRECTION};

// This relies on the order of DancerState: the states from DANCER_FAIL on are no reactions and
// stay until they are changed, as idle does.
bool IsReaction(DancerState state)
{
    return state != DANCER_IDLE && state < DANCER_FAIL;
}

float GetDanceRate()
{
    constexpr float SLOWEST = 0.75f, FASTEST = 1.5f;
    // 60 to 300 beats a minute become 0.75 to 1.5, so 180 gives 1.125. The music rate is applied
    // after the clamp and can take the result beyond these limits.
    const float fRate = ScaleRange(GAMESTATE->m_fBeatsPerSecond * 60, 60, 300, SLOWEST, FASTEST);
    return std::clamp(fRate, SLOWEST, FASTEST) * GAMESTATE->m_SongOptions.m_fMusicRate;
}
} // namespace

DancingCharacters::DancingCharacters()
{
    for (PlayerNumber pn : EnabledPlayers())
    {
        const Character* pCharacter = GAMESTATE->m_pCurCharacters[pn];
        if (!pCharacter)
            continue;

        // Filled on the side and moved into place only on success, so a failure halfway leaves the
        // side with an empty dancer.
        Dancer dancer;
        const auto load = [&]
        {
            dancer.Load2D(*pCharacter, pn);
            dancer.LoadModel(*pCharacter, pn);
        };
        if (TryLoadContent(pCharacter->m_sCharDir, load))
            m_Dancers[pn] = std::move(dancer);
    }
}

// Defined here because the header only declares Model and BGAnimation, and the unique_ptrs need
// the full types to delete them.
DancingCharacters::~DancingCharacters() = default;

void DancingCharacters::Dancer::Load2D(const Character& character, PlayerNumber pn)
{
    for (int i = 0; i < NUM_DANCER_STATES; ++i)
    {
        const CStdStr sDir = character.m_sCharDir + STATE_FOLDERS[i] + "/";
        // A state without an animation keeps a null pointer, which the updating and the drawing
        // check for.
        if (!PathExists(sDir + BGAnimation::INI_NAME))
            continue;

        animations[i] = std::make_unique<BGAnimation>();
        animations[i]->LoadFromAniDir(sDir);
        animations[i]->SetXY(THEME->GetMetricF("DancingCharacters", FormatString("2DCharacterXP%d", pn + 1)),
                             THEME->GetMetricF("DancingCharacters", FormatString("2DCharacterYP%d", pn + 1)));
    }
}

void DancingCharacters::Dancer::LoadModel(const Character& character, PlayerNumber pn)
{
    const CStdStr sPath = character.GetModelPath();
    if (sPath.empty())
        return;

    pModel = std::make_unique<Model>();
    pModel->Load(sPath);
    // A single model keeps its default position; only a pair has to be moved apart.
    if (GAMESTATE->GetNumPlayersEnabled() == NUM_PLAYERS)
        pModel->SetX(PAIR_X[pn]);
    if (GAMESTATE->IsBattleOrRave())
        pModel->SetRotationY(FACE_OPPONENT_DEGREES[pn]);

    // PlayOnModels asks for the animations by these names, so they must match the ones it is
    // given.
    for (const auto& [szName, sBonesPath] :
         {std::pair("rest", character.GetRestAnimationPath()), std::pair("warmup", character.GetWarmUpAnimationPath()),
          std::pair("dance", character.GetDanceAnimationPath())})
    {
        if (!sBonesPath.empty())
            pModel->LoadMilkshapeAsciiBones(szName, sBonesPath);
    }
}

void DancingCharacters::LoadNextSong()
{
    ASSERT(GAMESTATE->m_pCurSong);
    m_Camera.StandStillUntil(GAMESTATE->m_pCurSong->m_fFirstBeat);
    PlayOnModels("rest");
}

void DancingCharacters::Change2DAnimState(PlayerNumber pn, DancerState state)
{
    ASSERT(pn < NUM_PLAYERS);
    ASSERT(state <= DANCER_UNCHANGED);
    // DANCER_UNCHANGED equals NUM_DANCER_STATES, so as a stored state it would index past the end
    // of the animations.
    if (state == DANCER_UNCHANGED)
        return;
    m_Dancers[pn].state = state;
    m_Dancers[pn].fReactionSeconds = 0;
}

void DancingCharacters::PlayOnModels(const char* szAnimation)
{
    for (Dancer& dancer : m_Dancers)
    {
        if (dancer.pModel)
            dancer.pModel->PlayAnimation(szAnimation);
    }
}

void DancingCharacters::Update(float fDeltaTime)
{
    // During a stop the models freeze and the camera circles them instead. The 2D animations below
    // go on in either case, at plain speed.
    if (GAMESTATE->m_bInStop)
        m_Camera.Orbit(fDeltaTime);
    else
        UpdateModels(fDeltaTime * GetDanceRate());

    // Compares with the frame before, so that the warmup starts once and not anew in every frame.
    if (GAMESTATE->m_bPastIntro && !m_bWasPastIntro)
        PlayOnModels("warmup");
    m_bWasPastIntro = GAMESTATE->m_bPastIntro;

    const float fBeat = GAMESTATE->m_fSongBeat;
    // True only in the frame in which the beat reaches the first beat. It comes after the warmup
    // check, so if both fall in one frame the dance is what stays. When the beat goes back for
    // another song, m_fLastBeat follows and the dance can start again.
    if (const Song* pSong = GAMESTATE->m_pCurSong;
        pSong && m_fLastBeat < pSong->m_fFirstBeat && fBeat >= pSong->m_fFirstBeat)
        PlayOnModels("dance");
    m_fLastBeat = fBeat;
    m_Camera.Update(fBeat);

    for (Dancer& dancer : m_Dancers)
        dancer.Update2D(fDeltaTime);
}

void DancingCharacters::UpdateModels(float fDeltaTime)
{
    for (Dancer& dancer : m_Dancers)
    {
        if (dancer.pModel)
            dancer.pModel->Update(fDeltaTime);
    }
}

void DancingCharacters::Dancer::Update2D(float fDeltaTime)
{
    if (!animations[DANCER_IDLE])
        return;
    if (animations[state])
        animations[state]->Update(fDeltaTime);
    if (!IsReaction(state))
        return;

    fReactionSeconds += fDeltaTime;
    // After the reaction the idle animation takes over; a new step before that sets the count back
    // to 0.
    if (fReactionSeconds > REACTION_SECONDS)
        state = DANCER_IDLE;
}

void DancingCharacters::DrawPrimitives()
{
    // The push and pop confine the dancers' camera to the models, so the 2D animations are drawn
    // under the camera that was set before.
    DISPLAY->CameraPushMatrix();
    m_Camera.Apply(GAMESTATE->m_fSongBeat);
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (m_Dancers[pn].pModel)
            DrawModel(*m_Dancers[pn].pModel, pn);
    }
    DISPLAY->CameraPopMatrix();

    for (const Dancer& dancer : m_Dancers)
    {
        if (const auto& pAnimation = dancer.animations[dancer.state])
            pAnimation->Draw();
    }
}

void DancingCharacters::DrawModel(Model& model, PlayerNumber pn) const
{
    // Failure outranks danger, whatever m_bDrawDangerLight says.
    if (g_CurStageStats.bFailed[pn])
        FAILED_LIGHT.Draw(model);
    else
        (m_bDrawDangerLight ? DANGER_LIGHT : NORMAL_LIGHT).Draw(model);
}
