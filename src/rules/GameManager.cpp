/*
 * Holds the constant tables of games, styles and kinds of chart, and answers questions by
 * searching them. The helpers above the style table build its rows at compile time: OneSide lays
 * out one controller, SideEach and BothSides combine two, and MakeStyle adds the rest. Most
 * lookups go through FindRow, which returns the first matching row or null. Callers receive
 * pointers into the tables, so games are compared by address, and a row's position serves as its
 * index or enumeration value.
 */
#include "rules/GameManager.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/DeviceInput.h"
#include "rules/Game.h"
#include "rules/PlayerOptions.h"
#include "rules/Style.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <initializer_list>
#include <numeric>

GameManager* GAMEMAN = nullptr;

namespace
{
struct StepsTypeInfo
{
    const char* szName;
    int iNumTracks;
};

// A row's place is its StepsType value: GetInfo indexes with it and StringToStepsType derives it
// from the row found. The rows must therefore follow the order of the enumeration.
constexpr StepsTypeInfo STEPS_TYPES[NUM_STEPS_TYPES] = {
    {"dance-single", 4}, {"dance-double", 8}, {"dance-couple", 8}, {"dance-solo", 6}, {"lights-cabinet", 8},
};

constexpr int NO_KEY = Game::NO_DEFAULT_KEY;
// Maps each judgment to itself, in the order that Game::MapJudgment walks through: entry i is for
// the judgment i steps below Marvelous.
constexpr std::array JUDGMENTS_UNCHANGED = {TNS_MARVELOUS, TNS_PERFECT, TNS_GREAT, TNS_GOOD, TNS_BOO};

const Game GAMES[NUM_GAMES] = {
    {
        .m_szName = "dance",
        .m_szDescription = "Torvell",
        .m_iButtonsPerController = NUM_DANCE_BUTTONS,
        .m_szButtonNames = {"Left", "Right", "Up", "Down", "", "", "Start", "Back", "", "", "Speed Up", "Speed Down"},
        .m_szButtonMenuHints = {"(MenuLeft)", "(MenuRight)", "(MenuUp)", "(MenuDown)"},
        .m_MenuButtonPrimary = {DANCE_BUTTON_MENULEFT, DANCE_BUTTON_MENURIGHT, DANCE_BUTTON_MENUUP,
                                DANCE_BUTTON_MENUDOWN, DANCE_BUTTON_START, DANCE_BUTTON_BACK, DANCE_BUTTON_COIN,
                                DANCE_BUTTON_OPERATOR},
        .m_MenuButtonSecondary = {DANCE_BUTTON_LEFT, DANCE_BUTTON_RIGHT, DANCE_BUTTON_UP, DANCE_BUTTON_DOWN,
                                  DANCE_BUTTON_START, DANCE_BUTTON_BACK, DANCE_BUTTON_COIN, DANCE_BUTTON_OPERATOR},
        .m_iDefaultKeys = {{KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, NO_KEY, NO_KEY, KEY_ENTER, KEY_ESC, KEY_DEL,
                            KEY_PGDN, KEY_HOME, KEY_END, NO_KEY, NO_KEY},
                           {}},
        .m_JudgmentMap = JUDGMENTS_UNCHANGED,
    },
    {
        .m_szName = "lights",
        .m_szDescription = "Lights",
        .m_iButtonsPerController = 16,
        .m_szButtonNames = {"MarqueeUpLeft", "MarqueeUpRight", "MarqueeLrLeft", "MarqueeLrRight", "ButtonsLeft",
                            "ButtonsRight", "BassLeft", "BassRight", "Start", "Back", "MenuLeft", "MenuRight", "MenuUp",
                            "MenuDown", "Insert Coin", "Operator"},
        .m_szButtonMenuHints = {"", "", "", "", "", "", "", "", "", "", "(dedicated)", "(dedicated)", "(dedicated)",
                                "(dedicated)"},
        .m_MenuButtonPrimary = {10, 11, 12, 13, 8, 9, 14, 15},
        .m_MenuButtonSecondary = {0, 1, 2, 3, 8, 9, 14, 15},
        .m_iDefaultKeys = {{'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', KEY_ENTER, KEY_ESC, KEY_DEL, KEY_PGDN, KEY_HOME,
                            KEY_END, KEY_F1, KEY_SCRLLOCK},
                           {NO_KEY}},
        .m_JudgmentMap = JUDGMENTS_UNCHANGED,
    },
};

// These two point at rows by number, so they must be changed along with the order of GAMES.
constexpr const Game* DANCE = &GAMES[0];
constexpr const Game* LIGHTS = &GAMES[1];

using Columns = std::array<StyleColumn, NUM_STYLE_COLUMNS>;
constexpr float COLUMN_WIDTH = 64;

// The buttons of one controller as adjacent columns, centred on the note field.
constexpr Columns OneSide(GameController controller, std::initializer_list<GameButton> buttons, int iFirstTrack = 0)
{
    Columns columns{};
    // Half the distance between the first and last column, counted in columns. For four buttons it
    // is 1.5, which puts them at -96, -32, 32 and 96.
    const float fMiddle = static_cast<float>(buttons.size() - 1) / 2;
    int iCol = 0;
    for (GameButton button : buttons)
    {
        columns[iCol] = {iFirstTrack + iCol, controller, button, (static_cast<float>(iCol) - fMiddle) * COLUMN_WIDTH};
        ++iCol;
    }
    return columns;
}

// With a first track of 0 both players read the same tracks, as in "versus". With 4, as in
// "couple", player 1 reads tracks 0 to 3 and player 2 reads 4 to 7.
constexpr PerPlayer<Columns> SideEach(std::initializer_list<GameButton> buttons, int iFirstTrackOfPlayer2 = 0)
{
    return {OneSide(GAME_CONTROLLER_1, buttons), OneSide(GAME_CONTROLLER_2, buttons, iFirstTrackOfPlayer2)};
}

// Both controllers in one note field, whichever player's it is.
constexpr PerPlayer<Columns> BothSides(std::initializer_list<GameButton> buttons, float fGap)
{
    const int iCount = static_cast<int>(buttons.size());
    // Each half moves outward by half of its own width plus half the gap. Four panels without a
    // gap shift by 128 and run evenly from -224 to 224. A gap of 64 shifts them by 160, leaving
    // the inner columns at -64 and 64, with room for one column between them.
    const float fShift = (static_cast<float>(iCount) * COLUMN_WIDTH + fGap) / 2;
    // The second controller's tracks continue after the first's, so four buttons a side cover
    // tracks 0 to 7 without overlap.
    const PerPlayer<Columns> sides = SideEach(buttons, iCount);

    Columns columns{};
    for (int i = 0; i < iCount; ++i)
    {
        columns[i] = sides[PLAYER_1][i];
        columns[i].fXOffset -= fShift;
        columns[iCount + i] = sides[PLAYER_2][i];
        columns[iCount + i].fXOffset += fShift;
    }
    // Both players get the same layout, since either of them may be the one who plays on both
    // controllers.
    return {columns, columns};
}

constexpr std::initializer_list<GameButton> FOUR_PANELS = {DANCE_BUTTON_LEFT, DANCE_BUTTON_DOWN, DANCE_BUTTON_UP,
                                                           DANCE_BUTTON_RIGHT};
constexpr std::initializer_list<GameButton> SIX_PANELS = {DANCE_BUTTON_LEFT, DANCE_BUTTON_UPLEFT,  DANCE_BUTTON_DOWN,
                                                          DANCE_BUTTON_UP,   DANCE_BUTTON_UPRIGHT, DANCE_BUTTON_RIGHT};
constexpr std::initializer_list<GameButton> LAMPS = {0, 1, 2, 3, 4, 5, 6, 7};

constexpr PerPlayer<int> APART = {160, 480};
constexpr PerPlayer<int> CENTERED = {320, 320};

// Single bits, so that a row of the style table can combine its uses with |. MakeStyle splits them
// up into the separate flags of Style.
enum StyleUse
{
    GAMEPLAY = 1 << 0,
    EDIT = 1 << 1,
    DEMONSTRATION = 1 << 2,
    HOW_TO_PLAY = 1 << 3,
    BEGINNER_HELPER = 1 << 4
};

constexpr Style MakeStyle(const Game* pGame, const char* szName, int iUses, StepsType st, StyleType type,
                          PerPlayer<int> iCenterX, int iNumCols, const PerPlayer<Columns>& columns)
{
    Style style{
        .m_pGame = pGame,
        .m_bForGameplay = (iUses & GAMEPLAY) != 0,
        .m_bForEdit = (iUses & EDIT) != 0,
        .m_bForDemonstration = (iUses & DEMONSTRATION) != 0,
        .m_bForHowToPlay = (iUses & HOW_TO_PLAY) != 0,
        .m_szName = szName,
        .m_StepsType = st,
        .m_StyleType = type,
        .m_iCenterX = iCenterX,
        .m_iColsPerPlayer = iNumCols,
        .m_Columns = columns,
        .m_iColumnDrawOrder = {},
        .m_bZoomOutWithTwoPlayers = false,
        .m_bAllowsBeginnerHelper = (iUses & BEGINNER_HELPER) != 0,
    };
    // Draws the columns in index order. The whole array is filled, not just the columns that the
    // style uses.
    std::iota(style.m_iColumnDrawOrder.begin(), style.m_iColumnDrawOrder.end(), 0);
    return style;
}

// The order matters where a search can match several rows, because the first one wins, and lists
// come out in this order too. NUM_STYLES must match the number of rows: too many rows don't
// compile, but too few would leave empty styles at the end for the searches to run into.
constexpr Style STYLES[NUM_STYLES] = {
    MakeStyle(DANCE, "single", GAMEPLAY | EDIT | HOW_TO_PLAY | BEGINNER_HELPER, STEPS_TYPE_DANCE_SINGLE,
              ONE_PLAYER_ONE_CREDIT, APART, 4, SideEach(FOUR_PANELS)),
    MakeStyle(DANCE, "versus", GAMEPLAY | DEMONSTRATION | BEGINNER_HELPER, STEPS_TYPE_DANCE_SINGLE,
              TWO_PLAYERS_TWO_CREDITS, APART, 4, SideEach(FOUR_PANELS)),
    MakeStyle(DANCE, "double", GAMEPLAY | EDIT, STEPS_TYPE_DANCE_DOUBLE, ONE_PLAYER_TWO_CREDITS, CENTERED, 8,
              BothSides(FOUR_PANELS, 0)),
    MakeStyle(DANCE, "couple", GAMEPLAY | BEGINNER_HELPER, STEPS_TYPE_DANCE_COUPLE, TWO_PLAYERS_TWO_CREDITS, APART, 4,
              SideEach(FOUR_PANELS, 4)),
    MakeStyle(DANCE, "solo", GAMEPLAY | EDIT, STEPS_TYPE_DANCE_SOLO, ONE_PLAYER_ONE_CREDIT, CENTERED, 6,
              SideEach(SIX_PANELS)),
    MakeStyle(DANCE, "couple-edit", EDIT, STEPS_TYPE_DANCE_COUPLE, ONE_PLAYER_ONE_CREDIT, APART, 8,
              BothSides(FOUR_PANELS, COLUMN_WIDTH)),
    MakeStyle(LIGHTS, "cabinet", GAMEPLAY | EDIT, STEPS_TYPE_LIGHTS_CABINET, ONE_PLAYER_ONE_CREDIT, CENTERED, 8,
              SideEach(LAMPS)),
};

// Taking the table by reference keeps its size and returns the address of the real row, not of a
// copy. Callers depend on that when they subtract the start of the table to get an index.
template <typename Row, std::size_t N, typename Predicate>
const Row* FindRow(const Row (&table)[N], Predicate matches)
{
    const Row* pRow = std::ranges::find_if(table, matches);
    return pRow == std::end(table) ? nullptr : pRow;
}

const StepsTypeInfo& GetInfo(StepsType st)
{
    // Guards the index into the table, so an invalid StepsType stops here with its number in the
    // message.
    ASSERT_M(st >= 0 && st < NUM_STEPS_TYPES, FormatString("%i", st));
    return STEPS_TYPES[st];
}

} // namespace

