/*
 * Loading builds two things that belong together: a map that owns the animations by name, and a
 * list of changes, sorted by beat, that refers to them by those names. Update looks up the change
 * for the music's present beat, moves the focus to its animation when the change is a new one, and
 * runs the fade of the one before. DrawPrimitives then stacks the layers by hand from back to
 * front, and the frame's own children, the black edges and the dimming, come last. Loading starts
 * with Unload, because the current and fading animations are plain pointers into the map.
 */
#include "gameplay/Background.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "file/CoreFileManager.h"
#include "gameplay/BeginnerHelper.h"
#include "gameplay/DancingCharacters.h"
#include "gameplay/StageContent.h"
#include "notes/NoteTypes.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* GROUP = "Background";
const ThemeMetric<bool> BLINK_DANGER_ALL(GROUP, "BlinkDangerAll");
const ThemeMetric<bool> DANGER_ALL_IS_OPAQUE(GROUP, "DangerAllIsOpaque");

constexpr const char* STATIC_BACKGROUND = "static background";
constexpr const char* RANDOM_BACKGROUND = "-random-";
const CStdStr RANDOM_MOVIES_DIR = "RandomMovies/";
const CStdStr ANIMATIONS_DIR = "BGAnimations/";
const CStdStr VISUALIZATIONS_DIR = "Visualizations/";
constexpr std::array MOVIE_EXTENSIONS = {"avi", "mpg", "mpeg"};

// The static background starts here, so that it sorts before a song's own changes and is there
// when the music begins.
constexpr float EARLIEST_BEAT = -10000;
constexpr float ANIMATION_START_BEAT = -1000;
constexpr float BEATS_PER_RANDOM_MOVIE = 16;

// The values of the preference BackgroundMode.
enum BackgroundMode
{
    BGMODE_OFF,
    BGMODE_RANDOM_MOVIES
};

// Asked both when loading and when drawing. If the brightness is raised from 0 after a load, the
// animations are still missing until the next one.
bool IsSwitchedOff()
{
    return PREFSMAN->m_fBGBrightness == 0;
}

RectF ReadArea()
{
    return {THEME->GetMetricF(GROUP, "LeftEdge"), THEME->GetMetricF(GROUP, "TopEdge"),
            THEME->GetMetricF(GROUP, "RightEdge"), THEME->GetMetricF(GROUP, "BottomEdge")};
}

bool IsRandom(const BackgroundChange& change)
{
    return change.m_sBGName.EqualsNoCase(RANDOM_BACKGROUND);
}

bool IsMovie(const CStdStr& sPath)
{
    const CStdStr sExtension = GetFileExtension(sPath);
    return std::ranges::any_of(MOVIE_EXTENSIONS, [&](const char* sz) { return sExtension.EqualsNoCase(sz); });
}

// Empty when nothing matches.
CStdStr FindFirst(const CStdStr& sPattern, bool bOnlyDirs = false)
{
    std::vector<CStdStr> asPaths;
    ListDirectory(sPattern, asPaths, bOnlyDirs, true);
    return asPaths.empty() ? "" : asPaths.front();
}

// Shuffled once here and then used up from the back, which gives a random order without repeating
// a file. With the mode off, the list is empty and random changes add nothing.
std::vector<CStdStr> ListRandomMovies()
{
    std::vector<CStdStr> asPaths;
    if (PREFSMAN->m_iBackgroundMode == BGMODE_RANDOM_MOVIES)
    {
        for (const char* szExtension : MOVIE_EXTENSIONS)
            ListDirectory(RANDOM_MOVIES_DIR + "*." + szExtension, asPaths, false, true);
    }
    else if (PREFSMAN->m_iBackgroundMode != BGMODE_OFF)
    {
        LOG->Warn("Invalid BackgroundMode: %i", PREFSMAN->m_iBackgroundMode);
    }
    SharedRandom.Shuffle(asPaths.begin(), asPaths.end());
    return asPaths;
}

// Null when the file is broken.
std::unique_ptr<BGAnimation> MakeAnimation(void (BGAnimation::*Load)(const CStdStr&), const CStdStr& sPath)
{
    auto pAnimation = std::make_unique<BGAnimation>();
    if (!TryLoadContent(sPath, [&] { (*pAnimation.*Load)(sPath); }))
        return nullptr;
    return pAnimation;
}

bool CanFail()
{
    return GAMESTATE->m_SongOptions.m_FailType != FAIL_OFF;
}

