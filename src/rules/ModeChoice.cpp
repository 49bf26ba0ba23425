/*
 * Reads a menu choice from a line of commands, tells whether it can be played now, and carries it
 * out on the game state. Load fills the fields and marks the choice invalid when something isn't
 * found. IsPlayable then checks credits, mode, style and screen against the current state. Apply
 * writes the fields that are set into the game state for one player, and ApplyToAllPlayers does so
 * for each and then changes the screen. A field left unset changes nothing when applied.
 */
#include "rules/ModeChoice.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/CoinMode.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Premium.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "theme/AnnouncerManager.h"

#include <algorithm>

namespace
{
// Two note fields this wide don't fit side by side.
constexpr int TOO_MANY_COLUMNS_TO_BATTLE = 6;

// Credits already paid, plus those that could still be paid when reconciling is delayed. In pay
// mode, 7 coins at 3 to a credit add 2. In the other modes NUM_PLAYERS is added, which covers the
// dearest style, at 2 credits, even with nobody joined if there are two players.
int GetAvailableCredits()
{
    int iCredits = ModeChoice::CreditsPaid();
    if (PREFSMAN->m_bDelayedCreditsReconcile)
        iCredits +=
            PREFSMAN->GetCoinMode() == COIN_PAY ? GAMESTATE->m_iCoinCount / PREFSMAN->m_iCoinsPerCredit : NUM_PLAYERS;
    return iCredits;
}

CStdStr FindObstacleToStyle(const Style* pStyle)
{
    const int iRequired = ModeChoice::CreditsForStyle(pStyle);
    const int iAvailable = GetAvailableCredits();
    if (iAvailable < iRequired)
        return FormatString("need %i credits, have %i", iRequired, iAvailable);
    if (pStyle->m_StyleType == ONE_PLAYER_ONE_CREDIT && GAMESTATE->GetNumSidesJoined() > 1)
        return "too many players joined for ONE_PLAYER_ONE_CREDIT";
    return "";
}

CStdStr FindObstacleToScreen(const CStdStr& sScreen)
{
    // Editing courses needs songs as well. Courses are checked first, so when both are missing the
    // message is about courses.
    const bool bNeedsCourses = sScreen.EqualsNoCase("ScreenEditCoursesMenu");
    const bool bNeedsSongs =
        bNeedsCourses || sScreen.EqualsNoCase("ScreenJukeboxMenu") || sScreen.EqualsNoCase("ScreenEditMenu");
    if (bNeedsCourses && SONGMAN->GetNumCourses() == 0)
        return "No courses are installed";
    if (bNeedsSongs && SONGMAN->GetNumSongs() == 0)
        return "No songs are installed";
    return "";
}

// A null pWanted is a field that the choice leaves open, and so it matches whatever is current.
template <typename T>
bool IsUnsetOr(const T* pWanted, const T* pCurrent)
{
    return !pWanted || pWanted == pCurrent;
}
} // namespace

// Commands are separated by ";" and their parts by ",", with the keyword first and in any case, as
// in "style,single;steps,hard". The steps are held back until the loop is over, so they may stand
// before the song or style in the text. They are skipped if another command has already made the
// choice invalid.
void ModeChoice::Load(int iIndex, const CStdStr& sCommands)
{
    m_iIndex = iIndex;
    m_bInvalid = false;

    // The chart can only be looked up once the song and the style are known.
    CStdStr sSteps;
    for (const CStdStr& sCommand : SplitString(sCommands, ";"))
    {
        std::vector<CStdStr> asBits = SplitString(sCommand, ",");
        if (asBits.empty())
            continue;
        const CStdStr sKeyword = asBits.front().ToLower();
        asBits.erase(asBits.begin());

        if (sKeyword == "steps")
            sSteps = JoinStrings(",", asBits);
        else
            LoadCommand(sKeyword, asBits);
    }

    if (!m_bInvalid && !sSteps.empty())
        LoadSteps(sSteps);
}

