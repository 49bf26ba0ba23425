/*
 * Carries the players from the first frame of the selection to the next screen. The constructor
 * loads the wheel and the actors and fills them once; after that, a report of a changed selection
 * ends in AfterMusicChange. Start runs MenuStart, then ChooseSong or ChooseCourse, then Leave, and
 * the rest goes by messages: MSG_BeginFadingOut picks a fade and MSG_GoToNextScreen the screen.
 * m_bMadeChoice is set in Leave and not taken back, which shuts out ordinary input and the timer,
 * while m_bGoToOptions may still change during the first fade.
 */
#include "screen/select/ScreenSelectMusic.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "course/Course.h"
#include "display/CoreDisplay.h"
#include "input/InputMapper.h"
#include "input/LightsManager.h"
#include "profile/ProfileManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <ranges>

REGISTER_SCREEN(ScreenSelectMusic);

namespace
{
constexpr ScreenMessage MSG_AllowOptionsRepeat = 101;
constexpr float OPTIONS_REPEAT_DELAY_SECONDS = 0.5f;
constexpr int OPTIONS_ASKED_FRAME = 1;
constexpr int ROULETTE_TIMER_SECONDS = 15;
constexpr int HARDEST_ORDINARY_METER = 9;
constexpr size_t STAGES_REMEMBERED_IN_EVENT_MODE = 5;

bool IsRepeat(const Song* pSong)
{
    // The players can't help that one.
    if (GAMESTATE->IsExtraStage() && !PREFSMAN->m_bPickExtraStage)
        return false;

    // In event mode the five newest stages count, otherwise the whole list. With 8 stages played
    // in event mode, the 8th back to the 4th are compared; a list shorter than five is simply used
    // up.
    const size_t iRemembered = PREFSMAN->m_bEventMode ? STAGES_REMEMBERED_IN_EVENT_MODE : g_vPlayedStageStats.size();
    return std::ranges::any_of(g_vPlayedStageStats | std::views::reverse | std::views::take(iRemembered),
                               [&](const StageStats& stats)
                               { return !stats.vpSongs.empty() && stats.vpSongs.back() == pSong; });
}

bool HasHardChart(PlayerNumber pn)
{
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    return pSteps && pSteps->GetMeter() > HARDEST_ORDINARY_METER;
}

const char* GetAnnouncerComment(const Song* pSong)
{
    // The first match wins, so a repeated song is announced as a repeat even when it is hard too.
    if (IsRepeat(pSong))
        return "select music comment repeat";
    if (PROFILEMAN->GetSongNumTimesPlayed(pSong, PROFILE_SLOT_MACHINE) == 0)
        return "select music comment new";
    if (std::ranges::any_of(HumanPlayers(), HasHardChart))
        return "select music comment hard";
    return "select music comment general";
}

const Song* GetFirstExtraSong()
{
    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
    PlayerOptions playerOptions;
    SongOptions songOptions;
    SONGMAN->GetExtraStageInfo(false, GAMESTATE->GetCurrentStyle(), pSong, pSteps, playerOptions, songOptions);
    return pSong;
}
} // namespace

ScreenSelectMusic::ScreenSelectMusic(const CStdStr& sName)
    : ScreenWithMenuElements(sName), m_bShowDifficultyList(THEME->GetMetricB(sName, "ShowDifficultyList")),
      m_bShowPanes(THEME->GetMetricB(sName, "ShowPanes")), m_fFov(THEME->GetMetricF(sName, "FOV")),
      m_fFovCenterX(THEME->GetMetricF(sName, "FOVCenterX")), m_fFovCenterY(THEME->GetMetricF(sName, "FOVCenterY")),
      m_Preview(sName)
{
    LOG->Trace("ScreenSelectMusic::ScreenSelectMusic()");
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_MENU);
    GAMESTATE->FinishStage();
    // Both checks come before the wheel and the actors, since AfterMusicChange asks the current
    // style for its steps type.
    ScreenRequirements::RequireStyle(m_sName);
    ScreenRequirements::RequirePlayMode(m_sName);

    m_MusicWheel.SetName("MusicWheel", "Wheel");
    m_MusicWheel.Load();
    // Set directly and not through SetDisplayMode, because nothing is on the screen yet that could
    // be tweened away. TweenOnScreen reads it to hide the parts that don't fit the sort order.
    m_DisplayMode = GetDisplayModeOfSort();
    LoadElements();

    m_soundEasier.Load(THEME->GetPathS(m_sName, "difficulty easier"));
    m_soundHarder.Load(THEME->GetPathS(m_sName, "difficulty harder"));
    m_soundOptions.Load(THEME->GetPathS(m_sName, "options"));
    m_soundLocked.Load(THEME->GetPathS(m_sName, "locked"));
    SOUND->PlayOnceFromAnnouncer("select music intro");

    RefreshOptionTexts();
    AfterMusicChange();
    TweenOnScreen();
    SortByDrawOrder();
}

