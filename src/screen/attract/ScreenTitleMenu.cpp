/*
 * Builds the title screen from the coin mode and turns input into a start, a cursor move or a
 * change of theme, announcer or game. A start is first checked and joined, then the screen fades
 * out, and only the message at the end of the fade applies the choice. m_Choice ties the parts
 * together: it picks the highlighted line and the mode that is tested and applied, and it stays 0
 * where no lines are shown. A timer that cursor moves restart leads back to the attract loop, and
 * a message that posts itself again repeats the announcer's comment.
 */
#include "screen/attract/ScreenTitleMenu.h"

#include "app/GamePrefs.h"
#include "app/Graphics.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "input/LightsManager.h"
#include "rules/CoinMode.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/LifeDifficulty.h"
#include "rules/Premium.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/attract/ScreenLogo.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "theme/AnnouncerManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

REGISTER_SCREEN(ScreenTitleMenu);

namespace
{
constexpr ScreenMessage MSG_TitlePlayComment = 101;
constexpr ScreenMessage MSG_GoToAttractLoop = 113;

constexpr const char* GROUP = "ScreenTitleMenu";
constexpr size_t MAX_CHOICES_SHOWN = 30;
constexpr float FOCUS_SECONDS = 0.3f;
constexpr float CURSOR_SECONDS = 0.1f;
constexpr float PULSE_SECONDS = 0.5f;

const ThemeMetric<float> ZOOM_SELECTED(GROUP, "ZoomSelected");
const ThemeMetric<float> ZOOM_NOT_SELECTED(GROUP, "ZoomNotSelected");
const ThemeMetric<float> SECONDS_BETWEEN_COMMENTS(GROUP, "SecondsBetweenComments");
const ThemeMetric<float> SECONDS_BEFORE_ATTRACT(GROUP, "SecondsBeforeAttract");

CoinMode GetCoinMode()
{
    return static_cast<CoinMode>(PREFSMAN->GetCoinMode());
}

void GoToAttractLoop()
{
    SCREENMAN->SetNewScreenNamedBy("Common", "InitialScreen");
}

// "1 song", "2 songs".
CStdStr Count(int iNumber, const char* szThing)
{
    return FormatString("%d %s%s", iNumber, szThing, iNumber == 1 ? "" : "s");
}

// Gives, for example, "120 songs in 1 group, 8 courses", with the unlocks added only while that
// system is on.
CStdStr DescribeLibrary()
{
    CStdStr sText = Count(SONGMAN->GetNumSongs(), "song") + " in " + Count(SONGMAN->GetNumGroups(), "group") + ", " +
                    Count(SONGMAN->GetNumCourses(), "course");
    if (PREFSMAN->m_bUseUnlockSystem)
        sText += ", " + Count(UNLOCKMAN->GetNumUnlocks(), "unlock");
    return sText;
}

CStdStr DescribeStages()
{
    if (PREFSMAN->m_bEventMode)
        return "event mode";
    // If the theme's text is "stage", 3 stages give "3 stages max" and 1 gives "1 stage max".
    const int iStages = PREFSMAN->m_iNumArcadeStages;
    return FormatString("%d %s%s max", iStages, THEME->GetMetric(GROUP, "MaxStagesText").c_str(),
                        iStages > 1 ? "s" : "");
}

// Each of these three gives the message to show.
CStdStr SwitchToNextTheme()
{
    THEME->NextTheme();
    ApplyGraphicOptions();
    TEXTUREMAN->GarbageCollect(true);
    return "Theme: " + THEME->GetCurThemeName();
}

CStdStr SwitchToNextAnnouncer()
{
    ANNOUNCER->NextAnnouncer();
    // An empty name stands for no announcer and is shown as "(none)".
    const CStdStr sName = ANNOUNCER->GetCurAnnouncerName();
    return "Announcer: " + (sName.empty() ? "(none)" : sName);
}

CStdStr SwitchToNextGame()
{
    const std::vector<const Game*> vGames = GameManager::GetEnabledGames();
    ASSERT(!vGames.empty());
    // The current game has to be among the enabled ones, or the assertion below fails. After the
    // last game comes the first again, and a single enabled game is followed by itself.
    const auto current = std::ranges::find(vGames, GAMESTATE->m_pCurGame);
    ASSERT(current != vGames.end());

    // The reset reads the game back from the disk, so it must be stored first.
    ChangeCurrentGame(current + 1 == vGames.end() ? vGames.front() : current[1]);
    ResetToInitialScreen(false);
    return CStdStr("Game: ") + GAMESTATE->m_pCurGame->m_szName;
}

// Either of the two codes triggers the switch.
struct SwitchCode
{
    Code first;
    Code second;
    CStdStr (*pSwitch)();
};

constexpr SwitchCode SWITCH_CODES[] = {{CODE_NEXT_THEME, CODE_NEXT_THEME2, SwitchToNextTheme},
                                       {CODE_NEXT_ANNOUNCER, CODE_NEXT_ANNOUNCER2, SwitchToNextAnnouncer},
                                       {CODE_NEXT_GAME, CODE_NEXT_GAME2, SwitchToNextGame}};

// True when a code has replaced the screen.
bool HandleSwitchCodes(GameController controller)
{
    // At most one switch is made per press: the first entry that matches wins.
    for (const SwitchCode& code : SWITCH_CODES)
    {
        if (!CodeDetector::EnteredCode(controller, code.first) && !CodeDetector::EnteredCode(controller, code.second))
            continue;
        SCREENMAN->SystemMessage(code.pSwitch());
        // Comes after the switch, so the codes are loaded with the new theme or game in force.
        CodeDetector::LoadCodes();
        // Theme metrics, fonts and graphics are fetched while the screen is built, so a new one is
        // made instead of updating this one.
        SCREENMAN->SetNewScreen("ScreenTitleMenu");
        return true;
    }
    return false;
}
} // namespace

