/*
 * Lets the players browse a carousel of songs and keeps the game state in step with it. Input
 * tries the button codes first, then records how long the button is held, then passes the press to
 * the menu handlers. Whatever changes the song ends in AfterMusicChange, which refreshes the
 * texts, both chart lists and the current steps. Depending on the preview mode, the first Start
 * only plays a sample and the second one chooses; any change in between takes the first one back.
 * Without songs most of the screen is not built, and Update shows a prompt that leads to the title
 * menu.
 */
#include "screen/select/ScreenEz2SelectMusic.h"

#include "actor/ActorUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenEz2SelectMusic);

namespace
{
constexpr const char* GROUP = "ScreenEz2SelectMusic";
constexpr const char* BALLOON_LONG = "ScreenSelectMusic balloon long";
constexpr const char* BALLOON_MARATHON = "ScreenSelectMusic balloon marathon";
constexpr ScreenMessage MSG_NoSongs = 103;

constexpr int WHEEL_DRAW_ORDER = 50;
constexpr float SUBTITLE_ZOOM = 0.8f;
// Leaves time for the fades of TweenOffScreen, the longest of which takes 1 second.
constexpr float SECONDS_AFTER_CHOICE = 2;
constexpr float NO_SONGS_SECONDS = 5.5f;
constexpr float SCROLLING_LINGER_SECONDS = 0.5f;

struct OptionIconKind
{
    const char* szName;
    const char* szElement;
    std::vector<const char*> options; // any of which lights it
};

// The position in this table is also the index into Side::optionIcons, so both must have the same
// length and order.
const OptionIconKind OPTION_ICONS[] = {
    {"SpeedIcon", "speedicon", {"2X", "1.5X", "3X", "4X", "5X", "8X", "0.5X", "0.75X"}},
    {"MirrorIcon", "mirroricon", {"Mirror"}},
    {"ShuffleIcon", "shuffleicon", {"Shuffle", "SuperShuffle"}},
    {"HiddenIcon", "hiddenicon", {"Hidden"}},
    {"VanishIcon", "vanishicon", {"RandomVanish"}}};

// Move takes one step plus these: 1 song at 3 seconds of repeating, 3 songs at 6 seconds and 4 at
// 11. The limits are exclusive, so exactly 5 seconds still moves 1.
int GetExtraStepsForHold(float fSeconds)
{
    return fSeconds > 10 ? 3 : fSeconds > 5 ? 2 : 0;
}

// In these two modes MenuStart spends the first Start on the music sample and remembers it in
// m_bPreviewConfirmed.
bool NeedsSecondStart()
{
    const PreviewMusicMode mode = GetPreviewMusicMode();
    return mode == PREVIEW_ON_FIRST_START || mode == PREVIEW_WHILE_BROWSING_AND_CONFIRM;
}

// The current style is dereferenced, so one must be set by now.
bool HasChart(const Song* pSong)
{
    return pSong->HasStepsType(GAMESTATE->GetCurrentStyle()->m_StepsType);
}
} // namespace

// The mode switcher names the style as it is built.
ScreenEz2SelectMusic::ScreenEz2SelectMusic(const CStdStr& sName)
    : ScreenWithMenuElements(ScreenRequirements::RequireStyle(sName))
{
    // The stage just played must count before the wheel asks how many are left.
    GAMESTATE->FinishStage();
    LoadSounds();
    m_Wheel.LoadSongData();

    AddSprite(m_sprListFrame, "list frame", "ScrollingList");
    // Everything in this block reads the selected song or belongs to it. An empty wheel has none,
    // so only the list frame is shown until Update reports the problem.
    if (m_Wheel.HasSongs())
    {
        m_Wheel.SetXY(m_sprListFrame.GetX(), m_sprListFrame.GetY());
        m_Wheel.SetRotationZ(THEME->GetMetricF(GROUP, "ScrollingListRotation"));
        m_Wheel.SetDrawOrder(WHEEL_DRAW_ORDER);
        AddChild(&m_Wheel);
        AddSprite(m_sprListHighlight, "list highlight", "ScrollingList");
        m_sprListHighlight.SetDrawOrder(WHEEL_DRAW_ORDER);

        for (const PlayerNumber pn : ALL_PLAYERS)
            LoadOptionIcons(pn);
        // Loads the fonts and sprites that AfterMusicChange fills in, so it has to come first.
        LoadSongDetails();
        AfterMusicChange();
    }
    SOUND->PlayOnceFromAnnouncer("select music intro");
    SortByDrawOrder();
}