void ScreenSelectMusic::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);
    // These three are not children of the screen, so Screen::Update doesn't reach them.
    m_OptionsOut.Update(fDeltaTime);
    m_NoOptionsOut.Update(fDeltaTime);
    m_sprOptionsMessage.Update(fDeltaTime);
    ServePreview();
}

void ScreenSelectMusic::ServePreview()
{
    m_Preview.ServeRequests(m_MusicWheel.IsSettled() || m_Out.IsTransitioning());
}

void ScreenSelectMusic::DrawPrimitives()
{
    DISPLAY->CameraPushMatrix();
    DISPLAY->LoadMenuPerspective(m_fFov, m_fFovCenterX, m_fFovCenterY);
    Screen::DrawPrimitives();
    m_sprOptionsMessage.Draw();
    m_OptionsOut.Draw();
    m_NoOptionsOut.Draw();
    DISPLAY->CameraPopMatrix();
}

void ScreenSelectMusic::Input(const ScreenInput& input)
{
    // Handled before the check for a game button, as the key need not be mapped to one. Repeats
    // are swallowed, or holding the key would flip the setting back and forth.
    if (input.IsKey(KEY_F9))
    {
        if (!input.IsFirstPress())
            return;
        PREFSMAN->m_bShowNative = !PREFSMAN->m_bShowNative;
        m_MusicWheel.RefreshRows();
        m_CourseContents.SetFromGameState();
        return;
    }

    if (!input.GameI.IsValid())
        return;
    const PlayerNumber pn = GAMESTATE->GetCurrentStyle()->ControllerToPlayerNumber(input.GameI.controller);
    if (!GAMESTATE->IsHumanPlayer(pn))
        return;

    const MenuButton button = input.MenuI.button;
    // After the choice just one thing is still accepted: Start during the first fade. It has to
    // arrive before MSG_BeginFadingOut, which reads m_bGoToOptions.
    if (m_bMadeChoice && m_Out.IsTransitioning() && button == MENU_BUTTON_START)
        return AskForOptions(input);
    if (m_bMadeChoice || IsTransitioning())
        return;

    if (button == MENU_BUTTON_LEFT || button == MENU_BUTTON_RIGHT)
    {
        if (m_MusicWheel.IsRouletting())
            return;
        MoveWheel(input);
    }

    // Start may be the end of a code.
    if (button != MENU_BUTTON_START)
        Screen::Input(input);
    // HandleCodes is asked first, so a Start that completes a code, even a refused one, doesn't
    // choose the song as well. Repeats and releases get no further than this.
    if (input.IsFirstPress() && !HandleCodes(input.GameI.controller, pn) && button == MENU_BUTTON_START)
        MenuStart(pn);
}

void ScreenSelectMusic::AskForOptions(const ScreenInput& input)
{
    if (!input.IsPressOrRepeat() || m_bGoToOptions || !m_bOptionsAllowed)
        return;
    // The Start that chose the song may still be held. Its repeats count once
    // MSG_AllowOptionsRepeat has come, half a second after Leave, so a short press doesn't ask for
    // the options and a long one does.
    if (!input.IsFirstPress() && !m_bOptionsRepeatAllowed)
        return;

    m_bGoToOptions = true;
    m_sprOptionsMessage.SetState(OPTIONS_ASKED_FRAME);
    SCREENMAN->PlayStartSound();
}

