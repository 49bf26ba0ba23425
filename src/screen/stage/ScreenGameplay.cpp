/*
 * Sets up a stage of play, moves it from song to song and closes its statistics. Init takes over
 * the players' choices, fills the song queue and the sides, and opens the stage before it loads
 * the first song, as each step uses what the one before left behind. The queue and the sides are
 * addressed by the same song index, which GAMESTATE keeps. LoadNextSong counts a song when it
 * starts, SongFinished adds its radar values, and StageFinished stores g_CurStageStats in
 * g_vPlayedStageStats, from which the results screens add up the total score.
 */
#include "screen/stage/ScreenGameplay.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "gameplay/CombinedLifeMeter.h"
#include "gameplay/LifeMeter.h"
#include "input/LightsManager.h"
#include "network/NetworkSyncManager.h"
#include "profile/ProfileManager.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "song/LyricsLoader.h"
#include "song/Song.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenGameplay, false);

namespace
{
// An attack may switch to any skin in the middle of a song.
void CacheNoteSkins()
{
    std::vector<CStdStr> asPaths;
    for (const CStdStr& sSkin : NOTESKIN->GetNoteSkinNames())
    {
        for (const char* szPattern : {"*.png", "*.jpg", "*.gif", "*.bmp"})
            ListDirectory(NOTESKIN->GetNoteSkinDir(sSkin) + szPattern, asPaths, false, true);
    }
    for (const CStdStr& sPath : asPaths)
        TEXTUREMAN->CacheTexture(sPath);
}

// A menu choice can name a course without a trail.
void ChooseMissingTrails(const Course& course)
{
    for (PlayerNumber pn : EnabledPlayers())
    {
        if (!GAMESTATE->m_pCurTrail[pn])
            GAMESTATE->m_pCurTrail[pn] = course.GetTrail(GAMESTATE->GetCurrentStyle()->m_StepsType);
    }
}

StageKind GetStageKind()
{
    if (GAMESTATE->IsExtraStage())
        return STAGE_EXTRA;
    return GAMESTATE->IsExtraStage2() ? STAGE_EXTRA2 : STAGE_NORMAL;
}
} // namespace

ScreenGameplay::ScreenGameplay(const CStdStr& sName, bool bDemonstration)
    : Screen(sName), m_bDemonstration(bDemonstration)
{
    LIGHTSMAN->SetLightsMode(bDemonstration ? LIGHTSMODE_DEMONSTRATION : LIGHTSMODE_GAMEPLAY);
    SOUND->HandleSongTimer(false);
    // Init asserts that there is a song or a course, so without either the screen is left unbuilt.
    if (GAMESTATE->m_pCurSong || GAMESTATE->m_pCurCourse)
        Init();
}

ScreenGameplay::~ScreenGameplay()
{
    // Built ahead of time and never shown.
    if (IsFirstUpdate())
        GAMESTATE->CancelStage();
    LOG->Trace("ScreenGameplay::~ScreenGameplay()");
    StopSounds();
    NSMAN->ReportSongOver();
}

void ScreenGameplay::Init()
{
    AdoptPlayersChoices();
    if (GAMESTATE->IsBattleOrRave())
        CacheNoteSkins();
    FillQueues();
    // Walks m_Sides and reads m_vSongQueue, so FillQueues must have run.
    BeginStage();

    AddActors();
    LoadNextSong();
    TweenOnScreen();
    SortByDrawOrder();
    if (!m_bDemonstration)
        LoadSounds();
}

void ScreenGameplay::AdoptPlayersChoices() const
{
    GAMESTATE->AdjustFailType();
    // LoadNextSong and StageFinished go back to what is stored here, so a change to the options
    // that should last for the whole stage must come before this line.
    GAMESTATE->StoreSelectedOptions();
    if (GetStageKind() == STAGE_NORMAL)
    {
        for (PlayerNumber pn : HumanPlayers())
            GAMESTATE->SaveCurrentSettingsToProfile(pn);
    }
    GAMESTATE->ResetStageStatistics();

    // Computer players play the first human's steps. With no human there is nobody to copy from,
    // and they keep their own.
    if (!HumanPlayers().empty())
    {
        for (PlayerNumber pn : CpuPlayers())
            GAMESTATE->m_pCurSteps[pn] = GAMESTATE->m_pCurSteps[GAMESTATE->GetFirstHumanPlayer()];
    }
}