void ModeChoice::LoadCommand(const CStdStr& sKeyword, const std::vector<CStdStr>& asBits)
{
    // The parts are joined again, so a song title or a modifier list that contains commas arrives
    // whole.
    const CStdStr sValue = JoinStrings(",", asBits);
    if (sKeyword == "game")
    {
        m_pGame = GameManager::StringToGameType(sValue);
        // The |= keeps an earlier failure: a later command that succeeds can't make the choice
        // valid again. Game, style, play mode and difficulty leave no reason text when they fail.
        m_bInvalid |= !m_pGame;
    }
    else if (sKeyword == "style")
    {
        m_pStyle = GameManager::GameAndStringToStyle(GAMESTATE->m_pCurGame, sValue);
        m_bInvalid |= !m_pStyle;
    }
    else if (sKeyword == "playmode")
    {
        m_PlayMode = StringToPlayMode(sValue);
        m_bInvalid |= m_PlayMode == PLAY_MODE_INVALID;
    }
    else if (sKeyword == "difficulty")
    {
        m_Difficulty = StringToDifficulty(sValue);
        m_bInvalid |= m_Difficulty == DIFFICULTY_INVALID;
    }
    else if (sKeyword == "song")
    {
        m_pSong = SONGMAN->FindSong(sValue);
        if (!m_pSong)
            Invalidate(FormatString("Song \"%s\" not found", sValue.c_str()));
    }
    else if (sKeyword == "course")
    {
        m_pCourse = SONGMAN->FindCourse(sValue);
        if (!m_pCourse)
            Invalidate(FormatString("Course \"%s\" not found", sValue.c_str()));
    }
    else if (sKeyword == "setenv")
    {
        if (asBits.size() == 2)
            m_SetEnv[asBits[0]] = asBits[1];
        else
            Invalidate(FormatString("setenv needs a key and a value, not \"%s\"", sValue.c_str()));
    }
    else if (sKeyword == "mod")
        m_sModifiers += m_sModifiers.empty() ? sValue : "," + sValue;
    else if (sKeyword == "announcer")
        m_sAnnouncer = sValue;
    else if (sKeyword == "name")
        m_sName = sValue;
    else if (sKeyword == "screen")
        m_sScreen = sValue;
}

void ModeChoice::LoadSteps(const CStdStr& sSteps)
{
    // What the choice doesn't name is taken from the game state at the time of loading. If there
    // is no song or style there either, an exception is thrown instead of marking the choice
    // invalid.
    const Song* pSong = m_pSong ? m_pSong : GAMESTATE->m_pCurSong;
    const Style* pStyle = m_pStyle ? m_pStyle : GAMESTATE->m_pCurStyle;
    if (!pSong || !pStyle)
        CoreException::Throw("Must set Song and Style to set Steps");

    const Difficulty dc = StringToDifficulty(sSteps);
    // A text that names a difficulty below DIFFICULTY_EDIT selects the chart by difficulty;
    // otherwise it is taken as the description of a chart.
    m_pSteps = dc < DIFFICULTY_EDIT ? pSong->GetStepsByDifficulty(pStyle->m_StepsType, dc)
                                    : pSong->GetStepsByDescription(pStyle->m_StepsType, sSteps);
    if (!m_pSteps)
        Invalidate("steps not found");
}

void ModeChoice::Invalidate(const CStdStr& sReason)
{
    m_bInvalid = true;
    m_sInvalidReason = sReason;
}

// Screen, name and environment settings aren't looked at, so a choice that only leads to another
// screen counts as empty.
bool ModeChoice::IsEmpty() const
{
    return !m_pGame && !m_pStyle && !m_pSong && !m_pSteps && !m_pCourse && !m_pTrail && !m_pCharacter &&
           m_PlayMode == PLAY_MODE_INVALID && m_Difficulty == DIFFICULTY_INVALID &&
           m_CourseDifficulty == DIFFICULTY_INVALID && m_sAnnouncer.empty() && m_sModifiers.empty();
}

// Credits that a style costs in all, 1 or 2. Under the joint premium one credit pays for any
// style; under the doubles premium that holds for a single player on both sides, but not for two
// players.
int ModeChoice::CreditsForStyle(const Style* pStyle)
{
    const int iPremium = PREFSMAN->GetPremium();
    if (iPremium == PREMIUM_JOINT || pStyle->m_StyleType == ONE_PLAYER_ONE_CREDIT)
        return 1;
    return iPremium == PREMIUM_DOUBLES && pStyle->m_StyleType == ONE_PLAYER_TWO_CREDITS ? 1 : 2;
}

