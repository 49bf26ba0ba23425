#pragma once

#include "core/CStdStr.h"
#include "rules/StepsType.h"

#include <vector>

struct Game;
struct Style;

inline constexpr int NUM_GAMES = 2;
inline constexpr int NUM_STYLES = 7;

// The built-in tables of games, styles and kinds of chart. They never change, so the lookups need no instance.
// Names are compared without regard to case, and lists come in table order.
class GameManager
{
public:
    static const Game* GetDefaultGame();
    static const Game* GetGameFromIndex(int index);
    static int GetIndexFromGame(const Game* pGame);
    // Null for an unknown name.
    static const Game* StringToGameType(const CStdStr& sName);
    // A game can be played once it has a note skin named "default".
    static bool IsGameEnabled(const Game* pGame);
    static std::vector<const Game*> GetEnabledGames();

    // Null for an unknown name.
    static const Style* GameAndStringToStyle(const Game* pGame, const CStdStr& sName);
    static std::vector<const Style*> GetStylesForGame(const Game* pGame, bool bForEditor = false);
    static const Style* GetEditorStyleForStepsType(StepsType st);
    // Null when the game has no such style, as the lights game doesn't.
    static const Style* GetDemonstrationStyleForGame(const Game* pGame);
    static const Style* GetHowToPlayStyleForGame(const Game* pGame);
    static CStdStr StyleToThemedString(const Style* pStyle);

    static std::vector<StepsType> GetStepsTypesForGame(const Game* pGame);
    static int StepsTypeToNumTracks(StepsType st);
    static CStdStr StepsTypeToString(StepsType st);
    static CStdStr StepsTypeToThemedString(StepsType st);
    // Warns about an unknown name and gives dance-single.
    static StepsType StringToStepsType(const CStdStr& sName);
};

extern GameManager* GAMEMAN;