void ScreenEz2SelectMusic::LoadSounds()
{
    m_soundButtonPress.Load(THEME->GetPathS(GROUP, "buttonpress"));
    m_soundChange.Load(THEME->GetPathS(GROUP, "change"));
    m_soundCycle.Load(THEME->GetPathS(GROUP, "cycle"));
    m_soundOptions.Load(THEME->GetPathS(GROUP, "options"));

    // Silence is wanted until the first Start in one mode, and before this screen's own music in
    // the other. The remaining modes leave alone whatever is playing.
    const PreviewMusicMode mode = GetPreviewMusicMode();
    if (mode == PREVIEW_ON_FIRST_START || mode == PREVIEW_SCREEN_MUSIC)
        SOUND->StopMusic();
    if (mode == PREVIEW_SCREEN_MUSIC)
    {
        m_soundMusic.Load(THEME->GetPathS(GROUP, "music"));
        m_soundMusic.Play();
    }
}

void ScreenEz2SelectMusic::AddSprite(Sprite& sprite, const CStdStr& sElement, const CStdStr& sPlace)
{
    // The name has to be set before the position, which is looked up in the metrics under that
    // name.
    sprite.SetName(sPlace);
    sprite.Load(THEME->GetPathG(GROUP, sElement));
    ActorUtil::SetXYFromMetrics(sprite, GROUP);
    AddChild(&sprite);
}

void ScreenEz2SelectMusic::AddText(BitmapText& text, const CStdStr& sFont, const CStdStr& sName)
{
    text.LoadFromFont(THEME->GetPathF(GROUP, sFont));
    ActorUtil::SetXYAndOnCommand(text, GROUP, sName);
    AddChild(&text);
}

void ScreenEz2SelectMusic::LoadOptionIcons(PlayerNumber pn)
{
    static_assert(std::size(OPTION_ICONS) == NUM_OPTION_ICONS);
    for (int i = 0; i < NUM_OPTION_ICONS; ++i)
    {
        const OptionIconKind& kind = OPTION_ICONS[i];
        // The first icon of player 2 is named SpeedIconP2 and is placed by SpeedIconP2X and
        // SpeedIconP2Y.
        AddSprite(m_Sides[pn].optionIcons[i], kind.szElement, FormatString("%sP%d", kind.szName, pn + 1));
    }
    // The modifiers may already be set on arrival, so the icons must not wait for the first code.
    UpdateOptions(pn);
}

void ScreenEz2SelectMusic::LoadSongDetails()
{
    m_sprGuide.SetName("Guide");
    m_sprGuide.Load(THEME->GetPathG(GROUP, "guide"));
    // The position comes from the metrics of another screen, so moving the guide there moves it
    // here as well.
    ActorUtil::SetXYFromMetrics(m_sprGuide, "ScreenSelectMode");
    AddChild(&m_sprGuide);

    AddSprite(m_sprInfoFrame, "infoframe", "InfoFrame");
    AddSprite(m_sprDifficultyFrame, "difficulty frame", "PumpDifficulty");
    // Shares the name of the frame above, and with it the position.
    AddText(m_textDifficulty, "difficulty", "PumpDifficulty");
    AddText(m_textGroupName, "GroupName", "GroupName");
    AddText(m_textTitle, "GroupName", "Title");
    m_textSubTitle.SetZoom(SUBTITLE_ZOOM);
    AddText(m_textSubTitle, "GroupName", "SubTitle");
    AddText(m_textArtist, "GroupName", "Artist");

    m_DifficultyRating.SetName("DifficultyRating");
    m_DifficultyRating.SetOrientation(THEME->GetMetricI(GROUP, "DifficultyRatingOrientation"));
    ActorUtil::SetXYFromMetrics(m_DifficultyRating, GROUP);
    AddChild(&m_DifficultyRating);

    m_sprBalloon.SetName("Balloon");
    // Both pictures are cached ahead because UpdateBalloon switches between them while the player
    // browses. None is loaded into the sprite yet.
    for (const char* szBalloon : {BALLOON_LONG, BALLOON_MARATHON})
        TEXTUREMAN->CacheTexture(THEME->GetPathG(szBalloon));
    AddChild(&m_sprBalloon);
}

