/*
 * Lets the player choose a group, song and chart, and agrees with the server on the song to start.
 * ListGroup fills m_vpSongs, and ShowSong then carries the current song to GAMESTATE, the texts,
 * each player's chart and the sample, so a change of m_iSong or of the list has to be followed by
 * ShowSong. While connected, MenuStart only sends the chosen song; StartSong runs once
 * HandleSongRequest receives a request to play. Without a connection MenuStart goes to StartSong
 * directly.
 */
#include "screen/network/ScreenNetSelectMusic.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "network/NetworkSyncManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenTextEntry.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenNetSelectMusic);

namespace
{
constexpr const char* ALL_MUSIC = "[ALL MUSIC]";
constexpr ScreenMessage MSG_OptionsClosed = 106;

int WrapIndex(int i, int iCount)
{
    // The remainder of a negative number is negative in C++, so iCount is added and the remainder
    // taken again: -1 in a list of 5 gives -1, then 4. An empty list gives 0 instead of a division
    // by zero.
    return iCount == 0 ? 0 : (i % iCount + iCount) % iCount;
}

// The entries around the current one, a line each, going round the list as often as it takes.
template <typename List, typename Namer>
CStdStr ListAround(const List& list, int iCurrent, int iShown, Namer GetName)
{
    CStdStr sLines;
    // The current entry is in the middle of 2 * iShown + 1 lines. At index 0 of A, B, C with an
    // iShown of 1, they are C, A, B.
    for (int i = -iShown; i <= iShown && !list.empty(); ++i)
    {
        // The invoke accepts a function object as well as a member function: std::identity for
        // group names, a getter of Song for songs.
        sLines += std::invoke(GetName, list[WrapIndex(iCurrent + i, list.size())]);
        if (i < iShown)
            sLines += "\n";
    }
    return sLines;
}

std::vector<Steps*> GetCharts(const Song* pSong)
{
    // Without a song there are no charts, so callers may pass null. With one, the style must be
    // set, which the constructor checks before it lists songs.
    return pSong ? pSong->GetStepsByStepsType(GAMESTATE->m_pCurStyle->m_StepsType) : std::vector<Steps*>();
}

// The number of charts when all are easier.
int FindFirstAtLeast(const std::vector<Steps*>& charts, Difficulty dc)
{
    // This is the easiest such chart only if the list runs from easy to hard. For difficulties 1
    // and 3, asking for 2 gives index 1 and asking for 4 gives 2, which is past the end.
    return std::ranges::find_if(charts, [dc](const Steps* pSteps) { return pSteps->GetDifficulty() >= dc; }) -
           charts.begin();
}

// A song that can't be played in our style is as good as missing.
bool IsRequestedSong(const Song* pSong)
{
    return pSong->GetTranslitMainTitle() == NSMAN->m_sRequestTitle &&
           pSong->GetTranslitArtist() == NSMAN->m_sRequestArtist &&
           pSong->GetTranslitSubTitle() == NSMAN->m_sRequestSubtitle && !GetCharts(pSong).empty();
}
} // namespace