void ScreenSelectMusic::MoveWheel(const ScreenInput& input)
{
    const MenuInput left(input.MenuI.player, MENU_BUTTON_LEFT);
    const MenuInput right(input.MenuI.player, MENU_BUTTON_RIGHT);
    const bool bLeftHeld = INPUTMAPPER->IsButtonDown(left);
    const bool bRightHeld = INPUTMAPPER->IsButtonDown(right);

    if (input.type == IET_RELEASE)
    {
        if (!bLeftHeld && !bRightHeld)
            m_MusicWheel.Move(0);
        // So that a button that is still held waits a moment before it takes over.
        INPUTMAPPER->ResetKeyRepeat(left);
        INPUTMAPPER->ResetKeyRepeat(right);
    }
    else if (input.IsPressOrRepeat())
    {
        const bool bBothHeld = bLeftHeld && bRightHeld;
        // With Left held, a first press of Right moves one step and then stops the wheel below.
        // Repeats while both are down just keep it stopped.
        if (input.IsFirstPress() || !bBothHeld)
            m_MusicWheel.Move(input.MenuI.button == MENU_BUTTON_RIGHT ? +1 : -1);
        if (bBothHeld)
            m_MusicWheel.Move(0);
    }
}

// True when the press completed a code, also one that is refused.
bool ScreenSelectMusic::HandleCodes(GameController controller, PlayerNumber pn)
{
    const auto unless = [this](bool bRefused, auto act)
    {
        if (bRefused)
            m_soundLocked.Play();
        else
            act();
        return true;
    };

    if (CodeDetector::EnteredEasierDifficulty(controller))
        return unless(IsAnExtraStage(), [&] { ChangeDifficulty(pn, -1); });
    if (CodeDetector::EnteredHarderDifficulty(controller))
        return unless(IsAnExtraStage(), [&] { ChangeDifficulty(pn, +1); });
    // In course mode the code is used up without a sound or an effect, as the left side already
    // gives true.
    if (CodeDetector::EnteredSortMenu(controller))
        return GAMESTATE->IsCourseMode() || unless(IsSongForced(), [&] { m_MusicWheel.ChangeSort(SORT_SORT_MENU); });
    if (CodeDetector::EnteredModeMenu(controller))
        return unless(IsSongForced(), [&] { m_MusicWheel.ChangeSort(SORT_MODE_MENU); });
    if (CodeDetector::EnteredNextSort(controller))
        return unless(IsSongForced(), [&] { m_MusicWheel.NextSort(); });

    // The detector adjusts the options itself, so the extra stage is tested first and the call is
    // not made there. The press then counts as no code, and Start can still choose.
    if (IsAnExtraStage() || !CodeDetector::DetectAndAdjustMusicOptions(controller))
        return false;
    m_soundOptions.Play();
    RefreshOptionTexts();
    return true;
}

void ScreenSelectMusic::MenuBack(PlayerNumber)
{
    SOUND->StopMusic();
    Back(MSG_GoToPrevScreen);
}

void ScreenSelectMusic::MenuStart(PlayerNumber)
{
    // On false nothing is chosen and the screen stays open. The player is not used, which lets
    // OnTimeOut pass PLAYER_INVALID.
    if (!m_MusicWheel.Select())
        return;
    if (m_MusicWheel.GetSelectedItem().m_Type == ITEM_COURSE)
        ChooseCourse();
    else
        ChooseSong();
    Leave();
}

void ScreenSelectMusic::ChooseSong()
{
    // A portal has revealed its song already; asking the wheel again would draw another.
    if (Song* pSong = m_MusicWheel.GetSelectedItem().m_pSong)
        GAMESTATE->m_pCurSong = pSong;
    else if (!GAMESTATE->m_pCurSong)
        AfterMusicChange();
    const Song* pSong = GAMESTATE->m_pCurSong;

    SOUND->PlayOnceFromAnnouncer(GetAnnouncerComment(pSong));
    // A song can be chosen while the mode is still that of a course; without this it would be
    // started as one.
    if (GAMESTATE->IsCourseMode())
        GAMESTATE->m_PlayMode = PLAY_MODE_REGULAR;
    // Marks whether the players picked the very song that the extra stage would have given them.
    if (GAMESTATE->IsExtraStage() && PREFSMAN->m_bPickExtraStage)
        GAMESTATE->m_bPickedExtraStageSong = pSong == GetFirstExtraSong();
}

