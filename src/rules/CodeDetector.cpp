/*
 * Reads button codes from theme metrics and matches them against the players' input. LoadCodes
 * fills one shared table, parsing each text into buttons, a type and a time window; until then no
 * code can match. EnteredCode looks up a table entry and asks the input queue and, for held
 * buttons, the input mapper. The other queries go through it, and DetectAndAdjustMusicOptions also
 * changes the player's options on a match.
 */
#include "rules/CodeDetector.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "input/InputMapper.h"
#include "input/InputQueue.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <span>

namespace
{
// The metric names, indexed by Code, so both lists must keep the same order: CODE_MIRROR is 12 and
// finds "Mirror". The assertion below catches a missing name but not two that are swapped.
constexpr const char* CODE_NAMES[] = {"Easier1",
                                      "Easier2",
                                      "Harder1",
                                      "Harder2",
                                      "NextSort1",
                                      "NextSort2",
                                      "NextSort3",
                                      "NextSort4",
                                      "SortMenu1",
                                      "SortMenu2",
                                      "ModeMenu1",
                                      "ModeMenu2",
                                      "Mirror",
                                      "Left",
                                      "Right",
                                      "Shuffle",
                                      "SuperShuffle",
                                      "NextTransform",
                                      "NextScrollSpeed",
                                      "PreviousScrollSpeed",
                                      "NextAccel",
                                      "NextEffect",
                                      "NextAppearance",
                                      "NextTurn",
                                      "Reverse",
                                      "HoldNotes",
                                      "Mines",
                                      "Dark",
                                      "Hidden",
                                      "RandomVanish",
                                      "CancelAll",
                                      "NextTheme",
                                      "NextTheme2",
                                      "NextAnnouncer",
                                      "NextAnnouncer2",
                                      "NextGame",
                                      "NextGame2",
                                      "NextBannerGroup",
                                      "NextBannerGroup2",
                                      "SaveScreenshot",
                                      "CancelAllPlayerOptions",
                                      "BackInEventMode"};
static_assert(std::size(CODE_NAMES) == NUM_CODES);

constexpr const char* SEPARATORS[] = {",", "-", "+"}; // by CodeItem::Type

constexpr float SECONDS_PER_SEQUENCE_STEP = 0.6f;
constexpr float SIMULTANEOUS_SECONDS = 0.05f;

// Halves are exact in a float, so a speed taken from this table can be found again with a plain
// comparison.
constexpr float SCROLL_SPEEDS[] = {0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6};

// Shared by all controllers. Matching doesn't change an item; only LoadCodes does.
std::array<CodeItem, NUM_CODES> g_Codes;

CodeItem::Type GetCodeType(const CStdStr& sText)
{
    // Plus is looked for before minus, so a text with both counts as a TAP. A text with neither is
    // a SEQUENCE, even a single name, which Load then turns down for having fewer than 2 buttons.
    for (CodeItem::Type type : {CodeItem::TAP, CodeItem::HOLD_AND_PRESS})
    {
        if (sText.find(SEPARATORS[type]) != CStdStr::npos)
            return type;
    }
    return CodeItem::SEQUENCE;
}

// Stops at the first code that matches, so the later ones are not asked and use up no presses.
bool EnteredAnyCode(GameController controller, std::initializer_list<Code> codes)
{
    return std::ranges::any_of(codes, [=](Code code) { return CodeDetector::EnteredCode(controller, code); });
}

// The speed after this one. After the last, and after one that isn't among them, comes the first.
template <typename Iterator>
float GetFollowingSpeed(Iterator first, Iterator end, float fSpeed)
{
    // With reverse iterators the same steps lead downwards. From 1.5 the way up gives 2 and the
    // way down 1; from 6 up comes 0.5, and from 0.5 down comes 6. A speed of 1.7 is not found and
    // gives 0.5 going up, 6 going down.
    Iterator it = std::find(first, end, fSpeed);
    return it == end || ++it == end ? *first : *it;
}

void ApplyOptionCode(Code code, PlayerOptions& po)
{
    // A reference, so the speed cases below write straight into the player's options.
    float& fSpeed = po.m_fScrollSpeed;
    switch (code)
    {
    case CODE_MIRROR: po.ToggleOneTurn(TURN_MIRROR); break;
    case CODE_LEFT: po.ToggleOneTurn(TURN_LEFT); break;
    case CODE_RIGHT: po.ToggleOneTurn(TURN_RIGHT); break;
    case CODE_SHUFFLE: po.ToggleOneTurn(TURN_SHUFFLE); break;
    case CODE_SUPER_SHUFFLE: po.ToggleOneTurn(TURN_SUPER_SHUFFLE); break;
    case CODE_NEXT_TRANSFORM: po.NextTransform(); break;
    case CODE_NEXT_SCROLL_SPEED:
        fSpeed = GetFollowingSpeed(std::begin(SCROLL_SPEEDS), std::end(SCROLL_SPEEDS), fSpeed);
        break;
    case CODE_PREVIOUS_SCROLL_SPEED:
        fSpeed = GetFollowingSpeed(std::rbegin(SCROLL_SPEEDS), std::rend(SCROLL_SPEEDS), fSpeed);
        break;
    case CODE_NEXT_ACCEL: po.NextAccel(); break;
    case CODE_NEXT_EFFECT: po.NextEffect(); break;
    case CODE_NEXT_APPEARANCE: po.NextAppearance(); break;
    case CODE_NEXT_TURN: po.NextTurn(); break;
    case CODE_REVERSE: po.NextScroll(); break;
    // Flips the flag, so entering the code a second time brings the holds back.
    case CODE_HOLD_NOTES: po.m_bTransforms[TRANSFORM_NOHOLDS] ^= true; break;
    case CODE_MINES: po.m_bTransforms[TRANSFORM_NOMINES] ^= true; break;
    // Any value other than exactly 1 counts as off: a partial 0.5 goes to 1 first, and to 0 at the
    // next entry.
    case CODE_DARK: po.m_fDark = po.m_fDark == 1 ? 0 : 1; break;
    case CODE_HIDDEN: po.SetOneAppearance(APPEARANCE_HIDDEN); break;
    case CODE_RANDOM_VANISH: po.SetOneAppearance(APPEARANCE_RANDOMVANISH); break;
    case CODE_CANCEL_ALL:
        // The default modifiers from the preferences are parsed after the reset, so they are what
        // remains in force.
        po.Init();
        po.FromString(PREFSMAN->m_sDefaultModifiers);
        break;
    default: break;
    }
}
} // namespace