void ScreenGameplay::FillQueues()
{
    if (GAMESTATE->IsCourseMode())
    {
        const Course* pCourse = GAMESTATE->m_pCurCourse;
        ASSERT(pCourse);
        ChooseMissingTrails(*pCourse);
        // One trail, the master player's, sets the songs for all sides. ChooseMissingTrails has to
        // run before this, or the trail could be null.
        const Trail* pTrail = GAMESTATE->m_pCurTrail[GAMESTATE->m_MasterPlayer];
        ASSERT(pTrail);
        for (const TrailEntry& entry : pTrail->m_vEntries)
            m_vSongQueue.push_back(entry.pSong);
    }
    else
    {
        ASSERT(GAMESTATE->m_pCurSong);
        m_vSongQueue = {GAMESTATE->m_pCurSong};
    }

    for (PlayerNumber pn : EnabledPlayers())
    {
        // The sides are made only now because they are handed the filled queue.
        m_Sides.emplace_back(pn, m_vSongQueue, m_Layout);
        if (GAMESTATE->IsCourseMode() && !m_bDemonstration)
            PROFILEMAN->IncrementCoursePlayCount(GAMESTATE->m_pCurCourse, GAMESTATE->m_pCurTrail[pn], pn);
    }
}

void ScreenGameplay::BeginStage()
{
    ASSERT(GAMESTATE->m_PlayMode < NUM_PLAY_MODES);
    GAMESTATE->BeginStage();
    g_CurStageStats.playMode = GAMESTATE->m_PlayMode;
    g_CurStageStats.pStyle = GAMESTATE->GetCurrentStyle();
    g_CurStageStats.StageType = GetStageKind();

    for (GameplaySide& side : m_Sides)
    {
        g_CurStageStats.UpdateComboList(side.GetPlayerNumber(), 0, true);
        side.CreateScoreKeepers();
    }

    m_bTimingChanged = GAMESTATE->m_SongOptions.m_bAutoSync;
    m_TimingChanges = TimingChanges(m_vSongQueue);
}

void ScreenGameplay::LoadNextSong()
{
    GAMESTATE->ResetMusicStatistics();
    // Counted at the start, not the end, so a failed song is included. It also has to precede the
    // graphic below, which then shows 1 for the first song.
    for (PlayerNumber pn : EnabledPlayers())
        ++g_CurStageStats.iSongsPlayed[pn];
    UpdateCourseSongGraphic(GetMaxSongsPlayed());

    // A repeating course runs past the end of the queue and starts over: with 4 songs, index 5
    // plays song 1. The queue must not be empty.
    const int iIndex = GAMESTATE->GetCourseSongIndex() % m_vSongQueue.size();
    Song& song = *m_vSongQueue[iIndex];
    GAMESTATE->m_pCurSong = &song;
    g_CurStageStats.vpSongs.push_back(&song);

    // Undoes what the last song changed in the options. The fail type is worked out after this,
    // since restoring would overwrite it.
    GAMESTATE->RestoreSelectedOptions();
    GAMESTATE->m_SongOptions.m_FailType = GAMESTATE->m_SongOptions.GetAppliedFailType();
    m_textSongOptions.SetText(GAMESTATE->m_SongOptions.GetThemedString());
    for (GameplaySide& side : m_Sides)
        side.BeginSong(iIndex, m_bDemonstration);

    ShowSongDetails(song);
    m_NextSongIn.Load(THEME->GetPathB(m_sName, "next song in"));
    m_SongFinished.Load(THEME->GetPathB(m_sName, "song finished"));
    m_soundMusic.Stop();
    m_soundMusic.Load(song.GetMusicPath());
    LoadScenery(song);
    m_Lights.Load(song);

    m_fSecondsSinceComment = 0;
    m_bSkipNextDelta = true;
}

void ScreenGameplay::ShowSongDetails(Song& song)
{
    m_textSongTitle.SetText(song.m_sMainTitle, song.GetTranslitMainTitle());
    m_BPMDisplay.SetBpmFromSong(&song);

    constexpr std::array LYRICS_BY_REVERSED_SIDES = {"Lyrics", "LyricsOneReverse", "LyricsReverse"};
    // The number of reversed sides, 0 to 2, is the index: one reversed side gives
    // "LyricsOneReverse".
    m_Layout.Place(m_LyricDisplay, LYRICS_BY_REVERSED_SIDES[std::ranges::count_if(ALL_PLAYERS, IsReversed)]);
    if (song.HasLyrics())
        LyricsLoader::LoadFromLRCFile(song.GetLyricsPath(), song);
}