void ScreenEz2SelectMusic::Update(float fDeltaTime)
{
    m_fSecondsSinceInput += fDeltaTime;
    // Runs from the first repeat until TrackHold clears it at the next fresh press.
    if (m_fSecondsRepeating)
        *m_fSecondsRepeating += fDeltaTime;

    if (m_Wheel.HasSongs())
        m_Wheel.SetScrolling(m_iExtraSteps > 0 && m_fSecondsSinceInput < SCROLLING_LINGER_SECONDS);
    else if (!m_bNoSongsShown && !IsTransitioning())
        ReportNoSongs();
    Screen::Update(fDeltaTime);
}

// Closing the prompt sends MSG_NoSongs, which HandleScreenMessage answers with the title menu. The
// flag keeps Update from opening another prompt on the next frame.
void ScreenEz2SelectMusic::ReportNoSongs()
{
    m_bNoSongsShown = true;
    SCREENMAN->Prompt(MSG_NoSongs, "ERROR:\n \nThere are no songs available for play!");
    // Time stands still for a covered screen, so it is the prompt that counts.
    SCREENMAN->PostMessageToTopScreen(MSG_DoneClosing, NO_SONGS_SECONDS);
}

void ScreenEz2SelectMusic::Input(const ScreenInput& input)
{
    // The controller must be valid because HandleCodes maps it to a player. After the choice
    // nothing gets through, so the song stays fixed during the delay before the fade.
    if (!m_Wheel.HasSongs() || !input.IsPressOrRepeat() || IsTransitioning() || !input.GameI.IsValid() || m_bChosen)
        return;
    if (HandleCodes(input.GameI.controller))
        return;
    // Must run before the menu handlers: Move reads the extra steps set here, and AfterMusicChange
    // reads whether the button is repeating.
    TrackHold(input.IsFirstPress());
    Screen::Input(input);
}

// A change of difficulty or group uses up the press, so it neither counts as a hold nor reaches
// the menu handlers.
bool ScreenEz2SelectMusic::HandleCodes(GameController controller)
{
    const PlayerNumber pn = GAMESTATE->GetCurrentStyle()->ControllerToPlayerNumber(controller);
    const int iStep = CodeDetector::EnteredEasierDifficulty(controller)   ? -1
                      : CodeDetector::EnteredHarderDifficulty(controller) ? +1
                                                                          : 0;
    if (iStep != 0)
    {
        ChangeDifficulty(pn, iStep);
        return true;
    }

    // Unlike the other codes this one does not use up the press, which goes on to act as a menu
    // button too.
    if (CodeDetector::DetectAndAdjustMusicOptions(controller))
    {
        UpdateOptions(pn);
        m_soundOptions.Play();
    }

    if (!CodeDetector::EnteredNextBannerGroup(controller))
        return false;
    m_Wheel.NextGroup();
    AfterMusicChange();
    return true;
}

// A fresh press clears the clock, the first repeat starts it at 0 and later repeats leave it
// running for Update to advance. An empty clock counts as 0 seconds, so a single press gets no
// extra steps.
void ScreenEz2SelectMusic::TrackHold(bool bFirstPress)
{
    if (bFirstPress)
        m_fSecondsRepeating.reset();
    else if (!m_fSecondsRepeating)
        m_fSecondsRepeating = 0;
    m_iExtraSteps = GetExtraStepsForHold(m_fSecondsRepeating.value_or(0));
    m_fSecondsSinceInput = 0;
    (bFirstPress ? m_soundButtonPress : m_soundCycle).Play();
}

void ScreenEz2SelectMusic::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_MenuTimer: ChooseForTimer(); break;
    case MSG_BeginFadingOut: StartTransitioning(MSG_GoToNextScreen); break;
    case MSG_NoSongs: SCREENMAN->SetNewScreen("ScreenTitleMenu"); break;
    default: Screen::HandleScreenMessage(message);
    }
}

void ScreenEz2SelectMusic::Move(void (MusicBannerWheel::*pMove)())
{
    m_MenuTimer.AddGrace();
    // With no extra steps the loop still runs once. The refresh waits until after the loop, so
    // songs that are skipped over never reach the texts or the game state.
    for (int i = 0; i <= m_iExtraSteps; ++i)
        (m_Wheel.*pMove)();
    AfterMusicChange();
}

