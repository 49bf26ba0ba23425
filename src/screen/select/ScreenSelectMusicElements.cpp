/*
 * Makes the actors, adds them to the screen and plays the commands by which they come and go.
 * LoadElements runs once and hands the actors to Place, which can note them in one of two groups:
 * the common parts follow the screen, while the song parts also leave when the wheel shows courses
 * or a menu. The course contents and the options message are in neither group and are handled one
 * by one. Later sort changes arrive in two steps, OnSortChanging for the display mode and
 * OnSortChanged for what waits until the wheel is done.
 */
#include "actor/ActorUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "rules/GameState.h"
#include "screen/select/ScreenSelectMusic.h"
#include "song/Character.h"
#include "song/Song.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"
#include "widget/SortKinds.h"

#include <ranges>

namespace
{
CStdStr GetNewestUnlockName()
{
    // Newest goes by the place in the list, read from its end. With nothing unlocked the name
    // stays empty.
    for (const UnlockEntry& entry : UNLOCKMAN->GetEntries() | std::views::reverse)
    {
        if (!entry.IsLocked())
            return entry.m_sSongName;
    }
    return "";
}

CStdStr ForPlayer(const char* szText, PlayerNumber pn)
{
    // Players count from zero in the code and from one in the theme: pn 0 gives "ScoreP1".
    return FormatString("%s%d", szText, pn + 1);
}
} // namespace

// An actor in no group is given its commands by name.
void ScreenSelectMusic::Place(Actor& actor, const CStdStr& sName, std::vector<Actor*>* pGroup)
{
    // A widget keeps the name under which it finds its own metrics.
    actor.SetName(actor.GetName().empty() ? sName : actor.GetName(), sName);
    ActorUtil::SetXYFromMetrics(actor, m_sName);
    // The screen and the groups keep plain pointers, so an actor passed in has to live as long as
    // the screen, as its members do.
    AddChild(&actor);
    if (pGroup)
        pGroup->push_back(&actor);
}

void ScreenSelectMusic::PlaceSprite(Sprite& sprite, const CStdStr& sName, const CStdStr& sGraphic,
                                    std::vector<Actor*>* pGroup)
{
    sprite.Load(THEME->GetPathG(m_sName, sGraphic));
    Place(sprite, sName, pGroup);
}

void ScreenSelectMusic::PlaceFile(AutoActor& actor, const CStdStr& sName, const CStdStr& sGraphic,
                                  std::vector<Actor*>* pGroup)
{
    actor.Load(THEME->GetPathG(m_sName, sGraphic));
    Place(*actor.Get(), sName, pGroup);
}

void ScreenSelectMusic::PlaceText(BitmapText& text, const CStdStr& sName, const CStdStr& sFontPath)
{
    text.LoadFromFont(sFontPath);
    Place(text, sName, &m_vpCommonParts);
}

void ScreenSelectMusic::LoadElements()
{
    LoadCharacterIcons();
    LoadUnlockNotice();
    PlaceFile(m_WheelUnder, "WheelUnder", "wheel under", &m_vpCommonParts);
    Place(m_MusicWheel, "Wheel", &m_vpCommonParts);
    LoadBannerArea();
    LoadSummary();
    for (PlayerNumber pn : HumanPlayers())
        LoadSide(pn);
    LoadOverlays();
}

void ScreenSelectMusic::LoadCharacterIcons()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        const Character* pCharacter = GAMESTATE->m_pCurCharacters[pn];
        const CStdStr sPath = pCharacter ? pCharacter->GetSongSelectIconPath() : "";
        // A player without a character or an icon path gets no child at all, so no command is run
        // on an unloaded sprite.
        if (sPath.empty())
            continue;
        m_sprCharacterIcon[pn].Load(sPath);
        Place(m_sprCharacterIcon[pn], ForPlayer("CharacterIconP", pn), &m_vpCommonParts);
    }
}

void ScreenSelectMusic::LoadUnlockNotice()
{
    const CStdStr sFont = THEME->GetPathF("ScreenUnlock text");
    PlaceText(m_textUnlockLabel, "NewUnlockNotificationLabel", sFont);
    m_textUnlockLabel.SetText("Newest Song:");
    PlaceText(m_textUnlockName, "NewUnlockNotificationSongName", sFont);
    m_textUnlockName.SetText(GetNewestUnlockName());
}