ScreenNetSelectMusic::ScreenNetSelectMusic(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    GAMESTATE->FinishStage();
    // The server can call us here from anywhere.
    GAMESTATE->m_bInEditor = false;

    SONGMAN->GetGroupNames(m_asGroups);
    // Without a group or a style there is nothing to list, so the screen is left before any actor
    // is added or the server is told that we entered.
    if (m_asGroups.empty() || !GAMESTATE->m_pCurStyle)
    {
        SCREENMAN->SetNewScreen("ScreenTitleMenu");
        return;
    }
    // This follows the check above, which would otherwise never find the list empty. It has to be
    // the last entry, because ListGroup knows it by its place.
    m_asGroups.push_back(ALL_MUSIC);
    m_iGroupsShown = THEME->GetMetricI(m_sName, "NumGroupsShow");
    m_iSongsShown = THEME->GetMetricI(m_sName, "NumSongsShow");
    AddActors();

    // Titles stay as they are while this screen lives, so one sort serves every group's list.
    SONGMAN->SortSongs();
    ListAllSongs();
    if (const Song* pLast = GAMESTATE->m_pCurSong)
        MoveToSong([pLast](const Song* pSong) { return pSong->GetDisplayFullTitle() == pLast->GetDisplayFullTitle(); });
    // AddActors must have run by now, since ShowSong writes to the texts, icons and meters that it
    // loads.
    ShowSong();

    m_soundChangeOption.Load(THEME->GetPathS(m_sName, "change opt"));
    m_soundChangeArea.Load(THEME->GetPathS(m_sName, "change sel"));
    NSMAN->RefreshReportedNames();
    NSMAN->ReportSelectionStatus(NET_SELECTION_ENTERED);
    NSMAN->ReportPlayerOptions();
}

void ScreenNetSelectMusic::AddActors()
{
    m_Chat.Load(m_Layout);
    AddQuad(m_rectGroups, "GroupsBG", "GroupsBG");
    AddText(m_textGroups, "GroupsList", "GroupsBGWidth");
    AddQuad(m_rectSongs, "SongsBackground", "SongsBG");
    AddText(m_textSongs, "SongsList", "SongsBGWidth");
    m_textGroups.SetShadowLength(0);
    m_textSongs.SetShadowLength(0);
    AddQuad(m_rectInfo, "ExInfoBG", "ExInfoBG");
    AddText(m_textArtist, "SongsArtist", "SongsArtistWidth");
    AddText(m_textSubtitle, "SongsSubtitle", "SongsSubtitleWidth");
    m_sprOptions.Load(m_Layout.GetGraphic("options"));
    m_Layout.AddTweened(m_sprOptions, "options");

    AddQuad(m_rectDifficulty, "DiffBG", "DiffBG");
    // Only enabled players get an icon and a meter, and ShowSong updates them for the same
    // players.
    for (PlayerNumber pn : EnabledPlayers())
    {
        m_DifficultyIcon[pn].Load(
            THEME->GetPathG("ScreenSelectMusic", FormatString("difficulty icons 1x%d", NUM_DIFFICULTIES)));
        // The frames stand for difficulties, so they must not play as an animation.
        m_DifficultyIcon[pn].EnableAnimation(false);
        m_Layout.AddTweened(m_DifficultyIcon[pn], FormatString("DifficultyIconP%d", pn + 1));
        m_DifficultyMeter[pn].SetName("DifficultyMeter");
        m_DifficultyMeter[pn].Load();
        m_Layout.AddTweened(m_DifficultyMeter[pn], FormatString("MeterP%d", pn + 1));
    }
    AddQuad(m_rectSelection, "Sel", "Sel");

    m_Layout.TweenOn();
    SortByDrawOrder();
}

void ScreenNetSelectMusic::AddQuad(Quad& quad, const CStdStr& sName, const CStdStr& sMetric)
{
    ShapeQuad(quad, m_sName, sMetric);
    m_Layout.AddTweened(quad, sName);
}

void ScreenNetSelectMusic::AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sWidthMetric)
{
    m_Layout.LoadFont(text, "chat");
    text.SetMaxWidth(THEME->GetMetricF(m_sName, sWidthMetric));
    m_Layout.AddTweened(text, sName);
}

Song* ScreenNetSelectMusic::GetSong() const
{
    return m_vpSongs.empty() ? nullptr : m_vpSongs[m_iSong];
}

