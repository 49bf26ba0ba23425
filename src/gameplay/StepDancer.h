#pragma once

#include "core/CStdStr.h"

class Character;
class Model;
class NoteData;

// A character who shows the steps on a dance pad, for the beginner helper and the how-to-play screen.
namespace StepDancer
{
inline constexpr const char* ONE_PAD_PATH = "Characters/DancePad-ZAR.txt";
inline constexpr const char* TWO_PADS_PATH = "Characters/DancePads-ZAR.txt";

// A step is a set of these.
enum Panel : unsigned
{
    LEFT = 1,
    DOWN = 2,
    UP = 4,
    RIGHT = 8
};

bool HaveStepAnimations();
// Loads the character's model and leaves it at rest, where it returns after each step.
// False, with a warning, when one of the files is broken.
bool Load(Model& dancer, const Character& character);

// The columns that have a plain tap on the row.
unsigned GetPanelsAtRow(const NoteData& notes, int iRow);
// Plays the step, if it is a single panel or a jump on opposite ones, and says whether it was.
// For up and down the dancer turns sideways, and stays so for fBeatsSideways.
bool Step(Model& dancer, unsigned iPanels, float fRate, float fBeatsSideways);

// Lit from the front, or cel-shaded if that is preferred.
void Draw(Model& model);
} // namespace StepDancer