void ScreenSelectMusic::LoadBannerArea()
{
    // The mask is invisible: with no blend effect and z writing on, it leaves nothing but depth,
    // against which the banner is then tested. It therefore has to be added before the banner, and
    // sharing the name "Banner" gives both the same position and commands.
    PlaceSprite(m_sprBannerMask, "Banner", "banner mask", &m_vpCommonParts);
    m_sprBannerMask.SetBlendMode(BLEND_NO_EFFECT);
    m_sprBannerMask.SetZWrite(true);
    PlaceFile(m_Explanation, "Explanation", "explanation", &m_vpCommonParts);

    FadingBanner& banner = m_Preview.m_Banner;
    banner.SetZTestMode(ZTEST_WRITE_ON_PASS);
    banner.ScaleToClipped(THEME->GetMetricF(m_sName, "BannerWidth"), THEME->GetMetricF(m_sName, "BannerHeight"));
    Place(banner, "Banner", &m_vpCommonParts);
    PlaceFile(m_BannerFrame, "BannerFrame", "banner frame", &m_vpCommonParts);

    m_BPMDisplay.SetName("BPMDisplay");
    m_BPMDisplay.Load();
    Place(m_BPMDisplay, "BPMDisplay", &m_vpCommonParts);
    Place(m_DifficultyDisplay, "DifficultyDisplay", &m_vpCommonParts);

    // ReloadStageGraphic loads one of these with each change of the selection, so they are cached
    // up front. The flag makes a graphic optional: a missing one gives an empty path and is
    // skipped.
    for (const CStdStr& sStage : GAMESTATE->GetAllStageTexts())
    {
        if (const CStdStr sPath = THEME->GetPathG(m_sName, "stage " + sStage, true); !sPath.empty())
            TEXTUREMAN->CacheTexture(sPath);
    }
    Place(m_sprStage, "Stage", &m_vpCommonParts);

    // Front and back share one name and so one place; the command run after placing is what sets
    // them apart.
    Place(m_Preview.m_sprCDTitleFront, "CDTitle", &m_vpCommonParts);
    ActorUtil::RunCommand(m_Preview.m_sprCDTitleFront, m_sName, "Front");
    Place(m_Preview.m_sprCDTitleBack, "CDTitle", &m_vpCommonParts);
    ActorUtil::RunCommand(m_Preview.m_sprCDTitleBack, m_sName, "Back");
}

void ScreenSelectMusic::LoadSummary()
{
    if (THEME->GetMetricB(m_sName, "ShowRadar"))
        Place(m_GrooveRadar, "Radar", &m_vpSongParts);
    if (THEME->GetMetricB(m_sName, "ShowGraph"))
        Place(m_GrooveGraph, "Graph", &m_vpSongParts);

    PlaceText(m_textSongOptions, "SongOptions", THEME->GetPathF("Common normal"));
    PlaceText(m_textNumSongs, "NumSongs", THEME->GetPathF(m_sName, "num songs"));
    PlaceText(m_textTotalTime, "TotalTime", THEME->GetPathF(m_sName, "total time"));
    // In no group, because it goes by the display mode: TweenOnScreen, SetDisplayMode and
    // TweenOffScreen run its commands by name.
    Place(m_CourseContents, "CourseContents", nullptr);
    PlaceText(m_textMachineRank, "MachineRank", THEME->GetPathF(m_sName, "rank"));

    // Without the metric the list is neither loaded nor added, so the same flag has to guard its
    // use elsewhere.
    if (m_bShowDifficultyList)
    {
        m_DifficultyList.SetName("DifficultyList");
        m_DifficultyList.Load();
        Place(m_DifficultyList, "DifficultyList", &m_vpCommonParts);
    }
}