ScreenTitleMenu::ScreenTitleMenu(const CStdStr& sName) : ScreenSelect(sName)
{
    LOG->Trace("ScreenTitleMenu::ScreenTitleMenu()");
    // In pay mode the title is shown only with a full credit: 2 coins at 3 per credit lead
    // straight back to the attract loop. The early return leaves the game state unreset and the
    // screen without its actors.
    if (GetCoinMode() == COIN_PAY && GAMESTATE->m_iCoinCount < PREFSMAN->m_iCoinsPerCredit)
    {
        GoToAttractLoop();
        return;
    }

    GAMESTATE->Reset();
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_JOINING);

    AddLogoAndBanners();
    AddFacts();
    AddHelpLine();
    if (GetCoinMode() == COIN_HOME)
        AddChoices();
    // Has to follow the last AddChild, so that everything added above is put in order.
    SortByDrawOrder();

    SOUND->PlayOnceFromAnnouncer("title menu game name");
    m_soundChange.Load(THEME->GetPathS(GROUP, "change"));
    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));
    PostScreenMessage(MSG_TitlePlayComment, SECONDS_BETWEEN_COMMENTS);
}

ScreenTitleMenu::~ScreenTitleMenu()
{
    LOG->Trace("ScreenTitleMenu::~ScreenTitleMenu()");
}

void ScreenTitleMenu::AddLogoAndBanners()
{
    const bool bHome = GetCoinMode() == COIN_HOME;
    m_sprLogo.Load(ScreenLogo::GetLogoPath());
    m_sprLogo.RunCommands(THEME->GetMetric(GROUP, bHome ? "LogoHomeOnCommand" : "LogoOnCommand"));
    AddChild(&m_sprLogo);

    // Outside home mode, any premium setting other than none and doubles shows the joint banner.
    if (const int iPremium = PREFSMAN->GetPremium(); !bHome && iPremium != PREMIUM_NONE)
    {
        m_Premium.LoadFromAniDir(
            THEME->GetPathB(GROUP, iPremium == PREMIUM_DOUBLES ? "doubles premium" : "joint premium"));
        AddChild(&m_Premium);
    }

    m_CoinMode.LoadFromAniDir(THEME->GetPathB(GROUP, CoinModeToString(GetCoinMode())));
    AddChild(&m_CoinMode);
}

void ScreenTitleMenu::AddFacts()
{
    const CStdStr sNormalFont = THEME->GetPathF("Common normal");
    AddFact(m_textVersion, sNormalFont, "VersionOnCommand", "1.0");
    AddFact(m_textSongs, sNormalFont, "SongsOnCommand", DescribeLibrary());
    AddFact(m_textMaxStages, THEME->GetPathF(m_sName, "MaxStages"), "MaxStagesOnCommand", DescribeStages());
    AddFact(m_textLifeDifficulty, THEME->GetPathF(m_sName, "LifeDifficulty"), "LifeDifficultyOnCommand",
            FormatString("life difficulty %d", GetLifeDifficulty()));
}

void ScreenTitleMenu::AddFact(BitmapText& text, const CStdStr& sFontPath, const char* szCommand, const CStdStr& sText)
{
    text.LoadFromFont(sFontPath);
    text.RunCommands(THEME->GetMetric(GROUP, szCommand));
    text.SetText(sText);
    AddChild(&text);
}