void ScreenSelectMusic::ChooseCourse()
{
    SOUND->PlayOnceFromAnnouncer("select course comment general");
    const Course* pCourse = m_MusicWheel.GetSelectedItem().m_pCourse;
    ASSERT(pCourse);

    GAMESTATE->m_PlayMode = pCourse->GetPlayMode();
    // -1 leaves the life type to the options already set. A course with 4 lives switches to a
    // battery of four.
    if (pCourse->m_iLives != -1)
    {
        GAMESTATE->m_SongOptions.m_LifeType = LIFE_BATTERY;
        GAMESTATE->m_SongOptions.m_iBatteryLives = pCourse->m_iLives;
    }
}

void ScreenSelectMusic::Leave()
{
    m_bMadeChoice = true;
    TweenOffScreen();
    SCREENMAN->PlayStartSound();

    // On an extra stage the message stays invisible and m_bOptionsAllowed false, so AskForOptions
    // turns the request down.
    if (!IsAnExtraStage())
    {
        m_sprOptionsMessage.SetDiffuse({1, 1, 1, 1});
        ActorUtil::SetXYAndOnCommand(m_sprOptionsMessage, m_sName);
        m_bOptionsAllowed = true;
        PostScreenMessage(MSG_AllowOptionsRepeat, OPTIONS_REPEAT_DELAY_SECONDS);
    }

    m_Preview.DropWaitingPictures();
    ServePreview();
    StartTransitioning(MSG_BeginFadingOut);
}

void ScreenSelectMusic::HandleScreenMessage(ScreenMessage message)
{
    // Cases that return keep the message from the base class; those that break pass it on.
    switch (message)
    {
    case MSG_MenuTimer: return OnTimeOut();
    case MSG_GoToPrevScreen: ClearMessageQueue(); return SCREENMAN->SetNewScreenNamedBy(m_sName, "PrevScreen");
    case MSG_GoToNextScreen:
        if (m_bGoToOptions)
            return SCREENMAN->SetNewScreenNamedBy(m_sName, "NextOptionsScreen");
        GAMESTATE->AdjustFailType();
        SOUND->StopMusic();
        return SCREENMAN->SetNewScreenNamedBy(m_sName, "NextScreen");
    case MSG_BeginFadingOut:
        (m_bGoToOptions ? m_OptionsOut : m_NoOptionsOut).StartTransitioning(MSG_GoToNextScreen);
        break;
    case MSG_GainFocus: CodeDetector::LoadCodes(THEME->GetMetric(m_sName, "Codes")); break;
    case MSG_LoseFocus: CodeDetector::LoadCodes(); break;
    case MSG_AllowOptionsRepeat: m_bOptionsRepeatAllowed = true; break;
    case MSG_WheelSelectionChanged: AfterMusicChange(); break;
    case MSG_WheelSortChanging: OnSortChanging(); break;
    case MSG_WheelSortChanged: OnSortChanged(); break;
    }
    Screen::HandleScreenMessage(message);
}

void ScreenSelectMusic::OnTimeOut()
{
    // Start may have been pressed in the frame in which the time ran out.
    if (m_bMadeChoice)
        return;

    const WheelItemType type = m_MusicWheel.GetSelectedItem().m_Type;
    if (m_MusicWheel.IsRouletting())
        MenuStart(PLAYER_INVALID);
    else if (type != ITEM_SONG && THEME->GetMetricB(m_sName, "DoRouletteOnMenuTimer"))
        m_MusicWheel.StartRoulette();
    else
    {
        // A section or menu entry can't be played, so a random pick is started and chosen at once.
        // A song or course is taken as it stands.
        if (type != ITEM_SONG && type != ITEM_COURSE)
            m_MusicWheel.StartRandom();
        return MenuStart(PLAYER_INVALID);
    }
    // Reached by both roulette branches. When the 15 new seconds run out, OnTimeOut comes back,
    // finds a roulette started here still spinning and selects from it.
    m_MenuTimer.SetSeconds(ROULETTE_TIMER_SECONDS);
    m_MenuTimer.Start();
}