void ScreenGameplay::LoadScenery(const Song& song)
{
    m_BeginnerHelper.Unload();
    for (GameplaySide& side : m_Sides)
    {
        if (BeginnerHelper::IsWantedBy(side.GetPlayerNumber()))
            m_BeginnerHelper.AddPlayer(side.GetPlayerNumber(), &side.GetPlayer().GetNoteData());
    }

    // Comes after the players are added. If it returns false, for instance, the song's own
    // background is loaded; otherwise the helper takes its place.
    const bool bHelping = m_BeginnerHelper.Initialize(BeginnerHelper::TWO_PADS);
    m_Background.EnableAnimation(!bHelping);
    if (bHelping)
        m_Background.Unload();
    else
        m_Background.LoadFromSong(&song);

    if (!bHelping && !m_bDemonstration)
    {
        const CStdStr sMetric =
            "InitialBackgroundBrightness" + CapitalizeFirst(PlayModeToString(GAMESTATE->m_PlayMode));
        m_Background.GetBrightnessOverlay().SetBrightness(THEME->GetMetricF(m_sName, sMetric));
        m_Background.GetBrightnessOverlay().FadeIn();
    }
    m_Foreground.Load(&song);
}

void ScreenGameplay::UpdateCourseSongGraphic(int iSongNumber)
{
    if (!GAMESTATE->IsCourseMode())
        return;

    // The graphic is optional, and a missing one gives an empty path. The texture is then
    // unloaded, or the number of the last song would stay on screen.
    const CStdStr sPath = THEME->GetPathG(m_sName, FormatString("course song %i", iSongNumber), true);
    if (sPath.empty())
        m_sprCourseSongNumber.UnloadTexture();
    else
        m_sprCourseSongNumber.Load(sPath);
}

int ScreenGameplay::GetMaxSongsPlayed()
{
    int iMax = 0;
    for (PlayerNumber pn : EnabledPlayers())
        iMax = std::max(iMax, g_CurStageStats.iSongsPlayed[pn]);
    return iMax;
}

bool ScreenGameplay::IsLastSong() const
{
    if (GAMESTATE->IsCourseMode() && GAMESTATE->m_pCurCourse->m_bRepeat)
        return false;
    // The index counts from 0, so in a queue of 4 the last song has index 3. A repeating course
    // never gets this far.
    return std::ssize(m_vSongQueue) == GAMESTATE->GetCourseSongIndex() + 1;
}

// Returns null for a player who has no side; otherwise the side still belongs to m_Sides.
GameplaySide* ScreenGameplay::FindSide(PlayerNumber pn)
{
    const auto it = std::ranges::find(m_Sides, pn, &GameplaySide::GetPlayerNumber);
    return it == m_Sides.end() ? nullptr : &*it;
}

void ScreenGameplay::StopSounds()
{
    m_soundMusic.Stop();
    m_AssistTick.Stop();
}

void ScreenGameplay::RemoveAllAttacks()
{
    GAMESTATE->RemoveAllActiveAttacks();
    for (GameplaySide& side : m_Sides)
        side.RefreshAttackList();
}

void ScreenGameplay::SongFinished(const Song& song)
{
    LOG->Trace("SongFinished");
    for (const GameplaySide& side : m_Sides)
        side.AddRadarValues(song.m_fMusicLengthSeconds);
    RemoveAllAttacks();
}

void ScreenGameplay::StageFinished(bool bBackedOut)
{
    // The songs that were not reached count as offered and not achieved.
    if (GAMESTATE->m_PlayMode == PLAY_MODE_NONSTOP || GAMESTATE->m_PlayMode == PLAY_MODE_ONI)
    {
        const int iNumSongs = m_vSongQueue.size();
        LOG->Trace("Stage finished at index %i/%i", GAMESTATE->GetCourseSongIndex(), iNumSongs);
        // With 5 songs and the stage over at index 2, this runs for 3 and 4. Each side must be set
        // up for a song before SongFinished, which takes the radar values from the sides.
        for (int i = GAMESTATE->GetCourseSongIndex() + 1; i < iNumSongs; ++i)
        {
            LOG->Trace("Running stats for %i", i);
            for (GameplaySide& side : m_Sides)
                side.SetupSong(i);
            SongFinished(*m_vSongQueue[i]);
        }
    }

    // Stored after the loop, so that the copy includes the songs not reached. A stage that was
    // backed out of is not stored and adds nothing to the total score.
    if (!bBackedOut)
        g_vPlayedStageStats.push_back(g_CurStageStats);
    GAMESTATE->RestoreSelectedOptions();
}

void ScreenGameplay::DrawPrimitives()
{
    // Drawn before the screen's actors, so that they appear over it.
    m_BeginnerHelper.Draw();
    Screen::DrawPrimitives();
}