void ScreenTitleMenu::AddHelpLine()
{
    BitmapText& text = m_textCoinModeHelp;
    text.LoadFromFont(THEME->GetPathF(GROUP, "help"));
    // The mode's name with a capital completes the metric's name, so "home" reads HelpTextHome.
    // The theme needs such a text for each coin mode it is used with.
    text.SetText(THEME->GetMetric(GROUP, "HelpText" + CapitalizeFirst(CoinModeToString(GetCoinMode()))));
    text.SetXY(THEME->GetMetricF(GROUP, "HelpX"), THEME->GetMetricF(GROUP, "HelpY"));
    text.SetZoom(0.5f);
    text.SetEffectDiffuseBlink();
    text.SetShadowLength(2);
    AddChild(&text);
}

void ScreenTitleMenu::AddChoices()
{
    const float fX = THEME->GetMetricF(GROUP, "ChoicesX");
    const float fStartY = THEME->GetMetricF(GROUP, "ChoicesStartY");
    const float fSpacingY = THEME->GetMetricF(GROUP, "ChoicesSpacingY");

    m_sprCursor.Load(THEME->GetPathG(GROUP, "cursor"));
    m_sprCursor.SetXY(fX, fStartY);
    m_sprCursor.RunCommands(THEME->GetMetric(GROUP, "CursorOnCommand"));
    AddChild(&m_sprCursor);

    // The vector gets its final size before the loop because AddChild is handed the addresses of
    // its elements; growing it later would move them and leave the children pointing at freed
    // memory. Choices past the thirtieth get no line.
    m_textChoice.resize(std::min(m_aModeChoices.size(), MAX_CHOICES_SHOWN));
    for (int i = 0; i < std::ssize(m_textChoice); ++i)
    {
        BitmapText& text = m_textChoice[i];
        text.LoadFromFont(THEME->GetPathF(GROUP, "choices"));
        // A number from the theme outside the range of the enum is brought to its nearest end
        // before the cast.
        text.SetHorizAlign(static_cast<HorizAlign>(
            std::clamp<int>(THEME->GetMetricI(GROUP, "MenuTextAlign"), HALIGN_LEFT, HALIGN_RIGHT)));
        text.SetText(THEME->GetMetric(m_sName, "Name" + m_aModeChoices[i].m_sName));
        text.SetXY(fX, fStartY + i * fSpacingY);
        text.SetShadowLength(THEME->GetMetricF(GROUP, "ChoicesShadowLength"));
        // The chosen line keeps its loaded zoom and is then brought to the selected look by
        // GainChoiceFocus.
        if (i != m_Choice)
        {
            text.SetZoom(ZOOM_NOT_SELECTED);
            text.RunCommands(THEME->GetMetric(GROUP, "MenuCommandOnCreate"));
        }
        AddChild(&text);
    }
    GainChoiceFocus();
}

void ScreenTitleMenu::GainChoiceFocus()
{
    BitmapText& text = m_textChoice[m_Choice];
    // Drops what is left of an earlier focus change; otherwise quick cursor moves would queue up
    // tweens and the line would lag behind.
    text.StopTweening();
    text.BeginTweening(FOCUS_SECONDS);
    text.SetZoom(ZOOM_SELECTED);
    const CoreColor color = THEME->GetMetricC(GROUP, "ColorSelected");
    // Pulses between the theme's color and half its brightness at full opacity: (1, 0.8, 0.2) goes
    // to (0.5, 0.4, 0.1).
    text.SetEffectDiffuseShift(PULSE_SECONDS, color, {color.r / 2, color.g / 2, color.b / 2, 1});

    m_sprCursor.StopTweening();
    m_sprCursor.BeginTweening(CURSOR_SECONDS, TWEEN_DECELERATE);
    m_sprCursor.SetY(text.GetY());
}

void ScreenTitleMenu::LoseChoiceFocus()
{
    BitmapText& text = m_textChoice[m_Choice];
    text.StopEffect();
    text.StopTweening();
    text.BeginTweening(FOCUS_SECONDS);
    text.SetZoom(ZOOM_NOT_SELECTED);
    text.RunCommands(THEME->GetMetric(GROUP, "MenuCommandOnLoseFocus"));
}

