#pragma once

#include "rules/PlayMode.h"
#include "rules/PlayerNumber.h"
#include "support/TestTheme.h"

#include <memory>
#include <string_view>
#include <vector>

class GameRoot;

// Every manager that needs no display or input device, brought up over a game folder in the program's own order:
// THEME, NOTESKIN, ANNOUNCER, GAMESTATE, GAMEMAN, SOUNDMAN (Null driver), BOOKKEEPER, LIGHTSMAN, INPUTFILTER,
// INPUTMAPPER, INPUTQUEUE, SONGINDEX, BANNERCACHE, SONGMAN, CRYPTMAN, MEMCARDMAN, PROFILEMAN, UNLOCKMAN and NSMAN. The
// game is "dance", freshly reset. Declare it right after the GameRoot.
//
// Songs and courses that are in the folder by then are loaded; call SONGMAN->Reload() after writing more.
class TestGame
{
public:
    // The metrics, in INI form, are added to the test theme's.
    explicit TestGame(const GameRoot& root, std::string_view sMetrics = "");
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;
    ~TestGame();

    // Joins a player and sets the style and the play mode, as the menus would. Loads no profile.
    static void Start(const char* szStyle = "single", PlayMode mode = PLAY_MODE_REGULAR, PlayerNumber pn = PLAYER_1);
    // Creates a local profile and makes it the one that the player's side loads when the players are finalised.
    static void AddDefaultLocalProfile(PlayerNumber pn, const char* szName);

    TestTheme theme;

private:
    template <typename Manager, typename... Arguments>
    void Create(Manager*& pGlobal, Arguments... arguments);
    void ShutDown();

    // Each deletes one manager when it is dropped.
    std::vector<std::shared_ptr<void>> m_Managers;
};