void ScreenNetSelectMusic::ListGroup(int iGroup)
{
    // The list of groups is a ring: a step back from the first group leads to ALL_MUSIC, and a
    // step on from there to the first group.
    m_iGroup = WrapIndex(iGroup, m_asGroups.size());
    m_textGroups.SetText(ListAround(m_asGroups, m_iGroup, m_iGroupsShown, std::identity()));

    const bool bAll = m_iGroup + 1 == std::ssize(m_asGroups);
    m_vpSongs.clear();
    SONGMAN->GetSongs(m_vpSongs, bAll ? "" : m_asGroups[m_iGroup]);
    // The old index is brought into the range of the new list: 12 becomes 2 in a list of 5 songs.
    m_iSong = WrapIndex(m_iSong, m_vpSongs.size());
}

template <typename Predicate>
bool ScreenNetSelectMusic::MoveToSong(Predicate Fits)
{
    // The first match wins. Without one m_iSong stays as it was, and the result lets the caller
    // skip the update.
    const auto it = std::ranges::find_if(m_vpSongs, Fits);
    if (it != m_vpSongs.end())
        m_iSong = it - m_vpSongs.begin();
    return it != m_vpSongs.end();
}

void ScreenNetSelectMusic::ShowSong()
{
    Song* pSong = GetSong();
    GAMESTATE->m_pCurSong = pSong;
    m_textSongs.SetText(ListAround(m_vpSongs, m_iSong, m_iSongsShown, &Song::GetTranslitMainTitle));
    m_textArtist.SetText(pSong ? pSong->GetTranslitArtist() : "");
    m_textSubtitle.SetText(pSong ? pSong->GetTranslitSubTitle() : "");

    const std::vector<Steps*> charts = GetCharts(pSong);
    for (PlayerNumber pn : EnabledPlayers())
    {
        // The player's chosen difficulty is read but not changed here, so passing a song that
        // lacks it doesn't lose the choice. When all charts are easier, the last one is taken:
        // with difficulties 0, 1 and 2 and a choice of 3, iChart is 3 and charts.back() is used.
        const int iChart = FindFirstAtLeast(charts, GAMESTATE->m_ChosenDifficulty[pn]);
        m_pChart[pn] = charts.empty() ? nullptr : iChart < std::ssize(charts) ? charts[iChart] : charts.back();
        ShowChart(pn);
    }
    PlaySampleSoon();
}

void ScreenNetSelectMusic::Update(float fDeltaTime)
{
    // The flag is cleared as it is read, so one sample starts however many songs were passed since
    // the last update.
    if (std::exchange(m_bSampleDue, false))
        PlaySample();
    ScreenWithMenuElements::Update(fDeltaTime);
}

void ScreenNetSelectMusic::PlaySample() const
{
    const Song* pSong = GetSong();
    // A song without music stops the sample of the one before, which would otherwise play on.
    if (!pSong || !pSong->HasMusic())
        return SOUND->StopMusic();
    SOUND->PlayMusic(pSong->GetMusicPath(), true, pSong->m_fMusicSampleStartSeconds,
                     pSong->m_fMusicSampleLengthSeconds);
}

void ScreenNetSelectMusic::ShowChart(PlayerNumber pn)
{
    const Steps* pChart = m_pChart[pn];
    // Charts from DIFFICULTY_EDIT upwards are passed to the icon as null, while the meter still
    // gets them.
    m_DifficultyIcon[pn].SetFromSteps(pn, pChart && pChart->GetDifficulty() < DIFFICULTY_EDIT ? pChart : nullptr);
    m_DifficultyMeter[pn].SetFromSteps(pChart);
}

void ScreenNetSelectMusic::Input(const ScreenInput& input)
{
    // The chat comes last because its Input changes the typed line, which key releases and keys
    // pressed during a transition must not reach.
    if (IsTransitioning() || !input.IsPressOrRepeat() || m_Chat.Input(input))
        return;
    // A character is either typed or jumps to a song. While connected, Ctrl must be held to jump;
    // without a connection the plain key does it.
    if (const char c = ScreenTextEntry::GetTypedChar(input); c && !NetChatBox::IsTyping())
        JumpToLetter(c);
    ScreenWithMenuElements::Input(input);
}

