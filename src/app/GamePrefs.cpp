/*
 * Loads, checks and saves the choices that belong to each game, in an ini section named after the
 * game. Reading settles on a playable game first, since its name picks the section from which the
 * announcer and theme come. Switching games and resetting both build on that read and then reread
 * the key maps, which follow the current game. Both gather failed saves while they work and report
 * them together at the end.
 */
#include "app/GamePrefs.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "display/CoreTextureManager.h"
#include "file/IniFile.h"
#include "input/CoreInput.h"
#include "input/InputMapper.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "theme/AnnouncerManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* GAME_PREFS_PATH = "Data/GamePrefs.ini";
constexpr const char* STATIC_PREFS_PATH = "Data/Static.ini";

void MakeSureGameIsPlayable()
{
    // A reference to the game state's own pointer, so the assignments below change the current
    // game itself.
    const Game*& pGame = GAMESTATE->m_pCurGame;
    const Game* pDefault = GAMEMAN->GetDefaultGame();
    if (pGame && !GAMEMAN->IsGameEnabled(pGame))
    {
        LOG->Warn("Default note skin for \"%s\" missing, reverting to \"%s\"", pGame->m_szName, pDefault->m_szName);
        pGame = nullptr;
    }
    if (!pGame)
        pGame = pDefault;
    // The default game is checked too, as nothing is left to fall back on: without its note skin
    // the start can't go on.
    if (!GAMEMAN->IsGameEnabled(pGame))
        CoreException::Throw("Default note skin for \"%s\" missing", pGame->m_szName);
}

void MakeSureThemeExists()
{
    if (THEME->DoesThemeExist(THEME->GetCurThemeName()))
        return;
    const CStdStr sGameName = GAMESTATE->m_pCurGame->m_szName;
    THEME->SwitchThemeAndLanguage(THEME->DoesThemeExist(sGameName) ? sGameName : "default", THEME->GetCurLanguage());
    TEXTUREMAN->GarbageCollect(true);
}

// What a game switch or a reset saves by itself. Every save is tried, and the failures are said once at the end.
class SaveFailures
{
public:
    // A name is kept once however often its save fails: a game switch saves the options twice, and
    // two failures still give one entry.
    void Note(bool bSaved, const char* szWhat)
    {
        if (!bSaved && std::ranges::find(m_asNames, szWhat) == m_asNames.end())
            m_asNames.push_back(szWhat);
    }
    void Report() const
    {
        if (!m_asNames.empty())
            SCREENMAN->ReportFailedSaves(m_asNames);
    }

private:
    std::vector<CStdStr> m_asNames;
};

constexpr const char* OPTIONS = "the options";
constexpr const char* KEY_MAPS = "the key maps";

void CheckInputDevicesChanged(SaveFailures& failures)
{
    const CStdStr sDevices = INPUTMAN ? INPUTMAN->GetJoinedDescriptions() : "";
    CStdStr& sLastSeen = PREFSMAN->m_sLastSeenInputDevices;
    if (sDevices == sLastSeen)
        return;

    LOG->Info("Input devices changed from '%s' to '%s'.", sLastSeen.c_str(), sDevices.c_str());
    if (PREFSMAN->m_bAutoMapJoysticks)
    {
        LOG->Info("Remapping joysticks.");
        INPUTMAPPER->AutoMapJoysticksForCurrentGame();
        // The next reset rereads the key maps, and by then these devices are no longer new.
        failures.Note(INPUTMAPPER->SaveMappingsToDisk(), KEY_MAPS);
    }
    // Noted even when automatic mapping is off, so that one change is logged once and not at every
    // reset.
    sLastSeen = sDevices;
}
} // namespace

void ReadGamePrefsFromDisk(bool bSwitchToLastPlayedGame)
{
    ASSERT(GAMESTATE);
    ASSERT(ANNOUNCER);
    ASSERT(THEME);

    IniFile ini;
    ini.ReadFile(GAME_PREFS_PATH);
    ini.ReadFile(STATIC_PREFS_PATH);

    if (bSwitchToLastPlayedGame)
    {
        ASSERT(GAMEMAN != NULL);
        CStdStr sGame;
        // With no game saved, the pointer becomes null and the check below puts the default game
        // in its place.
        GAMESTATE->m_pCurGame = ini.GetValue("Options", "Game", sGame) ? GAMEMAN->StringToGameType(sGame) : nullptr;
    }
    MakeSureGameIsPlayable();

    const CStdStr sGameName = GAMESTATE->m_pCurGame->m_szName;
    // The game's own name stands in for an announcer or theme that the file doesn't give.
    CStdStr sAnnouncer = sGameName;
    CStdStr sTheme = sGameName;
    ini.GetValue(sGameName, "Announcer", sAnnouncer);
    ini.GetValue(sGameName, "Theme", sTheme);
    ini.GetValue(sGameName, "DefaultModifiers", PREFSMAN->m_sDefaultModifiers);

    ANNOUNCER->SwitchAnnouncer(sAnnouncer);
    THEME->SwitchThemeAndLanguage(sTheme, PREFSMAN->m_sLanguage);
}

bool SaveGamePrefsToDisk()
{
    if (!GAMESTATE)
        return true;

    const CStdStr sGameName = GAMESTATE->m_pCurGame->m_szName;
    IniFile ini;
    // Read first, so that writing the file back keeps the sections of the other games.
    ini.ReadFile(GAME_PREFS_PATH);
    ini.SetValue(sGameName, "Announcer", ANNOUNCER->GetCurAnnouncerName());
    ini.SetValue(sGameName, "Theme", THEME->GetCurThemeName());
    ini.SetValue(sGameName, "DefaultModifiers", PREFSMAN->m_sDefaultModifiers);
    ini.SetValue("Options", "Game", sGameName);
    return ini.WriteFile(GAME_PREFS_PATH);
}

void ChangeCurrentGame(const Game* g)
{
    ASSERT(g);
    SaveFailures failures;
    // Both saves must come before the pointer changes: the section written is that of the current
    // game.
    failures.Note(SaveGamePrefsToDisk(), OPTIONS);
    failures.Note(INPUTMAPPER->SaveMappingsToDisk(), KEY_MAPS);
    GAMESTATE->m_pCurGame = g;
    ReadGamePrefsFromDisk(false);
    INPUTMAPPER->ReadMappingsFromDisk();
    // Saved again so that the file names the new game as the last one played.
    failures.Note(SaveGamePrefsToDisk(), OPTIONS);
    failures.Report();
}

void ResetToInitialScreen(bool bGoToFirstScreen)
{
    ReadGamePrefsFromDisk(true);
    INPUTMAPPER->ReadMappingsFromDisk();
    GAMESTATE->Reset();
    MakeSureThemeExists();
    SaveFailures failures;
    failures.Note(SaveGamePrefsToDisk(), OPTIONS);
    // After the key maps are read, or the reading would replace the fresh joystick mapping.
    CheckInputDevicesChanged(failures);

    if (bGoToFirstScreen)
    {
        SCREENMAN->SetNewScreenNamedBy("Common", PREFSMAN->m_bFirstRun ? "FirstRunInitialScreen" : "InitialScreen");
        // Cleared after the screen is chosen but before the save, so that the first-run screen
        // isn't chosen again.
        PREFSMAN->m_bFirstRun = false;
        failures.Note(PREFSMAN->SaveGlobalPrefsToDisk(), OPTIONS);
    }
    failures.Report();
}