const Game* GameManager::GetDefaultGame()
{
    return DANCE;
}

const Game* GameManager::GetGameFromIndex(int index)
{
    ASSERT(index >= 0);
    ASSERT(index < NUM_GAMES);
    return &GAMES[index];
}

int GameManager::GetIndexFromGame(const Game* pGame)
{
    // Compares addresses, not names, so a copy of a Game isn't recognized and fails the assertion
    // below.
    const Game* pRow = FindRow(GAMES, [=](const Game& game) { return &game == pGame; });
    ASSERT(pRow);
    return static_cast<int>(pRow - GAMES);
}

const Game* GameManager::StringToGameType(const CStdStr& sName)
{
    return FindRow(GAMES, [&](const Game& game) { return sName.EqualsNoCase(game.m_szName); });
}

bool GameManager::IsGameEnabled(const Game* pGame)
{
    // Asks the note skin manager anew on every call, so the answer follows the skins it reports at
    // that moment.
    return std::ranges::any_of(NOTESKIN->GetNoteSkinNames(pGame, false), [](const CStdStr& sSkin)
                               { return sSkin.EqualsNoCase(PlayerOptions::DEFAULT_NOTE_SKIN); });
}

std::vector<const Game*> GameManager::GetEnabledGames()
{
    std::vector<const Game*> vpGames;
    for (const Game& game : GAMES)
    {
        if (IsGameEnabled(&game))
            vpGames.push_back(&game);
    }
    return vpGames;
}