// Clearing the buttons first means that a text that fails leaves an unusable code, not the one
// loaded before.
bool CodeItem::Load(const CStdStr& sText)
{
    buttons.clear();
    m_Type = GetCodeType(sText);
    const std::vector<CStdStr> asNames = SplitString(sText, SEPARATORS[m_Type], false);
    if (asNames.size() < 2)
    {
        // An empty text is turned down without a log line, so a theme can leave a code out.
        if (!sText.empty())
            LOG->Trace("The code '%s' is less than 2 buttons, so it will be ignored.", sText.c_str());
        return false;
    }

    for (const CStdStr& sName : asNames)
    {
        buttons.push_back(GAMESTATE->GetCurrentGame()->ButtonNameToIndex(sName));
        // One unknown name discards the whole code, since a shorter list would match on fewer
        // presses than the theme asked for.
        if (buttons.back() == GAME_BUTTON_INVALID)
        {
            LOG->Trace("The code '%s' contains an unrecognized button '%s'.", sText.c_str(), sName.c_str());
            buttons.clear();
            return false;
        }
    }

    // A sequence gets 0.6 seconds for each gap between presses: 3 buttons have 2 gaps and so 1.2
    // seconds. The other types get 0.05 seconds, whatever their length.
    fMaxSecondsBack = m_Type == SEQUENCE ? (buttons.size() - 1) * SECONDS_PER_SEQUENCE_STEP : SIMULTANEOUS_SECONDS;
    return true;
}

bool CodeItem::EnteredCode(GameController controller) const
{
    // The test for an empty list also protects the step back from the end of the buttons below.
    if (controller == GAME_CONTROLLER_INVALID || buttons.empty())
        return false;
    if (m_Type == SEQUENCE)
        return INPUTQUEUE->MatchesSequence(controller, buttons, fMaxSecondsBack);
    if (m_Type == TAP)
        return INPUTQUEUE->AllPressedRecently(controller, buttons, fMaxSecondsBack);

    // All buttons but the last must be down now, and the last must have just been pressed. The
    // held ones are tested first: for "Left-Start", a Start without Left never reaches the queue,
    // so that press is not used up here.
    const auto IsHeld = [=](GameButton button) { return INPUTMAPPER->IsButtonDown(GameInput{controller, button}); };
    return std::all_of(buttons.begin(), buttons.end() - 1, IsHeld) &&
           INPUTQUEUE->MatchesSequence(controller, std::span(buttons).last(1), fMaxSecondsBack);
}

// The button names are looked up in the current game, so both the theme and the game must be in
// place before this call.
void CodeDetector::LoadCodes(const CStdStr& sGroup)
{
    for (Code code : EnumRange(NUM_CODES))
        g_Codes[code].Load(THEME->GetMetric(sGroup.empty() ? CStdStr("CodeDetector") : sGroup, CODE_NAMES[code]));
}

bool CodeDetector::EnteredCode(GameController controller, Code code)
{
    // A code outside the table throws std::out_of_range.
    return g_Codes.at(code).EnteredCode(controller);
}

// Either code will do, and the caller doesn't learn which one was entered. The grouped queries
// below work the same way.
bool CodeDetector::EnteredEasierDifficulty(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_EASIER1, CODE_EASIER2});
}

bool CodeDetector::EnteredHarderDifficulty(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_HARDER1, CODE_HARDER2});
}

bool CodeDetector::EnteredNextSort(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_NEXT_SORT1, CODE_NEXT_SORT2, CODE_NEXT_SORT3, CODE_NEXT_SORT4});
}

bool CodeDetector::EnteredSortMenu(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_SORT_MENU1, CODE_SORT_MENU2});
}

bool CodeDetector::EnteredModeMenu(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_MODE_MENU1, CODE_MODE_MENU2});
}

bool CodeDetector::EnteredNextBannerGroup(GameController controller)
{
    return EnteredAnyCode(controller, {CODE_NEXT_BANNER_GROUP, CODE_NEXT_BANNER_GROUP2});
}

bool CodeDetector::DetectAndAdjustMusicOptions(GameController controller)
{
    // Relies on the option codes standing together in the enum, from CODE_MIRROR to
    // CODE_CANCEL_ALL; adding 1 takes in the last one. An option code placed elsewhere would not
    // be detected here. At most one code is applied in a call, the earliest in the enum that
    // matches.
    for (Code code : EnumRange(CODE_MIRROR, EnumAdd(CODE_CANCEL_ALL, 1)))
    {
        if (EnteredCode(controller, code))
        {
            const PlayerNumber pn = GAMESTATE->GetCurrentStyle()->ControllerToPlayerNumber(controller);
            ApplyOptionCode(code, GAMESTATE->m_PlayerOptions.at(pn));
            return true;
        }
    }
    return false;
}