int ModeChoice::CreditsPaid()
{
    const int iSides = GAMESTATE->GetNumSidesJoined();
    // Under the joint premium two joined sides have still paid only one credit, matching
    // CreditsForStyle.
    return PREFSMAN->GetPremium() == PREMIUM_JOINT ? std::min(iSides, 1) : iSides;
}

bool ModeChoice::IsStyleAllowedInMode(const Style* pStyle, PlayMode pm)
{
    // Only Battle and Rave restrict styles. A missing style is allowed, and FindObstacle relies on
    // that: it reads pStyle->m_szName only after a refusal, when the pointer can't be null.
    if (!pStyle || (pm != PLAY_MODE_BATTLE && pm != PLAY_MODE_RAVE))
        return true;
    if (pStyle->m_StyleType == ONE_PLAYER_TWO_CREDITS)
        return false;
    return pStyle->m_iColsPerPlayer < TOO_MANY_COLUMNS_TO_BATTLE ||
           EqualsNoCase(GAMESTATE->GetCurrentGame()->m_szName, "techno");
}

bool ModeChoice::IsPlayable(CStdStr* pReasonOut) const
{
    const CStdStr sReason = m_bInvalid ? m_sInvalidReason : FindObstacle();
    // The flag is tested as well as the reason, because a choice can be invalid with an empty
    // reason, for example after an unknown style. The caller's text is written only when the
    // choice can't be played.
    const bool bPlayable = !m_bInvalid && sReason.empty();
    if (!bPlayable && pReasonOut)
        *pReasonOut = sReason;
    return bPlayable;
}

// Why a valid choice can't be played now; empty when it can.
CStdStr ModeChoice::FindObstacle() const
{
    // Credits are checked first, then mode against style, then the screen; the first obstacle
    // found is the one reported.
    if (const CStdStr sObstacle = m_pStyle ? FindObstacleToStyle(m_pStyle) : ""; !sObstacle.empty())
        return sObstacle;

    if (m_pStyle || m_PlayMode != PLAY_MODE_INVALID)
    {
        // A choice may set only the mode or only the style; the other half comes from the game
        // state, so the pair is checked as it would be after Apply.
        const PlayMode pm = m_PlayMode != PLAY_MODE_INVALID ? m_PlayMode : GAMESTATE->m_PlayMode;
        const Style* pStyle = m_pStyle ? m_pStyle : GAMESTATE->m_pCurStyle;
        if (!IsStyleAllowedInMode(pStyle, pm))
            return FormatString("mode %s is incompatible with style %s", PlayModeToString(pm).c_str(),
                                pStyle->m_szName);
    }
    return FindObstacleToScreen(m_sScreen);
}

// Carries out the choice for one player and does nothing for a player who isn't human. The order
// matters: the style may join further sides, and its cost has to be worked out before that.
void ModeChoice::Apply(PlayerNumber pn) const
{
    if (!GAMESTATE->IsHumanPlayer(pn))
        return;

    // Worked out before m_PlayMode is overwritten below; afterwards the two modes would be equal
    // and the battery would never be set.
    const bool bEntersOni = m_PlayMode == PLAY_MODE_ONI && GAMESTATE->m_PlayMode != PLAY_MODE_ONI;
    if (m_pGame)
        GAMESTATE->m_pCurGame = m_pGame;
    if (m_PlayMode != PLAY_MODE_INVALID)
        GAMESTATE->m_PlayMode = m_PlayMode;
    if (m_pStyle)
        ApplyStyle();
    if (m_Difficulty != DIFFICULTY_INVALID)
        GAMESTATE->ChangePreferredDifficulty(pn, m_Difficulty);
    if (!m_sAnnouncer.empty())
        ANNOUNCER->SwitchAnnouncer(m_sAnnouncer);
    GAMESTATE->ApplyModifiers(pn, m_sModifiers);
    ApplySelection(pn);
    for (const auto& [sKey, sValue] : m_SetEnv)
        GAMESTATE->m_Environment[sKey] = sValue;

    if (bEntersOni)
        GAMESTATE->m_SongOptions.m_LifeType = LIFE_BATTERY;
    // Comes after ApplyStyle, which reads m_bPlayersLocked to tell whether the style has been paid
    // for.
    if (m_pStyle)
        GAMESTATE->PlayersFinalized();
}