void ScreenSelectMusic::LoadSide(PlayerNumber pn)
{
    Side& side = m_Sides[pn];
    PlaceSprite(side.sprDifficultyFrame, ForPlayer("DifficultyFrameP", pn), ForPlayer("difficulty frame p", pn),
                &m_vpSongParts);
    side.sprDifficultyFrame.EnableAnimation(false);
    PlaceSprite(side.difficultyIcon, ForPlayer("DifficultyIconP", pn),
                FormatString("difficulty icons 1x%d", NUM_DIFFICULTIES), &m_vpSongParts);
    PlaceSprite(side.sprAutogen, ForPlayer("AutogenIconP", pn), "autogen", &m_vpSongParts);

    side.optionIcons.Load(pn);
    Place(side.optionIcons, ForPlayer("OptionIconsP", pn), &m_vpCommonParts);
    PlaceSprite(side.sprMeterFrame, ForPlayer("MeterFrameP", pn), ForPlayer("meter frame p", pn), &m_vpSongParts);

    if (m_bShowPanes)
    {
        // Place keeps this name for the widget's own metrics and uses "PaneDisplayP1" or the like
        // for the screen's commands.
        side.pane.SetName("PaneDisplay");
        side.pane.Load(pn);
        Place(side.pane, ForPlayer("PaneDisplayP", pn), &m_vpCommonParts);
    }
    side.meter.SetName("DifficultyMeter");
    side.meter.Load();
    Place(side.meter, ForPlayer("MeterP", pn), &m_vpCommonParts);

    PlaceSprite(side.sprScoreFrame, ForPlayer("ScoreFrameP", pn), ForPlayer("score frame p", pn), &m_vpCommonParts);
    PlaceText(side.textScore, ForPlayer("ScoreP", pn), THEME->GetPathF(m_sName, "score"));
    side.textScore.SetShadowLength(0);
    side.textScore.SetDiffuse(PlayerNumberToColor(pn));
}

void ScreenSelectMusic::LoadOverlays()
{
    m_SortIcon.Set(GAMESTATE->m_SortOrder);
    Place(m_SortIcon, "SortIcon", &m_vpCommonParts);

    // ShowBalloon switches between the two while the wheel moves, so both are cached here. The
    // sprite is placed without a picture.
    TEXTUREMAN->CacheTexture(THEME->GetPathG(m_sName, "balloon long"));
    TEXTUREMAN->CacheTexture(THEME->GetPathG(m_sName, "balloon marathon"));
    Place(m_sprBalloon, "Balloon", &m_vpCommonParts);
    PlaceFile(m_CourseHasMods, "CourseHasMods", "CourseHasMods", &m_vpCommonParts);

    // Not placed, hence the name given by hand. It is loaded fully transparent and held on its
    // first frame until Leave shows it and AskForOptions turns to the second.
    m_sprOptionsMessage.SetName("OptionsMessage");
    m_sprOptionsMessage.Load(THEME->GetPathG(m_sName, "options message 1x2"));
    m_sprOptionsMessage.EnableAnimation(false);
    m_sprOptionsMessage.SetDiffuse({1, 1, 1, 0});

    for (PlayerNumber pn : ALL_PLAYERS)
        PlaceSprite(m_sprNonPresence[pn], ForPlayer("NonPresenceP", pn), ForPlayer("nonpresence p", pn),
                    &m_vpSongParts);

    m_Overlay.LoadFromAniDir(THEME->GetPathB(m_sName, "overlay"));
    Place(m_Overlay, "Overlay", &m_vpCommonParts);
    m_OptionsOut.Load(THEME->GetPathB(m_sName, "options out"));
    m_NoOptionsOut.Load(THEME->GetPathB(m_sName, "no options out"));
}

void ScreenSelectMusic::TweenOnScreen()
{
    TweenSongPartsOnScreen();
    ActorUtil::OnCommand(m_CourseContents, m_sName);
    for (Actor* pActor : m_vpCommonParts)
        ActorUtil::OnCommand(*pActor, m_sName);
    if (m_bShowDifficultyList)
        m_DifficultyList.TweenOnScreen();
    m_MusicWheel.TweenOnScreen();

    // What the sort order has no use for is gone before the first frame.
    if (m_DisplayMode != DISPLAY_COURSES)
    {
        ActorUtil::RunCommand(m_CourseContents, m_sName, "Hide");
        // Jumps to the end of both the On and the Hide command; without it the contents would be
        // seen coming and going.
        m_CourseContents.FinishTweening();
    }
    if (m_DisplayMode != DISPLAY_SONGS)
    {
        TweenSongPartsOffScreen();
        for (Actor* pActor : m_vpSongParts)
            pActor->FinishTweening();
        if (m_bShowDifficultyList)
        {
            m_DifficultyList.Hide();
            m_DifficultyList.FinishTweening();
        }
    }

    // Comes after the common parts got their On command, so that it works on top of it.
    if (IsAnExtraStage())
        m_textSongOptions.RunCommands(THEME->GetMetric(m_sName, "SongOptionsExtraCommand"));
}

void ScreenSelectMusic::TweenOffScreen()
{
    if (m_DisplayMode == DISPLAY_COURSES)
        ActorUtil::OffCommand(m_CourseContents, m_sName);
    else
        TweenSongPartsOffScreen();
    for (Actor* pActor : m_vpCommonParts)
        ActorUtil::OffCommand(*pActor, m_sName);
    m_MusicWheel.TweenOffScreen();
}