// Moves the side one chart up or down its list, unless the theme hands the codes to the mode
// switcher.
void ScreenEz2SelectMusic::ChangeDifficulty(PlayerNumber pn, int iStep)
{
    if (THEME->GetMetricI(GROUP, "UseModeSwitcher") == 1)
    {
        m_ModeSwitcher.ChangeMode(pn, iStep);
        // The song is the same, but the chart lists depend on the current style and have to be
        // built again.
        AfterMusicChange();
        SOUND->StopMusic();
        return;
    }

    Side& side = m_Sides[pn];
    const int iSteps = side.iSteps + iStep;
    // The ends don't wrap: with three charts, a step of +1 from index 2 gives 3 and is ignored. A
    // refused step also leaves a confirmed preview standing.
    if (!GAMESTATE->IsHumanPlayer(pn) || iSteps < 0 || iSteps >= std::ssize(side.vpSteps))
        return;
    CancelConfirm();
    side.iSteps = iSteps;
    // Remembers the difficulty rather than the index, so that UpdateStepsList can find the same
    // one in the next song, where it may stand elsewhere in the list.
    GAMESTATE->m_ChosenDifficulty[pn] = side.vpSteps[iSteps]->GetDifficulty();
    UpdateDifficulty(pn);
}

// Takes back the first Start, so the next one plays a sample again instead of choosing. The music
// stops only in the mode that is silent before that Start.
void ScreenEz2SelectMusic::CancelConfirm()
{
    if (!m_bPreviewConfirmed)
        return;
    m_bPreviewConfirmed = false;
    m_Wheel.StopPulse();
    if (GetPreviewMusicMode() == PREVIEW_ON_FIRST_START)
        SOUND->StopMusic();
}

void ScreenEz2SelectMusic::MenuStart(PlayerNumber)
{
    if (!m_Wheel.HasSongs() || m_bChosen)
        return;
    // Both refusals come before the start sound and before any state changes, so the player can
    // simply move on to another song.
    if (!m_Wheel.GetSelectedSong()->HasMusic())
        return SCREENMAN->Prompt(MSG_None, "ERROR:\n \nThis song does not have a music file\n and cannot be played.");
    if (!HasChart(m_Wheel.GetSelectedSong()))
        return SCREENMAN->PlayInvalidSound();

    SCREENMAN->PlayStartSound();
    if (NeedsSecondStart() && !m_bPreviewConfirmed)
    {
        m_bPreviewConfirmed = true;
        m_Wheel.StartPulse();
        m_Wheel.PlayMusicSample();
        return;
    }

    // Input drops all presses from here on, and MenuStart ignores a second call, so the fade is
    // posted only once.
    m_bChosen = true;
    TweenOffScreen();
    PostScreenMessage(MSG_BeginFadingOut, SECONDS_AFTER_CHOICE);
}

// The timer runs out only once, so its Start must neither be refused nor wait for another.
void ScreenEz2SelectMusic::ChooseForTimer()
{
    // Takes at most as many steps as there are songs, so the search ends even when none has a
    // chart for the style. With no songs the first test fails and the selection is never read.
    for (int i = 0; i < m_Wheel.GetNumSongs() && !HasChart(m_Wheel.GetSelectedSong()); ++i)
    {
        m_Wheel.BannersRight();
        AfterMusicChange();
    }
    // Has to follow the loop, as AfterMusicChange clears the flag through CancelConfirm.
    m_bPreviewConfirmed = true;
    MenuStart(GAMESTATE->m_MasterPlayer);
}

void ScreenEz2SelectMusic::MenuBack(PlayerNumber)
{
    SOUND->StopMusic();
    Back(MSG_GoToPrevScreen);
}

// Needs a selected song, which it dereferences at once.
void ScreenEz2SelectMusic::AfterMusicChange()
{
    Song* pSong = m_Wheel.GetSelectedSong();
    GAMESTATE->m_pCurSong = pSong;
    m_textGroupName.SetText(SongManager::ShortenGroupName(pSong->m_sGroupName));
    m_textGroupName.SetDiffuse(SONGMAN->GetGroupColor(pSong->m_sGroupName));
    m_textTitle.SetText(pSong->m_sMainTitle);
    m_textSubTitle.SetText(pSong->m_sSubTitle);
    m_textArtist.SetText(pSong->m_sArtist);
    UpdateBalloon();

    // During a repeat TrackHold has already played the cycle sound, which takes the place of this
    // one.
    if (!m_fSecondsRepeating)
        m_soundChange.Play();
    CancelConfirm();
    for (const PlayerNumber pn : ALL_PLAYERS)
    {
        // The list and its index must be up to date before UpdateDifficulty picks the chart from
        // them.
        UpdateStepsList(pn);
        UpdateDifficulty(pn);
    }
}