const Style* GameManager::GameAndStringToStyle(const Game* pGame, const CStdStr& sName)
{
    // Both parts have to match, since a style name is looked up within one game. "single" with the
    // lights game gives null.
    return FindRow(STYLES,
                   [&](const Style& style) { return style.m_pGame == pGame && sName.EqualsNoCase(style.m_szName); });
}

std::vector<const Style*> GameManager::GetStylesForGame(const Game* pGame, bool bForEditor)
{
    std::vector<const Style*> vpStyles;
    for (const Style& style : STYLES)
    {
        // The two lists differ: "versus" and "couple" can be played but not edited, while
        // "couple-edit" is only for the editor.
        if (style.m_pGame == pGame && (bForEditor ? style.m_bForEdit : style.m_bForGameplay))
            vpStyles.push_back(&style);
    }
    return vpStyles;
}

const Style* GameManager::GetEditorStyleForStepsType(StepsType st)
{
    // Searches the styles of all games, as the kind of chart alone decides. For dance-couple it
    // passes over "couple", which isn't for editing, and finds "couple-edit". The assertion
    // requires every kind of chart that is asked for to have an editor style.
    const Style* pStyle =
        FindRow(STYLES, [=](const Style& style) { return style.m_StepsType == st && style.m_bForEdit; });
    ASSERT(pStyle);
    return pStyle;
}