void ScreenNetSelectMusic::JumpToLetter(char cLetter)
{
    const CStdStr sLetter = ToUpperCopy({&cLetter, 1});
    // The search runs from the top of the list, so pressing the same letter again finds the same
    // song.
    if (MoveToSong([&](const Song* pSong) { return ToUpperCopy(pSong->GetTranslitMainTitle()).starts_with(sLetter); }))
        ShowSong();
}

void ScreenNetSelectMusic::MoveArea(int iDirection)
{
    m_soundChangeArea.Play();
    m_iArea = WrapIndex(m_iArea + iDirection, NUM_AREAS);
    // Areas count from 0 but the theme's commands from 1, so area 0 runs "To1".
    ActorUtil::RunCommand(m_rectSelection, m_sName, FormatString("To%d", m_iArea + 1));
}

void ScreenNetSelectMusic::ChangeInArea(PlayerNumber pn, int iDirection)
{
    m_soundChangeOption.Play();
    switch (m_iArea)
    {
    // ListGroup has to come first, as ShowSong reads the new list and the index fitted to it.
    case AREA_GROUP: ListGroup(m_iGroup + iDirection); return ShowSong();
    case AREA_SONG: m_iSong = WrapIndex(m_iSong + iDirection, m_vpSongs.size()); return ShowSong();
    case AREA_DIFFICULTY: return ChangeChart(pn, iDirection);
    case AREA_OPTIONS: return OpenOptions();
    }
}

void ScreenNetSelectMusic::ChangeChart(PlayerNumber pn, int iDirection)
{
    // A song without charts in this style leaves the player's chart null.
    if (!m_pChart[pn])
        return;
    const std::vector<Steps*> charts = GetCharts(GetSong());
    // Counts from the chart that is shown, since the chosen difficulty may be one that this song
    // lacks. A step past either end keeps the chart.
    const int iChart = FindFirstAtLeast(charts, m_pChart[pn]->GetDifficulty()) + iDirection;
    if (iChart >= 0 && iChart < std::ssize(charts))
        m_pChart[pn] = GetSong()->GetStepsByDifficulty(charts[iChart]->m_StepsType, charts[iChart]->GetDifficulty());
    // This is stored even when the chart stayed the same, so the shown difficulty then replaces a
    // choice that the song couldn't meet.
    GAMESTATE->m_ChosenDifficulty[pn] = m_pChart[pn]->GetDifficulty();
    ShowChart(pn);
}

void ScreenNetSelectMusic::OpenOptions()
{
    NSMAN->ReportSelectionStatus(NET_SELECTION_IN_OPTIONS);
    // As for the editor, the options screen then comes back here instead of going on to the stage.
    GAMESTATE->m_bInEditor = true;
    SCREENMAN->PushScreen("ScreenPlayerOptions", MSG_OptionsClosed);
}

// Takes back the editor flag that OpenOptions set, reports the options again as they may have
// changed, and brings chat and sample up to date.
void ScreenNetSelectMusic::OnOptionsClosed()
{
    NSMAN->ReportSelectionStatus(NET_SELECTION_BACK_FROM_OPTIONS);
    GAMESTATE->m_bInEditor = false;
    NSMAN->ReportPlayerOptions();
    m_Chat.ShowHistory();
    PlaySample();
}

void ScreenNetSelectMusic::MenuStart(PlayerNumber)
{
    const Song* pSong = GetSong();
    // A missing song goes to StartSong too, which finds no charts and plays the invalid sound.
    if (!NSMAN->m_bConnected || !pSong)
        return StartSong();

    // SelectUserSong takes no arguments, so the three texts and the code have to be in NSMAN
    // before the call. IsRequestedSong compares the same transliterated texts.
    NSMAN->m_sRequestTitle = pSong->GetTranslitMainTitle();
    NSMAN->m_sRequestArtist = pSong->GetTranslitArtist();
    NSMAN->m_sRequestSubtitle = pSong->GetTranslitSubTitle();
    NSMAN->m_iSelectCode = NET_SELECT_PICK;
    NSMAN->SelectUserSong();
}

