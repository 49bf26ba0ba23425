/*
 * Puts a random song into the game state, lets the gameplay base play it as a demonstration, and
 * then opens a new jukebox. The choice is made within the initializer list, so that the song,
 * style and options are set when ScreenGameplay is constructed. MSG_NotesEnded starts the out
 * transition, whether the song has ended or Left or Right was pressed, and the MSG_GoToNextScreen
 * that follows replaces the screen.
 */
#include "screen/attract/ScreenJukebox.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "screen/attract/ScreenAttract.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenJukebox);

namespace
{
constexpr int MAX_SONGS_TRIED = 1000;

// Never empty.
std::vector<Difficulty> GetCandidateDifficulties(bool bDemonstration)
{
    std::vector<Difficulty> vDifficulties;
    if (bDemonstration)
    {
        for (const CStdStr& sName : SplitString(THEME->GetMetric("ScreenDemonstration", "DifficultiesToShow"), ","))
            vDifficulties.push_back(StringToDifficulty(sName));
        // Names that give no difficulty are dropped. If none remain, the list falls back to easy,
        // so PickOne has something to draw from.
        std::erase(vDifficulties, DIFFICULTY_INVALID);
        return vDifficulties.empty() ? std::vector{DIFFICULTY_EASY} : vDifficulties;
    }

    // Player 1's choice stands for both sides, as ScreenJukeboxMenu writes the same difficulty to
    // each. Without a choice every difficulty is a candidate.
    if (GAMESTATE->m_ChosenDifficulty[PLAYER_1] != DIFFICULTY_INVALID)
        return {GAMESTATE->m_ChosenDifficulty[PLAYER_1]};
    for (int i = 0; i < NUM_DIFFICULTIES; ++i)
        vDifficulties.push_back(static_cast<Difficulty>(i));
    return vDifficulties;
}

// The list must not be empty. SetSong checks the songs before it calls this, and
// GetCandidateDifficulties never returns an empty list.
template <typename T>
T PickOne(const std::vector<T>& vChoices)
{
    return vChoices[SharedRandom.NextInt(vChoices.size())];
}

void ChooseOptions()
{
    if (GAMESTATE->m_bJukeboxModifiers)
    {
        for (const PlayerNumber pn : EnabledPlayers())
        {
            PlayerOptions& options = GAMESTATE->m_PlayerOptions[pn];
            // The random modifiers go on top of the defaults, so the options are cleared and the
            // defaults read first.
            options.Init();
            options.FromString(PREFSMAN->m_sDefaultModifiers);
            options.ChooseRandomModifiers();
        }
    }

    GAMESTATE->m_SongOptions.Init();
    GAMESTATE->m_SongOptions.FromString(PREFSMAN->m_sDefaultModifiers);
    // Comes after the default modifiers, so that they can't bring back a fail type that would end
    // the song early.
    GAMESTATE->m_SongOptions.m_FailType = FAIL_OFF;
}
} // namespace

bool ScreenJukebox::SetSong(bool bDemonstration)
{
    std::vector<Song*> vpSongs;
    SONGMAN->GetSongs(vpSongs, GAMESTATE->m_sChosenGroup);
    const std::vector<Difficulty> vDifficulties = GetCandidateDifficulties(bDemonstration);

    // Each try draws both a song and a difficulty afresh, so a song refused once may pass later
    // with another chart. The limit ends the search when nothing suits; a false result means that
    // no try succeeded, not that each song was checked.
    for (int i = 0; i < MAX_SONGS_TRIED && !vpSongs.empty(); ++i)
    {
        Song* pSong = PickOne(vpSongs);
        if (!pSong->HasMusic() || UNLOCKMAN->SongIsLocked(pSong) || !pSong->IsDemonstrationCandidate())
            continue;
        Steps* pSteps = pSong->GetStepsByDifficulty(GAMESTATE->GetCurrentStyle()->m_StepsType, PickOne(vDifficulties));
        // A song without a chart at the drawn difficulty uses up one try, as does a generated
        // chart when the preference rules those out.
        if (!pSteps || (pSteps->IsAutogen() && !PREFSMAN->m_bAutogenSteps))
            continue;

        GAMESTATE->m_pCurSong = pSong;
        GAMESTATE->m_pCurSteps.fill(pSteps);
        return true;
    }
    return false;
}

// The result is the demonstration flag for the base, not a sign of success, so it is true on each
// path. The constructor learns of a missing song from m_pCurSong.
bool ScreenJukebox::PrepareForJukebox(const CStdStr& sName, bool bDemonstration)
{
    // A game that has no style to demonstrate gets no stage.
    if (bDemonstration && !GAMESTATE->m_pCurStyle)
        return true;

    // Has to precede SetSong, which reads the steps type of the current style.
    ScreenRequirements::RequireStyle(sName);
    GAMESTATE->m_PlayMode = PLAY_MODE_REGULAR;
    SetSong(bDemonstration);
    GAMESTATE->m_MasterPlayer = PLAYER_1;
    ChooseOptions();
    GAMESTATE->m_bDemonstration = true;
    return true;
}

ScreenJukebox::ScreenJukebox(const CStdStr& sName, bool bDemonstration)
    : ScreenGameplay("ScreenGameplay", PrepareForJukebox(sName, bDemonstration))
{
    LOG->Trace("ScreenJukebox::ScreenJukebox()");
    if (!GAMESTATE->m_pCurSong)
    {
        PostScreenMessage(MSG_GoToNextScreen);
        return;
    }

    AddTransition(m_SongIn, THEME->GetPathB("ScreenDemonstration in"));
    AddTransition(m_SongOut, THEME->GetPathB("ScreenDemonstration out"));
    m_SongIn.StartTransitioning();
    BeginDancing();
}

void ScreenJukebox::Input(const ScreenInput& input)
{
    // Left and Right are caught before AttractInput sees them, because here the out transition
    // hangs on MSG_NotesEnded and not on MSG_BeginFadingOut.
    const MenuButton button = input.MenuI.IsValid() ? input.MenuI.button : MENU_BUTTON_INVALID;
    if (input.IsFirstPress() && (button == MENU_BUTTON_LEFT || button == MENU_BUTTON_RIGHT))
        SCREENMAN->PostMessageToTopScreen(MSG_NotesEnded);
    else
        ScreenAttract::AttractInput(input, m_SongOut.IsTransitioning());
}

void ScreenJukebox::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_NotesEnded: return m_SongOut.StartTransitioning(MSG_GoToNextScreen);
    case MSG_GoToNextScreen: StopSounds(); return SCREENMAN->SetNewScreen("ScreenJukebox");
    default: return ScreenGameplay::HandleScreenMessage(message);
    }
}