const Style* GameManager::GetDemonstrationStyleForGame(const Game* pGame)
{
    return FindRow(STYLES, [=](const Style& style) { return style.m_pGame == pGame && style.m_bForDemonstration; });
}

const Style* GameManager::GetHowToPlayStyleForGame(const Game* pGame)
{
    return FindRow(STYLES, [=](const Style& style) { return style.m_pGame == pGame && style.m_bForHowToPlay; });
}

CStdStr GameManager::StyleToThemedString(const Style* pStyle)
{
    return THEME->GetMetricOrName("Style", CapitalizeFirst(pStyle->m_szName));
}

std::vector<StepsType> GameManager::GetStepsTypesForGame(const Game* pGame)
{
    std::vector<StepsType> vTypes;
    for (StepsType st : EnumRange(NUM_STEPS_TYPES))
    {
        // Going through the kinds of chart instead of the styles lists each kind once, although
        // "single" and "versus" share dance-single.
        if (FindRow(STYLES, [=](const Style& style) { return style.m_pGame == pGame && style.m_StepsType == st; }))
            vTypes.push_back(st);
    }
    return vTypes;
}

int GameManager::StepsTypeToNumTracks(StepsType st)
{
    return GetInfo(st).iNumTracks;
}

CStdStr GameManager::StepsTypeToString(StepsType st)
{
    return GetInfo(st).szName;
}

CStdStr GameManager::StepsTypeToThemedString(StepsType st)
{
    return THEME->GetMetricOrName("StepsType", StepsTypeToString(st));
}

StepsType GameManager::StringToStepsType(const CStdStr& sName)
{
    // The table's names are in lower case and are compared exactly below, so a lower-case copy is
    // what makes the lookup ignore case.
    CStdStr sType = sName;
    sType.ToLower();
    // Older spellings that chart files may use.
    if (sType == "ez2-single-hard")
        sType = "ez2-single";
    else if (sType == "para")
        sType = "para-single";

    // The distance from the start of the table is the value: "dance-solo" is in row 3 and gives 3.
    if (const StepsTypeInfo* pInfo =
            FindRow(STEPS_TYPES, [&](const StepsTypeInfo& info) { return sType == info.szName; }))
        return static_cast<StepsType>(pInfo - STEPS_TYPES);

    // The caller can't tell this fallback from a real dance-single by the result; only the log
    // shows the difference.
    LOG->Warn("Invalid StepsType string '%s' encountered.  Assuming this is 'dance-single'.", sType.c_str());
    return STEPS_TYPE_DANCE_SINGLE;
}
