#pragma once

#include "input/GameInput.h"

#include <vector>

enum Code : int
{
    CODE_EASIER1,
    CODE_EASIER2,
    CODE_HARDER1,
    CODE_HARDER2,
    CODE_NEXT_SORT1,
    CODE_NEXT_SORT2,
    CODE_NEXT_SORT3,
    CODE_NEXT_SORT4,
    CODE_SORT_MENU1,
    CODE_SORT_MENU2,
    CODE_MODE_MENU1,
    CODE_MODE_MENU2,
    CODE_MIRROR,
    CODE_LEFT,
    CODE_RIGHT,
    CODE_SHUFFLE,
    CODE_SUPER_SHUFFLE,
    CODE_NEXT_TRANSFORM,
    CODE_NEXT_SCROLL_SPEED,
    CODE_PREVIOUS_SCROLL_SPEED,
    CODE_NEXT_ACCEL,
    CODE_NEXT_EFFECT,
    CODE_NEXT_APPEARANCE,
    CODE_NEXT_TURN,
    CODE_REVERSE,
    CODE_HOLD_NOTES,
    CODE_MINES,
    CODE_DARK,
    CODE_HIDDEN,
    CODE_RANDOM_VANISH,
    CODE_CANCEL_ALL,
    CODE_NEXT_THEME,
    CODE_NEXT_THEME2,
    CODE_NEXT_ANNOUNCER,
    CODE_NEXT_ANNOUNCER2,
    CODE_NEXT_GAME,
    CODE_NEXT_GAME2,
    CODE_NEXT_BANNER_GROUP,
    CODE_NEXT_BANNER_GROUP2,
    CODE_SAVE_SCREENSHOT,
    CODE_CANCEL_ALL_PLAYER_OPTIONS,
    CODE_BACK_IN_EVENT_MODE,
    NUM_CODES
};

// One button code, written with the current game's button names: "Up,Up,Down" is a sequence, "Left-Start" is Start
// pressed while Left is held, and "Up+Down" is both at once.
struct CodeItem
{
    enum Type
    {
        SEQUENCE,
        HOLD_AND_PRESS,
        TAP
    };

    std::vector<GameButton> buttons; // empty while the code is unusable
    Type m_Type = SEQUENCE;
    float fMaxSecondsBack = 0;

    // False, with a line in the log, for a text that is no code.
    bool Load(const CStdStr& sText);
    // True once for each time that the code is entered.
    bool EnteredCode(GameController controller) const;
};

// The button codes that the theme defines. Asking uses up the presses that match, so ask right after a press.
class CodeDetector
{
public:
    // To be called whenever the theme or the game changes. The default metric group is "CodeDetector".
    static void LoadCodes(const CStdStr& sGroup = "");

    static bool EnteredCode(GameController controller, Code code);
    static bool EnteredEasierDifficulty(GameController controller);
    static bool EnteredHarderDifficulty(GameController controller);
    static bool EnteredNextSort(GameController controller);
    static bool EnteredSortMenu(GameController controller);
    static bool EnteredModeMenu(GameController controller);
    static bool EnteredNextBannerGroup(GameController controller);

    // Applies an option code, if one was entered, to the options of the controller's player. Needs a current style.
    static bool DetectAndAdjustMusicOptions(GameController controller);
};