// When blinking, the layer shows in the first half of each second: at 12.3 seconds it is visible,
// at 12.7 it is not. In the hidden half the ordinary background comes back, and the layer's
// animation stands still.
bool IsDangerAllVisible()
{
    if (!CanFail() || !PREFSMAN->m_bShowDanger || g_CurStageStats.AllFailedEarlier() ||
        !GAMESTATE->AllAreInDangerOrWorse())
        return false;
    return !BLINK_DANGER_ALL || std::fmod(CoreTimer::GetTimeSinceStart(), 1.0f) < 0.5f;
}
} // namespace

// The dimming is built from m_Area, so m_Area must stay declared before m_Brightness in the class.
// The danger and dead layers are not made children, because they are updated and drawn only under
// certain conditions.
Background::Background() : m_Area(ReadArea()), m_Brightness(m_Area)
{
    m_DangerAll.LoadFromAniDir(THEME->GetPathB("ScreenGameplay danger all"));
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        m_Danger[pn].LoadFromAniDir(THEME->GetPathB(FormatString("ScreenGameplay danger p%d", pn + 1)));
        m_Dead[pn].LoadFromAniDir(THEME->GetPathB(FormatString("ScreenGameplay dead p%d", pn + 1)));
    }

    // The models take a while to load, so they are loaded here when a song is likely to want them. Whether it does
    // is up to each song, as the beginner helper comes with a chart and a course plays many.
    if (!HumanPlayers().empty() && !BeginnerHelper::WillBeShown())
        m_pDancingCharacters = std::make_unique<DancingCharacters>();

    constexpr float WIDTH = CoreDisplay::VIRTUAL_WIDTH, HEIGHT = CoreDisplay::VIRTUAL_HEIGHT;
    // The side strips have the full height and the other two fit between them, so nothing is
    // covered twice. If the area fills the screen, all four have no width or no height.
    const std::array edges = {RectF(0, 0, m_Area.left, HEIGHT), RectF(m_Area.left, 0, m_Area.right, m_Area.top),
                              RectF(m_Area.right, 0, WIDTH, HEIGHT),
                              RectF(m_Area.left, m_Area.bottom, m_Area.right, HEIGHT)};
    for (size_t i = 0; i < edges.size(); ++i)
    {
        m_quadEdges[i].StretchTo(edges[i]);
        m_quadEdges[i].SetDiffuse({0, 0, 0, 1});
        AddChild(&m_quadEdges[i]);
    }
    // Added after the edges, and so drawn over them.
    AddChild(&m_Brightness);
}

// Defined here because the header only declares DancingCharacters, and destroying the unique_ptr
// needs the whole type.
Background::~Background() = default;

// The pointers are cleared before the map that owns their animations. The dancers stay loaded for
// the next song and are merely hidden.
void Background::Unload()
{
    m_pSong = nullptr;
    m_pCurrentBGA = m_pFadingBGA = nullptr;
    m_BGAnimations.clear();
    m_aBGChanges.clear();
    m_RandomBGAnimations.clear();
    // Without this, a new song whose first change has the old index would not count as a switch,
    // and no animation would get the focus.
    m_iCurBGChangeIndex = NO_CHANGE;
    m_fFadingAlpha = 0;
    m_fLastMusicSeconds = NO_MUSIC_SECONDS;
    m_bShowDancers = false;
}

void Background::LoadFromAniDir(const CStdStr& sDir)
{
    Unload();
    if (IsSwitchedOff())
        return;

    if (auto pAnimation = TryLoadAnimation(sDir))
    {
        m_BGAnimations[STATIC_BACKGROUND] = std::move(pAnimation);
        // With m_pSong null, the beat comes from GAMESTATE, and this single change holds from beat
        // -1000 on.
        m_aBGChanges.push_back({ANIMATION_START_BEAT, STATIC_BACKGROUND});
    }
}

void Background::LoadFromSong(const Song* pSong)
{
    Unload();
    m_pSong = pSong;
    if (IsSwitchedOff())
        return;

    const VolatileTextureScope volatileTextures;
    m_asUnusedMovies = ListRandomMovies();
    AddStaticBackground();
    if (pSong->HasBackgroundChanges())
    {
        AddSongChanges();
    }
    else
    {
        AddRandomChanges(pSong->m_fFirstBeat, pSong->m_fLastBeat, pSong->m_Timing);
        // Added after the movies, so that it wins over a movie starting on the same last beat.
        m_aBGChanges.push_back({pSong->m_fLastBeat, STATIC_BACKGROUND});
    }
    ExpandRandomChanges();
    // Must follow the expansion, which can still load movies into the map; they would otherwise
    // keep their full size.
    FitLayersToEdges();

    ShowDancers();
}