void ScreenNetSelectMusic::MenuBack(PlayerNumber)
{
    // A sample that is still due would start at the next update, after the music was stopped.
    m_bSampleDue = false;
    SOUND->StopMusic();
    TweenOffScreen();
    Back(MSG_GoToPrevScreen);
}

void ScreenNetSelectMusic::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    // The sample plays on through the transition that StartSong began, and stops here.
    case MSG_GoToNextScreen: SOUND->StopMusic(); return SCREENMAN->SetNewScreen("ScreenStage");
    case MSG_GoToPrevScreen: return SCREENMAN->SetNewScreen("ScreenTitleMenu");
    case MSG_NetChatChanged: return m_Chat.ShowHistory();
    case MSG_NetSongRequest: return HandleSongRequest();
    case MSG_OptionsClosed: return OnOptionsClosed();
    default: return ScreenWithMenuElements::HandleScreenMessage(message);
    }
}

// Codes up to NET_REQUEST_ASK are answered with whether we have the song. NET_REQUEST_SELECT
// starts it if we do, and NET_REQUEST_START starts the song that is showing.
void ScreenNetSelectMusic::HandleSongRequest()
{
    // The server selects the song once more when the host's answer to the second question arrives.
    if (m_Out.IsTransitioning() || m_Back.IsTransitioning())
        return;

    // Kept before the list is replaced, so that the song on show can be found again among all
    // songs.
    const Song* pShown = GetSong();
    ListAllSongs();
    MoveToSong([pShown](const Song* pSong) { return pSong == pShown; });

    const int iCode = NSMAN->m_iSelectCode;
    const bool bHaveIt = std::ranges::any_of(m_vpSongs, IsRequestedSong);
    // With other codes the list stays at the song that was showing.
    if (iCode == NET_REQUEST_ASK || iCode == NET_REQUEST_SELECT)
        MoveToSong(IsRequestedSong);
    ShowSong();

    if (iCode <= NET_REQUEST_ASK)
    {
        NSMAN->m_iSelectCode = bHaveIt ? NET_SELECT_HAS : NET_SELECT_LACKS;
        NSMAN->SelectUserSong();
    }
    else if ((iCode == NET_REQUEST_SELECT && bHaveIt) || iCode == NET_REQUEST_START)
        StartSong();
}

void ScreenNetSelectMusic::StartSong()
{
    // The check for charts also guards the loop below: ShowSong gives every enabled player a chart
    // when the song has one, so m_pChart isn't null there.
    if (GetCharts(GetSong()).empty() || GAMESTATE->m_MasterPlayer == PLAYER_INVALID)
        return SCREENMAN->PlayInvalidSound();

    // When the server opens this screen, no mode need have been chosen for single songs.
    if (GAMESTATE->m_PlayMode == PLAY_MODE_INVALID || GAMESTATE->IsCourseMode())
        GAMESTATE->m_PlayMode = PLAY_MODE_REGULAR;
    GAMESTATE->m_pCurCourse = nullptr;
    for (PlayerNumber pn : EnabledPlayers())
    {
        GAMESTATE->m_ChosenDifficulty[pn] = m_pChart[pn]->GetDifficulty();
        GAMESTATE->m_pCurSteps[pn] = m_pChart[pn];
    }
    TweenOffScreen();
    StartTransitioning(MSG_GoToNextScreen);
}

// MenuBack and StartSong both call this before their transition, so the server hears that we left
// either way.
void ScreenNetSelectMusic::TweenOffScreen()
{
    m_Layout.TweenOff();
    NSMAN->ReportSelectionStatus(NET_SELECTION_LEFT);
}