void ScreenTitleMenu::MoveCursor(int iDirection)
{
    // Once the screen is on its way out, the choice that was confirmed stands.
    if (m_textChoice.empty() || m_Out.IsTransitioning())
        return;

    // Moving the cursor counts as activity and starts the wait for the attract loop again.
    m_AttractTimer.SetNow();
    // Works on the line at m_Choice, so it must run before the index changes, just as
    // GainChoiceFocus must run after.
    LoseChoiceFocus();
    m_Choice += iDirection;
    // The cursor goes round at both ends: with 5 lines, -1 becomes 4 and 5 becomes 0.
    WrapInt(m_Choice, static_cast<int>(m_textChoice.size()));
    m_soundChange.Play();
    GainChoiceFocus();
}

void ScreenTitleMenu::Update(float fDeltaTime)
{
    // Pay mode is exempt, since the screen is only built there once a credit has been paid.
    if (!IsTransitioning() && GetCoinMode() != COIN_PAY && m_AttractTimer.SecondsSince() >= SECONDS_BEFORE_ATTRACT)
    {
        PostScreenMessage(MSG_GoToAttractLoop);
        // Restarted right after posting, or the message would be posted again on each frame until
        // the screen is gone.
        m_AttractTimer.SetNow();
    }
    Screen::Update(fDeltaTime);
}

void ScreenTitleMenu::Input(const ScreenInput& input)
{
    LOG->Trace("ScreenTitleMenu::Input( %d-%d )", input.DeviceI.device, input.DeviceI.button);
    // Comes before the filter below, so it also gets releases and repeats.
    HandleBlockedKey(input);
    // m_Out is not tested here, so another player can still press Start while the screen fades
    // out. The cursor, the back button and TryToStart check it for themselves.
    if (!input.IsFirstPress() || m_In.IsTransitioning() || m_Back.IsTransitioning())
        return;

    // Input that is no menu button takes the default case but still goes on to the codes and the
    // base class.
    switch (input.MenuI.IsValid() ? input.MenuI.button : MENU_BUTTON_INVALID)
    {
    case MENU_BUTTON_UP:
    case MENU_BUTTON_LEFT: MoveCursor(-1); break;
    case MENU_BUTTON_DOWN:
    case MENU_BUTTON_RIGHT: MoveCursor(+1); break;
    case MENU_BUTTON_START:
        // The base class would join the player all the same.
        if (!TryToStart(input))
            return;
        break;
    case MENU_BUTTON_BACK:
        if (!m_Out.IsTransitioning())
            Back(MSG_GoToAttractLoop);
        break;
    default: break;
    }

    // The button has already had its menu effect by now, so the arrows of a code also move the
    // cursor. Once a code has replaced the screen, the base class must not act on the press as
    // well.
    if (input.GameI.IsValid() && HandleSwitchCodes(input.GameI.controller))
        return;
    ScreenSelect::Input(input);
}

bool ScreenTitleMenu::TryToStart(const ScreenInput& input)
{
    // Without lines on screen this tests the first choice. If no reason is given, the player hears
    // the sound but sees no message.
    if (CStdStr sReason; !m_aModeChoices[m_Choice].IsPlayable(&sReason))
    {
        SCREENMAN->PlayInvalidSound();
        if (!sReason.empty())
            SCREENMAN->SystemMessage(sReason);
        return false;
    }

    // The join comes first in the condition so that it is tried even during the fade-out, when a
    // second transition must not start.
    if (HandleJoinInput(input) && !m_Out.IsTransitioning())
        StartTransitioning(MSG_GoToNextScreen);
    // Says only that the choice can be played, not that a player has joined.
    return true;
}

void ScreenTitleMenu::StartChosenScreen()
{
    // The first choice is the game itself; the editor and the jukebox do without the default modifiers.
    if (m_Choice == 0)
    {
        // One string of modifiers is read twice, for each player's options and for those of the
        // song.
        for (PlayerOptions& options : GAMESTATE->m_PlayerOptions)
            options.FromString(PREFSMAN->m_sDefaultModifiers);
        GAMESTATE->m_SongOptions.FromString(PREFSMAN->m_sDefaultModifiers);
    }
    // Applied last, so that whatever the choice itself sets takes precedence over the defaults.
    m_aModeChoices[m_Choice].ApplyToAllPlayers();
}

// Nothing is handed on to the base class, so a message without a case here has no effect.
void ScreenTitleMenu::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_GoToNextScreen: StartChosenScreen(); break;
    case MSG_TitlePlayComment:
        SOUND->PlayOnceFromAnnouncer("title menu attract");
        // Without a delay the message would come back in this very frame, for ever.
        if (SECONDS_BETWEEN_COMMENTS > 0)
            PostScreenMessage(MSG_TitlePlayComment, SECONDS_BETWEEN_COMMENTS);
        break;
    case MSG_GoToAttractLoop: GoToAttractLoop(); break;
    }
}