void Background::ShowDancers()
{
    if (HumanPlayers().empty())
        return;
    if (!m_pDancingCharacters)
        m_pDancingCharacters = std::make_unique<DancingCharacters>();
    m_pDancingCharacters->LoadNextSong();
    m_bShowDancers = true;
}

void Background::AddStaticBackground()
{
    auto pAnimation = std::make_unique<BGAnimation>();
    pAnimation->LoadFromStaticGraphic(m_pSong->HasBackground() ? m_pSong->GetBackgroundPath()
                                                               : THEME->GetPathG("Common fallback background"));
    m_BGAnimations[STATIC_BACKGROUND] = std::move(pAnimation);
    m_aBGChanges.push_back({EARLIEST_BEAT, STATIC_BACKGROUND});
}

// Works on a copy of each change, so that the name can be replaced without touching the song. A
// name that can't be loaded becomes a random movie, or failing that the static background. Random
// changes keep their name until ExpandRandomChanges.
void Background::AddSongChanges()
{
    for (BackgroundChange change : m_pSong->m_BackgroundChanges)
    {
        CStdStr& sName = change.m_sBGName;
        // With an empty name, the search would be for the song's folder itself.
        if (sName.empty())
            continue;

        if (!IsRandom(change) && !m_BGAnimations.contains(sName))
        {
            if (auto pAnimation = CreateBackgroundFromName(sName))
                m_BGAnimations[sName] = std::move(pAnimation);
            else if (sName = MakeRandomMovieBGA(); sName.empty())
                sName = STATIC_BACKGROUND;
        }
        m_aBGChanges.push_back(change);
    }
}

// The first place with a match decides: the song's folder, then the shared movies, animations and
// visualizations. If that match is broken the result is null, and the later places are not tried.
std::unique_ptr<BGAnimation> Background::CreateBackgroundFromName(const CStdStr& sName) const
{
    const CStdStr sInSong = m_pSong->GetSongDir() + sName;
    if (const CStdStr sPath = FindFirst(sInSong, true); !sPath.empty())
        return TryLoadAnimation(sPath);
    if (const CStdStr sPath = FindFirst(sInSong); !sPath.empty())
        return MakeAnimation(IsMovie(sPath) ? &BGAnimation::LoadFromMovie : &BGAnimation::LoadFromStaticGraphic, sPath);
    if (const CStdStr sPath = FindFirst(RANDOM_MOVIES_DIR + sName); !sPath.empty())
        return MakeAnimation(&BGAnimation::LoadFromMovie, sPath);
    if (const CStdStr sPath = FindFirst(ANIMATIONS_DIR + sName, true); !sPath.empty())
        return TryLoadAnimation(sPath);
    if (const CStdStr sPath = FindFirst(VISUALIZATIONS_DIR + sName); !sPath.empty())
        return MakeAnimation(&BGAnimation::LoadFromVisualization, sPath);
    return nullptr;
}

// The name of the next movie in the map, or nothing.
CStdStr Background::MakeRandomMovieBGA()
{
    // Once enough movies are loaded they take turns: with a limit of two and A and B loaded, the
    // next calls give A, B, A. The front one moves to the back and is returned from there.
    if (std::ssize(m_RandomBGAnimations) >= PREFSMAN->m_iNumBackgrounds)
    {
        if (m_RandomBGAnimations.empty())
            return "";
        std::ranges::rotate(m_RandomBGAnimations, m_RandomBGAnimations.begin() + 1);
        return m_RandomBGAnimations.back();
    }
    if (m_asUnusedMovies.empty())
        return "";

    const CStdStr sPath = m_asUnusedMovies.back();
    // Taken off the list before loading, so a broken movie is not tried again.
    m_asUnusedMovies.pop_back();
    auto pMovie = MakeAnimation(&BGAnimation::LoadFromMovie, sPath);
    if (!pMovie)
        return "";
    m_BGAnimations[sPath] = std::move(pMovie);
    return m_RandomBGAnimations.emplace_back(sPath);
}

