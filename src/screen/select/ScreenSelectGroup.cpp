/*
 * Lets the players pick a song group, or all music, and stores its name in GAMESTATE for the
 * screens that follow. LoadGroups fills m_GroupList and m_MusicList in the same order, so one
 * index serves both; Move changes the selection and AfterChange brings the song list, banner and
 * count in line with it. MenuStart stores the result, tweens the elements off and posts
 * MSG_BeginFadingOut, which starts the transition.
 */
#include "screen/select/ScreenSelectGroup.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongUtil.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"

#include <map>

REGISTER_SCREEN(ScreenSelectGroup);

namespace
{
constexpr const char* GROUP = "ScreenSelectGroup";

bool IsOnOffer(const Song* pSong)
{
    return UNLOCKMAN->SongIsOnOffer(pSong) && pSong->SongSupportsStyle(GAMESTATE->GetCurrentStyle());
}
} // namespace

ScreenSelectGroup::ScreenSelectGroup(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    LOG->Trace("ScreenSelectGroup::ScreenSelectGroup()");
    if (!PREFSMAN->m_bShowSelectGroup)
    {
        // An empty name stands for all music, so skipping the screen leaves every group open.
        GAMESTATE->m_sChosenGroup.clear();
        Screen::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }
    // Comes before LoadGroups, because IsOnOffer tests each song against the current style.
    ScreenRequirements::RequireStyle(m_sName);

    LoadGroups();
    LoadElements();
    m_soundChange.Load(THEME->GetPathS(GROUP, "change"));
    SOUND->PlayOnceFromAnnouncer("select group intro");
    SOUND->PlayMusic(THEME->GetPathS(GROUP, "music"));

    AfterChange();
    TweenOnScreen();
    m_GroupList.SetSelection(0);
    SortByDrawOrder();
}

void ScreenSelectGroup::LoadGroups()
{
    // A copy of its own, so the filtering and sorting below don't touch the song manager's list.
    std::vector<Song*> vpAll = SONGMAN->GetAllSongs();
    std::erase_if(vpAll, [](const Song* pSong) { return !IsOnOffer(pSong); });
    // Sorted before the split, so each group's list comes out in title order too.
    SongUtil::SortSongPointerArrayByTitle(vpAll);
    // The map orders the groups by name and joins equal names. A group with no song on offer gets
    // no entry and so isn't listed.
    std::map<CStdStr, std::vector<Song*>> songsByGroup;
    for (Song* pSong : vpAll)
        songsByGroup[pSong->m_sGroupName].push_back(pSong);

    std::vector<CStdStr> asNames;
    // Adds to both lists in one go, which keeps their numbers equal: with groups A and B, "ALL
    // MUSIC" is 0, A is 1 and B is 2 in each.
    const auto AddGroup = [&](const CStdStr& sGroup, const std::vector<Song*>& vpSongs)
    {
        asNames.push_back(sGroup);
        m_MusicList.AddGroup();
        m_MusicList.AddSongsToGroup(vpSongs);
    };
    m_MusicList.Load();
    // Must stay first, because GetSelectedGroup takes index 0 for all music.
    AddGroup("ALL MUSIC", vpAll);
    for (const auto& [sGroup, vpSongs] : songsByGroup)
        AddGroup(sGroup, vpSongs);
    m_GroupList.Load(asNames);
}

void ScreenSelectGroup::LoadElements()
{
    m_sprExplanation.Load(THEME->GetPathG(GROUP, "explanation"));
    m_Banner.ScaleToClipped(THEME->GetMetricF(GROUP, "BannerWidth"), THEME->GetMetricF(GROUP, "BannerHeight"));
    m_sprFrame.Load(THEME->GetPathG(GROUP, "frame"));
    m_textNumber.LoadFromFont(THEME->GetPathF(m_sName, "num songs"));
    m_sprContents.Load(THEME->GetPathG(GROUP, "contents"));

    const std::pair<Actor*, const char*> elements[] = {
        {&m_sprExplanation, "Explanation"}, {&m_Banner, "Banner"},        {&m_sprFrame, "Frame"},
        {&m_textNumber, "Number"},          {&m_sprContents, "Contents"}, {&m_MusicList, "MusicList"},
        {&m_GroupList, "GroupList"}};
    for (const auto& [pActor, szName] : elements)
    {
        pActor->SetName(szName);
        AddChild(pActor);
        // Collected so that the two tween methods can run the same commands on each element under
        // its name.
        m_vpElements.push_back(pActor);
    }
}

CStdStr ScreenSelectGroup::GetSelectedGroup() const
{
    // The label "ALL MUSIC" is for display; callers get an empty string in its place.
    return m_GroupList.GetSelection() == 0 ? CStdStr() : m_GroupList.GetSelectionName();
}

void ScreenSelectGroup::Input(const ScreenInput& input)
{
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenSelectGroup::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_BeginFadingOut)
        StartTransitioning(MSG_GoToNextScreen);
    else
        Screen::HandleScreenMessage(message);
}

void ScreenSelectGroup::Move(void (GroupList::*pMove)())
{
    // The chosen group is already stored while the screen waits to fade, so the lists must not
    // move on.
    if (m_bChosen)
        return;
    (m_GroupList.*pMove)();
    AfterChange();
    m_soundChange.PlayRandom();
}

void ScreenSelectGroup::AfterChange()
{
    // Has to precede the count below, which is read from the group now set in m_MusicList.
    m_MusicList.SetGroupNo(m_GroupList.GetSelection());
    if (const CStdStr sGroup = GetSelectedGroup(); sGroup.empty())
        m_Banner.LoadAllMusic();
    else
        m_Banner.LoadFromGroup(sGroup);
    m_textNumber.SetText(FormatString("%d", m_MusicList.GetNumSongs()));
}

void ScreenSelectGroup::MenuStart(PlayerNumber)
{
    if (m_bChosen)
        return;
    m_bChosen = true;
    SCREENMAN->PlayStartSound();
    StopTimer();

    // A song left from earlier need not belong to the group chosen now.
    GAMESTATE->m_pCurSong = nullptr;
    GAMESTATE->m_sChosenGroup = GetSelectedGroup();
    SOUND->PlayOnceFromAnnouncer(GAMESTATE->m_sChosenGroup.empty() ? "select group comment all music"
                                                                   : "select group comment general");
    TweenOffScreen();
    // Gives the Off commands time to play; m_bChosen blocks a second press in the meantime.
    PostScreenMessage(MSG_BeginFadingOut, THEME->GetMetricF(GROUP, "SleepAfterTweenOffSeconds"));
}

void ScreenSelectGroup::TweenOnScreen()
{
    for (Actor* pActor : m_vpElements)
        ActorUtil::SetXYAndOnCommand(*pActor, m_sName);
    // The two lists have tweens of their own on top of the common On command.
    m_MusicList.TweenOnScreen();
    m_GroupList.TweenOnScreen();
}

void ScreenSelectGroup::TweenOffScreen()
{
    for (Actor* pActor : m_vpElements)
        ActorUtil::OffCommand(*pActor, m_sName);
    m_MusicList.TweenOffScreen();
    m_GroupList.TweenOffScreen();
}