// A song of one stage has no balloon, one of two stages gets the long one, and any other count
// gets the marathon one. Tweens still running from the previous song are dropped first.
void ScreenEz2SelectMusic::UpdateBalloon()
{
    m_sprBalloon.StopTweening();
    const int iStages = SongManager::GetNumStagesForSong(m_Wheel.GetSelectedSong());
    if (iStages == 1)
        return ActorUtil::OffCommand(m_sprBalloon, m_sName);
    m_sprBalloon.Load(THEME->GetPathG(iStages == 2 ? BALLOON_LONG : BALLOON_MARATHON));
    ActorUtil::SetXYAndOnCommand(m_sprBalloon, m_sName);
}

void ScreenEz2SelectMusic::UpdateStepsList(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    side.vpSteps = m_Wheel.GetSelectedSong()->GetStepsByStepsType(GAMESTATE->GetCurrentStyle()->m_StepsType);
    StepsUtil::SortNotesArrayByDifficulty(side.vpSteps);

    const auto preferred = std::ranges::find(side.vpSteps, GAMESTATE->m_ChosenDifficulty[pn], &Steps::GetDifficulty);
    // The side returns to its chosen difficulty whenever the song has it. Otherwise the old index
    // stays, and the choice itself is kept for later songs.
    if (GAMESTATE->IsHumanPlayer(pn) && preferred != side.vpSteps.end())
        side.iSteps = static_cast<int>(preferred - side.vpSteps.begin());
    // Index 4 becomes 2 in a song with three charts. With no charts the upper limit is -1 and the
    // result 0, so an empty list must be checked before the index is used. The cast keeps the
    // subtraction signed.
    side.iSteps = std::max(0, std::min(side.iSteps, static_cast<int>(side.vpSteps.size()) - 1));
}

// Both sides get their steps in the game state, null where the song has no chart for the style.
// The level and rating on display follow the master player alone.
void ScreenEz2SelectMusic::UpdateDifficulty(PlayerNumber pn)
{
    const Side& side = m_Sides[pn];
    Steps* pSteps = side.vpSteps.empty() ? nullptr : side.vpSteps[side.iSteps];
    GAMESTATE->m_pCurSteps[pn] = pSteps;
    if (!pSteps || pn != GAMESTATE->m_MasterPlayer)
        return;
    m_textDifficulty.SetText(FormatString("Lv.%d", pSteps->GetMeter()));
    m_textDifficulty.SetDiffuse(SONGMAN->GetDifficultyColor(pSteps->GetDifficulty()));
    m_DifficultyRating.SetDifficulty(pSteps->GetMeter());
}

void ScreenEz2SelectMusic::UpdateOptions(PlayerNumber pn)
{
    const std::vector<CStdStr> asOptions = SplitString(GAMESTATE->m_PlayerOptions[pn].GetString(), ", ");
    const auto IsSame = [](const CStdStr& sOption, const char* szOption) { return sOption.EqualsNoCase(szOption); };
    for (int i = 0; i < NUM_OPTION_ICONS; ++i)
    {
        // Entries are compared whole and without regard to case: "2X, Mirror" lights the speed and
        // mirror icons. An unlit icon stays in place, fully transparent.
        const bool bLit = std::ranges::find_first_of(asOptions, OPTION_ICONS[i].options, IsSame) != asOptions.end();
        m_Sides[pn].optionIcons[i].SetDiffuse(bLit ? CoreColor(1, 1, 1, 1) : CoreColor(0, 0, 0, 0));
    }
}

void ScreenEz2SelectMusic::TweenOffScreen()
{
    constexpr const char* FADE = "Linear,1;DiffuseAlpha,0";
    // The wheel starts from full opacity and is gone after 0.4 seconds, well before the other
    // parts.
    m_Wheel.RunCommands("DiffuseAlpha,1;Linear,0.4;DiffuseAlpha,0");
    for (Actor* pActor : std::initializer_list<Actor*>{&m_sprDifficultyFrame, &m_sprGuide, &m_textDifficulty,
                                                       &m_sprListFrame, &m_sprListHighlight, &m_textGroupName,
                                                       &m_textTitle, &m_textSubTitle, &m_textArtist})
        pActor->RunCommands(FADE);
    for (Side& side : m_Sides)
        for (Sprite& icon : side.optionIcons)
            icon.RunCommands(FADE);
    // These would be left standing with nothing around them.
    m_sprInfoFrame.RunCommands(FADE);
    m_DifficultyRating.RunCommandsOnChildren(FADE);
}