void ModeChoice::ApplyStyle() const
{
    // A choice is applied for each player in turn, but a refund under the doubles premium is due only once.
    // A screen sets the style ahead to show it, so only a style with finalised players has been paid for.
    const bool bSettled = GAMESTATE->m_bPlayersLocked && m_pStyle == GAMESTATE->m_pCurStyle;
    if (PREFSMAN->GetCoinMode() == COIN_PAY && !bSettled)
    {
        // Only the difference to what has been paid is charged. At 3 coins to a credit, a style
        // for 2 credits with one paid takes 3 coins. A style for 1 credit with two paid gives -3,
        // so 3 coins are handed back.
        const int iCoins = (CreditsForStyle(m_pStyle) - CreditsPaid()) * PREFSMAN->m_iCoinsPerCredit;
        GAMESTATE->m_iCoinCount -= iCoins;
        LOG->Trace("Deducted %i coins, %i remaining", iCoins, GAMESTATE->m_iCoinCount);
    }

    GAMESTATE->m_pCurStyle = m_pStyle;
    // Any other style uses both sides, even with a single player. This follows the charge, so that
    // newly joined sides aren't taken as paid.
    if (m_pStyle->m_StyleType != ONE_PLAYER_ONE_CREDIT)
        GAMESTATE->m_bSideJoined.fill(true);
}

// Song and course are shared by all players, while steps, trail, character and course difficulty
// are set for this player alone.
void ModeChoice::ApplySelection(PlayerNumber pn) const
{
    if (m_pSong)
        GAMESTATE->m_pCurSong = GAMESTATE->m_pChosenSong = m_pSong;
    if (m_pSteps)
        GAMESTATE->m_pCurSteps[pn] = m_pSteps;
    if (m_pCourse)
        GAMESTATE->m_pCurCourse = GAMESTATE->m_pChosenCourse = m_pCourse;
    if (m_pTrail)
        GAMESTATE->m_pCurTrail[pn] = m_pTrail;
    if (m_CourseDifficulty != DIFFICULTY_INVALID)
        GAMESTATE->ChangePreferredCourseDifficulty(pn, m_CourseDifficulty);
    if (m_pCharacter)
        GAMESTATE->m_pCurCharacters[pn] = m_pCharacter;
}

void ModeChoice::ApplyToAllPlayers() const
{
    // Not HumanPlayers(): a style changes who is human as it is applied.
    for (PlayerNumber pn : ALL_PLAYERS)
        Apply(pn);
    // Done once after both players have been handled; Apply itself never changes the screen.
    if (!m_sScreen.empty() && SCREENMAN)
        SCREENMAN->SetNewScreen(m_sScreen);
}

// Compares the choice with the current state for one player; fields left unset match anything. The
// difficulty is the exception to the single player: it must be the preferred one of every human
// player, and it isn't compared when the choice names particular steps.
bool ModeChoice::DescribesCurrentMode(PlayerNumber pn) const
{
    const GameState& state = *GAMESTATE;
    const auto PrefersDifficulty = [&](PlayerNumber human) { return state.m_ChosenDifficulty[human] == m_Difficulty; };

    return IsUnsetOr(m_pGame, state.m_pCurGame) && IsUnsetOr(m_pStyle, state.m_pCurStyle) &&
           IsUnsetOr(m_pSong, state.m_pCurSong) && IsUnsetOr(m_pSteps, state.m_pCurSteps[pn]) &&
           IsUnsetOr(m_pTrail, state.m_pCurTrail[pn]) && IsUnsetOr(m_pCharacter, state.m_pCurCharacters[pn]) &&
           (m_PlayMode == PLAY_MODE_INVALID || m_PlayMode == state.m_PlayMode) &&
           (m_Difficulty == DIFFICULTY_INVALID || m_pSteps || std::ranges::all_of(HumanPlayers(), PrefersDifficulty)) &&
           (m_sAnnouncer.empty() || m_sAnnouncer == ANNOUNCER->GetCurAnnouncerName()) &&
           state.PlayerIsUsingModifier(pn, m_sModifiers);
}

bool ModeChoice::DescribesCurrentModeForAllPlayers() const
{
    // With no human players this is true, since all_of holds for an empty range.
    return std::ranges::all_of(HumanPlayers(), [this](PlayerNumber pn) { return DescribesCurrentMode(pn); });
}
