/*
 * Makes a character model dance the steps of a chart. Load gives the model its step and rest
 * animations, GetPanelsAtRow turns a row of notes into a set of panel bits, and Step looks that
 * set up in a table and plays the animation found. A jump on up and down has no animation of its
 * own: it is the left and right jump with the dancer turned by 90 degrees.
 */
#include "gameplay/StepDancer.h"

#include "actor/Model.h"
#include "file/CoreFileManager.h"
#include "gameplay/ModelLighting.h"
#include "gameplay/StageContent.h"
#include "notes/NoteData.h"
#include "rules/GameState.h"
#include "song/Character.h"

#include <algorithm>

namespace StepDancer
{
namespace
{
// Ties a set of panels to the name its animation is registered under and the file it is loaded
// from.
struct StepAnimation
{
    unsigned iPanels;
    const char* szName;
    const char* szPath;
};

constexpr unsigned SIDEWAYS_JUMP = UP | DOWN;
constexpr std::array STEPS = {
    StepAnimation{LEFT, "Step-LEFT", "Characters/BeginnerHelper_step-left.bones.txt"},
    StepAnimation{DOWN, "Step-DOWN", "Characters/BeginnerHelper_step-down.bones.txt"},
    StepAnimation{UP, "Step-UP", "Characters/BeginnerHelper_step-up.bones.txt"},
    StepAnimation{RIGHT, "Step-RIGHT", "Characters/BeginnerHelper_step-right.bones.txt"},
    StepAnimation{LEFT | RIGHT, "Step-JUMPLR", "Characters/BeginnerHelper_step-jumplr.bones.txt"}};

constexpr ModelLighting FRONT_LIGHT{{0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 1}};

void TurnSideways(Model& dancer, float fBeats)
{
    const float fBeatsPerSecond = GAMESTATE->m_fBeatsPerSecond;
    // Drops what is left of an earlier turn, which would otherwise delay this one.
    dancer.StopTweening();
    dancer.BeginTweening(fBeatsPerSecond / 8);
    dancer.SetRotationY(90);
    // Nothing changes during this tween, so it just holds the turned pose: 1 beat at 2 beats a
    // second lasts 0.5 seconds.
    dancer.BeginTweening(fBeats / fBeatsPerSecond);
    dancer.BeginTweening(fBeatsPerSecond / 6);
    dancer.SetRotationY(0);
}
} // namespace

bool HaveStepAnimations()
{
    return std::ranges::all_of(STEPS, [](const StepAnimation& step) { return PathExists(step.szPath); });
}

bool Load(Model& dancer, const Character& character)
{
    const auto load = [&]
    {
        dancer.Load(character.GetModelPath());
        for (const StepAnimation& step : STEPS)
            dancer.LoadMilkshapeAsciiBones(step.szName, step.szPath);
        if (const CStdStr sRestPath = character.GetRestAnimationPath(); !sRestPath.empty())
            dancer.LoadMilkshapeAsciiBones("rest", sRestPath);

        dancer.SetDefaultAnimation("rest");
        dancer.PlayAnimation("rest");
        dancer.m_bRevertToDefaultAnimation = true;
    };
    return TryLoadContent(character.m_sCharDir, load);
}

unsigned GetPanelsAtRow(const NoteData& notes, int iRow)
{
    unsigned iPanels = 0;
    for (int iColumn = 0; iColumn < notes.GetNumTracks(); ++iColumn)
    {
        // Column 0 is bit 0, so taps in columns 0 and 3 give 1 | 8 = 9, which is LEFT | RIGHT.
        // Other kinds of note leave their bit clear.
        if (notes.GetTapNote(iColumn, iRow).type == TapNote::tap)
            iPanels |= 1u << iColumn;
    }
    return iPanels;
}

bool Step(Model& dancer, unsigned iPanels, float fRate, float fBeatsSideways)
{
    const bool bSideways = iPanels == SIDEWAYS_JUMP;
    // The whole set must match: 6 (down and up) is looked up as 9, while 3 (left and down) or 0
    // (an empty row) finds nothing.
    const auto it = std::ranges::find(STEPS, bSideways ? LEFT | RIGHT : iPanels, &StepAnimation::iPanels);
    if (it == STEPS.end())
        return false;

    dancer.PlayAnimation(it->szName, fRate);
    if (bSideways)
        TurnSideways(dancer, fBeatsSideways);
    return true;
}

void Draw(Model& model)
{
    FRONT_LIGHT.Draw(model);
}
} // namespace StepDancer
