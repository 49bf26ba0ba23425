/*
 * Brings up the game's global managers over a test folder and takes them down in reverse. Create
 * makes each manager, publishes it in its global and stores a handle that deletes it and clears
 * the global again. The order of the calls in the constructor is therefore also the order of
 * teardown, read backwards. Start and AddDefaultLocalProfile then set up the shared game state and
 * preferences for a test.
 */
#include "support/TestGame.h"

#include "core/PrefsManager.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "input/InputQueue.h"
#include "input/LightsManager.h"
#include "network/NetworkSyncManager.h"
#include "profile/Bookkeeper.h"
#include "profile/CryptManager.h"
#include "profile/MemoryCardManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/BannerCache.h"
#include "song/SongCacheIndex.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "sound/CoreSoundManager.h"
#include "support/GameRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
constexpr const char* DEFAULT_CHARACTER_INI = "Characters/default/character.ini";

// The caller's metrics are appended to this text, so lines given without a section header of their
// own would land in [RadarValues].
constexpr const char* LIBRARY_METRICS = R"([SongManager]
NumGroupColors=1
GroupColor1=1,1,1,1
ExtraColorMeter=10
[RadarValues]
WriteComplexValues=1
WriteSimpleValues=1
)";
} // namespace

// The handle is a shared_ptr<void>, so managers of unrelated types fit in one list while each is
// deleted as its own type. The global is cleared only after the delete, so a manager's destructor
// can still reach itself through it.
template <typename Manager, typename... Arguments>
void TestGame::Create(Manager*& pGlobal, Arguments... arguments)
{
    pGlobal = new Manager(arguments...);
    m_Managers.emplace_back(pGlobal,
                            [&pGlobal](Manager* pManager)
                            {
                                delete pManager;
                                pGlobal = nullptr;
                            });
}

TestGame::TestGame(const GameRoot& root, std::string_view sMetrics)
    : theme(root, std::string(LIBRARY_METRICS).append(sMetrics))
{
    if (!root.Exists(DEFAULT_CHARACTER_INI))
        root.WriteFile(DEFAULT_CHARACTER_INI, "[Character]\n");

    try
    {
        Create(GAMESTATE);
        Create(GAMEMAN);
        // The game must be chosen before the note skins are refreshed, as they are read for that
        // game.
        GAMESTATE->m_pCurGame = GameManager::GetDefaultGame();
        NOTESKIN->RefreshNoteSkinData(GAMESTATE->m_pCurGame);
        Create(SOUNDMAN);
        SOUNDMAN->Init("Null");
        Create(BOOKKEEPER);
        Create(LIGHTSMAN, "Null");
        Create(INPUTFILTER);
        Create(INPUTMAPPER);
        Create(INPUTQUEUE);
        Create(SONGINDEX);
        Create(BANNERCACHE);
        Create(SONGMAN);
        SONGMAN->InitAll(nullptr);
        Create(CRYPTMAN);
        Create(MEMCARDMAN);
        Create(PROFILEMAN);
        PROFILEMAN->Init();
        Create(UNLOCKMAN);
        Create(NSMAN, nullptr);
        GAMESTATE->Reset();
    }
    catch (...)
    {
        // A constructor that throws gets no destructor call, so the managers made so far are
        // dropped here, in the right order.
        ShutDown();
        throw;
    }
}

TestGame::~TestGame()
{
    ShutDown();
}

void TestGame::ShutDown()
{
    // The statistics are globals that outlive this object; they are emptied while the managers
    // still exist.
    g_CurStageStats = StageStats();
    g_vPlayedStageStats.clear();
    // Dropped from the back: NSMAN goes first and GAMESTATE last. Clearing the vector would not
    // promise that order.
    while (!m_Managers.empty())
        m_Managers.pop_back();
}

void TestGame::Start(const char* szStyle, PlayMode mode, PlayerNumber pn)
{
    GAMESTATE->JoinPlayer(pn);
    GAMESTATE->m_pCurStyle = GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, szStyle);
    GAMESTATE->m_PlayMode = mode;
    // Every other type of style occupies both sides, whichever player joined.
    if (GAMESTATE->m_pCurStyle->m_StyleType != ONE_PLAYER_ONE_CREDIT)
        GAMESTATE->m_bSideJoined.fill(true);
}

void TestGame::AddDefaultLocalProfile(PlayerNumber pn, const char* szName)
{
    std::vector<CStdStr> asIDsBefore;
    PROFILEMAN->GetLocalProfileIDs(asIDsBefore);
    // On failure this leaves the function, and the preference keeps its value.
    ASSERT_TRUE(PROFILEMAN->CreateLocalProfile(szName));
    std::vector<CStdStr> asIDs;
    PROFILEMAN->GetLocalProfileIDs(asIDs);
    for (const CStdStr& sID : asIDs)
    {
        // The new ID is the one missing from the earlier list: with A before and A and B after, B
        // is taken.
        if (std::ranges::find(asIDsBefore, sID) == asIDsBefore.end())
            PREFSMAN->m_sDefaultLocalProfileID[pn] = sID;
    }
}