void ScreenSelectMusic::TweenSongPartsOnScreen()
{
    m_GrooveRadar.TweenOnScreen();
    m_GrooveGraph.TweenOnScreen();
    for (Actor* pActor : m_vpSongParts)
        ActorUtil::OnCommand(*pActor, m_sName);
}

void ScreenSelectMusic::TweenSongPartsOffScreen()
{
    m_GrooveRadar.TweenOffScreen();
    m_GrooveGraph.TweenOffScreen();
    for (Actor* pActor : m_vpSongParts)
        ActorUtil::OffCommand(*pActor, m_sName);
}

ScreenSelectMusic::DisplayMode ScreenSelectMusic::GetDisplayModeOfSort()
{
    const SortOrder so = GAMESTATE->m_SortOrder;
    // Menus are tested first, and what is neither a menu nor a course order counts as songs.
    return IsMenuSort(so) ? DISPLAY_MENU : IsCourseSort(so) ? DISPLAY_COURSES : DISPLAY_SONGS;
}

void ScreenSelectMusic::SetDisplayMode(DisplayMode mode)
{
    // Going from one song order to another changes nothing here, so the parts don't leave and
    // return.
    if (mode == m_DisplayMode)
        return;

    if (m_DisplayMode == DISPLAY_SONGS)
    {
        TweenSongPartsOffScreen();
        if (m_bShowDifficultyList)
            m_DifficultyList.Hide();
    }
    else if (m_DisplayMode == DISPLAY_COURSES)
        ActorUtil::RunCommand(m_CourseContents, m_sName, "Hide");

    m_DisplayMode = mode;
    // The difficulty list is not brought back here; OnSortChanged does that once the wheel has
    // finished.
    if (mode == DISPLAY_SONGS)
        TweenSongPartsOnScreen();
    else if (mode == DISPLAY_COURSES)
    {
        // A Hide command may have left it squeezed, so the height is restored before the new
        // contents come.
        m_CourseContents.SetZoomY(1);
        m_CourseContents.SetFromGameState();
        ActorUtil::RunCommand(m_CourseContents, m_sName, "Show");
    }
}

void ScreenSelectMusic::OnSortChanging()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        ActorUtil::RunCommand(m_Sides[pn].textScore, m_sName, "SortChange");
        ActorUtil::RunCommand(m_Sides[pn].sprScoreFrame, m_sName, "SortChange");
    }
    SetDisplayMode(GetDisplayModeOfSort());
}

void ScreenSelectMusic::OnSortChanged()
{
    m_SortIcon.Set(GAMESTATE->m_SortOrder);
    if (m_bShowDifficultyList && GetDisplayModeOfSort() == DISPLAY_SONGS)
        m_DifficultyList.Show();
}

// A long song can make this stage the final one.
void ScreenSelectMusic::ReloadStageGraphic()
{
    m_sprStage.Load(THEME->GetPathG(m_sName, "stage " + GAMESTATE->GetStageText()));
}

void ScreenSelectMusic::ShowBalloon(const Song* pSong)
{
    // Lengths count when they are over a limit, not equal to it. With limits of 150 and 300
    // seconds, a song of 200 gets the long balloon, and one of 320 passes both tests and gets the
    // marathon one. Without a song there is none.
    const bool bMarathon = pSong && pSong->m_fMusicLengthSeconds > PREFSMAN->m_fMarathonVerSeconds;
    const bool bLong = pSong && pSong->m_fMusicLengthSeconds > PREFSMAN->m_fLongVerSeconds;
    if (bMarathon || bLong)
    {
        // The last Hide may still be under way, so it is cut off and the sprite put back before
        // the new picture comes in.
        m_sprBalloon.StopTweening();
        m_sprBalloon.Load(THEME->GetPathG(m_sName, bMarathon ? "balloon marathon" : "balloon long"));
        ActorUtil::SetXYFromMetrics(m_sprBalloon, m_sName);
    }
    ShowOrHide(m_sprBalloon, bMarathon || bLong);
}

void ScreenSelectMusic::ShowOrHide(Actor& actor, bool bShow)
{
    // Tweens queue up, so a fast-moving wheel would otherwise leave a row of old ones to be played
    // first.
    actor.StopTweening();
    ActorUtil::RunCommand(actor, m_sName, bShow ? "Show" : "Hide");
}