// Replaces each random change by movies up to the start of the next change. Afterwards every name
// in the list must be a key of the map, since SwitchToChange looks it up with at(), which throws
// for a missing one.
void Background::ExpandRandomChanges()
{
    const auto sort = [this] { std::ranges::stable_sort(m_aBGChanges, {}, &BackgroundChange::m_fStartBeat); };

    // The end of a random stretch is the next entry's beat, so the order must be right before
    // expanding. The sort is stable: of changes on the same beat, the one added last stays last,
    // and that is the one shown.
    sort();
    const std::vector<BackgroundChange> changes = std::exchange(m_aBGChanges, {});
    for (size_t i = 0; i < changes.size(); ++i)
    {
        const float fEndBeat = i + 1 < changes.size() ? changes[i + 1].m_fStartBeat : MAX_CHART_BEAT;
        if (IsRandom(changes[i]))
            AddRandomChanges(changes[i].m_fStartBeat, fEndBeat, m_pSong->m_Timing);
        else
            m_aBGChanges.push_back(changes[i]);
    }
    // Needed again because AddRandomChanges appends the tempo changes after the regular steps.
    sort();
}

// Adds a movie every 16 beats, then one at each tempo change that falls on a measure. From beat 0
// to 40 the regular ones start at 0, 16 and 32. A tempo change on beat 32 adds a second entry
// there, which wins as the later one.
void Background::AddRandomChanges(float fFirstBeat, float fLastBeat, const TimingData& timing)
{
    const auto addAt = [this](float fBeat)
    {
        if (const CStdStr sName = MakeRandomMovieBGA(); !sName.empty())
            m_aBGChanges.push_back({fBeat, sName});
    };

    // Far beyond these limits, adding a few beats to a float no longer changes it.
    fFirstBeat = std::max(fFirstBeat, EARLIEST_BEAT);
    fLastBeat = std::min(fLastBeat, MAX_CHART_BEAT);
    for (float fBeat = fFirstBeat; fBeat < fLastBeat; fBeat += BEATS_PER_RANDOM_MOVIE)
        addAt(fBeat);

    for (const BPMSegment& segment : timing.m_BPMSegments)
    {
        const float fBeat = segment.m_fStartBeat;
        if (std::fmod(fBeat, BEATS_PER_MEASURE) == 0 && fBeat >= fFirstBeat && fBeat <= fLastBeat)
            addAt(fBeat);
    }
}

void Background::FitLayersToEdges()
{
    const auto fit = [this](Actor& layer)
    {
        layer.SetXY(m_Area.left, m_Area.top);
        layer.SetZoomX(m_Area.GetWidth() / CoreDisplay::VIRTUAL_WIDTH);
        layer.SetZoomY(m_Area.GetHeight() / CoreDisplay::VIRTUAL_HEIGHT);
    };

    for (const auto& [sName, pAnimation] : m_BGAnimations)
        fit(*pAnimation);
    fit(m_DangerAll);
    std::ranges::for_each(m_Danger, fit);
    std::ranges::for_each(m_Dead, fit);
}

// Update and DrawPrimitives share this choice, so a side's layer moves only while its state calls
// for it. The preference ShowDanger hides the danger layer but not the dead one.
template <typename Visitor>
void Background::ForEachVisibleSideLayer(Visitor visit)
{
    if (!CanFail())
        return;
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (GAMESTATE->m_HealthState[pn] == DANGER && PREFSMAN->m_bShowDanger)
            visit(m_Danger[pn]);
        else if (GAMESTATE->m_HealthState[pn] == DEAD)
            visit(m_Dead[pn]);
    }
}

void Background::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);

    if (IsDangerAllVisible())
        m_DangerAll.Update(fDeltaTime);
    ForEachVisibleSideLayer([&](Actor& layer) { layer.Update(fDeltaTime); });
    UpdateCurrentChange(GAMESTATE->m_fMusicSeconds);
    UpdateFade(fDeltaTime);

    if (DancingCharacters* pDancers = GetDancingCharacters())
        pDancers->Update(fDeltaTime);
}

int Background::FindChangeIndexForBeat(float fBeat) const
{
    const auto itNext = std::ranges::upper_bound(m_aBGChanges, fBeat, {}, &BackgroundChange::m_fStartBeat);
    return static_cast<int>(itNext - m_aBGChanges.begin()) - 1;
}

void Background::UpdateCurrentChange(float fCurrentTime)
{
    ASSERT(fCurrentTime != GameState::MUSIC_SECONDS_INVALID);
    if (m_aBGChanges.empty())
        return;

    // A folder loaded by itself has no song to keep time by.
    const float fBeat = m_pSong ? m_pSong->GetBeatFromElapsedTime(fCurrentTime) : GAMESTATE->m_fSongBeat;
    // Music that jumps back counts as no time passed. The first delta after a load is huge, about
    // 10001 seconds at second 2, but it is not used: either a switch replaces it below or there is
    // no animation yet.
    const float fMusicDelta = std::max(fCurrentTime - m_fLastMusicSeconds, 0.0f);
    m_fLastMusicSeconds = fCurrentTime;

    float fAdvance = fMusicDelta;
    // Compared for being different, not later, so that jumping back in the song also switches
    // back.
    if (const int iIndex = FindChangeIndexForBeat(fBeat); iIndex != NO_CHANGE && iIndex != m_iCurBGChangeIndex)
    {
        const float fStartBeat = m_aBGChanges[iIndex].m_fStartBeat;
        LOG->Trace("old bga %d -> new bga %d, %f, %f", m_iCurBGChangeIndex, iIndex, fStartBeat, fBeat);
        SwitchToChange(iIndex);
        // The new animation is advanced only by what has passed since its change was due. If it
        // was due at 10.00 seconds and is noticed at 10.02, it gets 0.02.
        fAdvance = m_pSong ? std::max(fCurrentTime - m_pSong->GetElapsedTimeFromBeat(fStartBeat), 0.0f) : 0;
    }

    if (m_pCurrentBGA)
        m_pCurrentBGA->Update(fAdvance / GAMESTATE->m_SongOptions.m_fMusicRate);
    if (m_pFadingBGA)
        m_pFadingBGA->Update(fMusicDelta);
}

void Background::SwitchToChange(int iIndex)
{
    const BackgroundChange& change = m_aBGChanges[iIndex];
    m_iCurBGChangeIndex = iIndex;
    // Must come before the pointers change: the animation still fading would otherwise stay
    // translucent, and it may be the very one that is now due.
    EndFade();

    BGAnimation* pOld = std::exchange(m_pCurrentBGA, m_BGAnimations.at(change.m_sBGName).get());
    if (pOld)
        pOld->LoseFocus();
    m_pCurrentBGA->GainFocus(change.m_fRate, change.m_bRewindMovie, change.m_bLoop);

    // An animation can't fade out over itself. On the first change pOld is null, and then there is
    // no fade.
    if (change.m_bFadeLast && pOld != m_pCurrentBGA)
    {
        m_pFadingBGA = pOld;
        m_fFadingAlpha = 1;
    }
}

// The fade lasts one second: after 0.25 seconds the old animation is drawn with an alpha of 0.75.
void Background::UpdateFade(float fDeltaTime)
{
    if (!m_pFadingBGA)
        return;

    m_pFadingBGA->Update(fDeltaTime);
    m_fFadingAlpha -= fDeltaTime;
    if (m_fFadingAlpha > 0)
        m_pFadingBGA->SetDiffuse({1, 1, 1, m_fFadingAlpha});
    else
        EndFade();
}

// The animation may have another turn later, so it must not stay translucent.
void Background::EndFade()
{
    if (m_pFadingBGA)
        m_pFadingBGA->SetDiffuse({1, 1, 1, 1});
    m_pFadingBGA = nullptr;
    m_fFadingAlpha = 0;
}

void Background::DrawPrimitives()
{
    if (IsSwitchedOff())
        return;

    const bool bDangerAll = IsDangerAllVisible();
    if (bDangerAll)
        m_DangerAll.Draw();

    const bool bCovered = bDangerAll && DANGER_ALL_IS_OPAQUE;
    if (!bCovered)
    {
        if (m_pCurrentBGA)
            m_pCurrentBGA->Draw();
        // Drawn over the current one, which shows through more and more as this one fades.
        if (m_pFadingBGA)
            m_pFadingBGA->Draw();
        ForEachVisibleSideLayer([](Actor& layer) { layer.Draw(); });
    }

    // The dancers are drawn even when the danger layer hides the background, and are then told to
    // use their danger light.
    if (DancingCharacters* pDancers = GetDancingCharacters())
    {
        pDancers->m_bDrawDangerLight = bCovered;
        pDancers->Draw();
    }
    ActorFrame::DrawPrimitives();
}
