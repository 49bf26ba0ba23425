// What every screen and action that walks the whole library costs with 10,000 songs, beside the same with 1,000. It
// draws with the null renderer and counts processor time, so the figures are the game's own work.

#include "LargeLibrary.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/ScreenFixture.h"
#include "widget/MusicWheel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace
{
// More runs with TORVELL_BENCH_RUNS, for a profiler to see the actions above the loading of the library.
const int RUNS = getenv("TORVELL_BENCH_RUNS") ? std::max(atoi(getenv("TORVELL_BENCH_RUNS")), 1) : 3;
// In seconds, like every time kept here; only the printing turns them into milliseconds. This one
// is about a frame at 60 frames a second.
constexpr double FRAME_AIM = 0.016;
constexpr double SCREEN_AIM = 0.2;
// Game time, not real time: divided by FRAME_SECONDS, it gives the number of frames that
// TimeSlowestFrame runs after the work.
constexpr float SECONDS_AFTER_KEY = 2.5f;

// One thing a player does: what comes before it untimed, then what is timed, and how long it may take.
struct Action
{
    // Also the key under which the figures and aims are kept, so two actions must not share a
    // name: the later would replace the figure of the earlier.
    std::string sName;
    std::function<void()> prepare;
    // The action does its own timing, because some count one whole call and others only the
    // slowest of many frames.
    std::function<double()> act; // the seconds that count
    double fAim;
};

using Figures = std::map<std::string, double>;

// Each object holds a game and a library of its own. Set m_sOnly before calling Measure, which
// fills m_Order and m_Aims for the table that main prints.
class ScreensBench : public ScreenFixture
{
public:
    // Writes the library, then runs each chosen action RUNS times and keeps its shortest time, the
    // one least disturbed by chance.
    Figures Measure(int iNumSongs)
    {
        WriteLibrary(m_Root, iNumSongs);
        // The fixture's game is already running when the library is written, so the songs have to
        // be read again.
        SONGMAN->Reload();
        AddMetrics("[ScreenSelectMusic]\nTimerSeconds=-1\n[ScreenSelectCourse]\nTimerSeconds=-1\n"
                   "[ScreenSelectGroup]\nTimerSeconds=-1\n[ScreenEz2SelectMusic]\nTimerSeconds=-1\n"
                   "[ScreenNetSelectMusic]\nTimerSeconds=-1\n[ScreenEditMenu]\nTimerSeconds=-1\n"
                   "[ScreenJukeboxMenu]\nTimerSeconds=-1\n");
        PREFSMAN->m_bAutogenGroupCourses = true;

        Figures figures;
        for (const Action& action : GetActions())
        {
            // A skipped action leaves nothing in the figures, the aims or m_Order, so it gets no
            // row in the table.
            if (action.sName.find(m_sOnly) == std::string::npos)
                continue;
            double fBest = HUGE_VAL;
            for (int i = 0; i < RUNS; ++i)
            {
                // Prepared again before every run, since the run before has left another screen,
                // sort or selection behind.
                action.prepare();
                fBest = std::min(fBest, action.act());
            }
            figures[action.sName] = fBest;
            m_Aims[action.sName] = action.fAim;
            // The maps sort their entries by name; this keeps the order in which the actions ran.
            m_Order.push_back(action.sName);
        }
        // It is enough that the variable is set. The lines come from the whole run, including the
        // untimed preparations.
        if (getenv("TORVELL_BENCH_LOG"))
            for (const auto& line : SplitString(m_Root.GetLog(), "\n"))
                if (line.find("took:") != std::string::npos)
                    std::printf("%s\n", line.c_str());
        return figures;
    }

    std::string m_sOnly; // times only the actions whose names hold this
    std::vector<std::string> m_Order;
    std::map<std::string, double> m_Aims;

private:
    // Looks only among the direct children of the top screen, and throws if none is a wheel. The
    // wheel belongs to its screen, so ask again after a change of screen instead of keeping the
    // reference.
    static MusicWheel& GetWheel()
    {
        for (Actor* pChild : GetTop().GetChildren())
            if (auto* pWheel = dynamic_cast<MusicWheel*>(pChild))
                return *pWheel;
        throw std::logic_error("no wheel");
    }

    void OpenMusic(PlayMode mode = PLAY_MODE_REGULAR, SortOrder so = SORT_GROUP)
    {
        // Start comes first, because the mode given to it decides below whether the courses or the
        // songs open.
        TestGame::Start("single", mode);
        GAMESTATE->m_SortOrder = so;
        ++GAMESTATE->m_iStageSeed;
        Open(GAMESTATE->IsCourseMode() ? "ScreenSelectCourse" : "ScreenSelectMusic");
        SettleWheel();
    }

    // Gives up after 300 frames, so a wheel that never comes to rest can't hang the benchmark; the
    // caller isn't told.
    void SettleWheel()
    {
        for (int i = 0; i < 300 && !GetWheel().IsSettled(); ++i)
            Run();
    }

    double TimeGivingWayToTitle()
    {
        // The old screen goes in the frame after.
        return TimeOnProcessor(
            [this]
            {
                // The change and the frame after it count as one sum, so both the making of the
                // title menu and the removal of the old screen are in it.
                SCREENMAN->SetNewScreen("ScreenTitleMenu");
                Run();
            });
    }

    // The key's own frames, or the slowest of the second that follows, whichever is longer: a sort change or an
    // opened group may well do its work after the key.
    double TimeSlowestFrame(const std::function<void()>& work)
    {
        // Kept from before the work, to tell afterwards whether the top screen is still the one
        // that was meant to be timed.
        const CStdStr sScreen = GetTopName();
        // Whatever the work runs is counted as one piece, even if it takes several frames; after
        // it, each frame is timed alone.
        double fSlowest = TimeOnProcessor(work);
        for (int i = 0; i < SECONDS_AFTER_KEY / FRAME_SECONDS; ++i)
            fSlowest = std::max(fSlowest, TimeOnProcessor([this] { Run(); }));
        // Some of the frames then belonged to another screen. The figure is still returned, so
        // this line is the only sign of it.
        if (GetTopName() != sScreen)
            std::printf("%s went on to %s\n", sScreen.c_str(), GetTopName().c_str());
        return fSlowest;
    }

    // The slowest frame while the wheel runs past every course, or a good many songs.
    double TimeScrolling()
    {
        // The key stays down through all the timed frames, and the work passed on is empty, so
        // only the scrolling counts. It is let go afterwards, so that the next preparation doesn't
        // begin with the wheel running.
        SetKey(KEY_RIGHT, true);
        const double fSlowest = TimeSlowestFrame([] {});
        SetKey(KEY_RIGHT, false);
        return fSlowest;
    }

    void Player(const char* szScreen)
    {
        TestGame::Start();
        Open(szScreen);
    }

    // The actions run after this function has returned, so their lambdas copy the parameters and
    // loop variables they use. Only the helpers below, which are called here and then dropped, may
    // capture by reference. The actions also hold this, and must not outlive the bench.
    std::vector<Action> GetActions()
    {
        std::vector<Action> actions;
        // Adds the opening of a screen, always from the title menu, so that each run leaves the
        // same screen. Only the call that sets the new screen is timed, with no frame after it.
        // Without bPlayer, no player is started first.
        const auto screen =
            [&](const std::string& sName, const char* szScreen, PlayMode mode = PLAY_MODE_REGULAR, bool bPlayer = true)
        {
            actions.push_back({sName,
                               [=, this]
                               {
                                   Open("ScreenTitleMenu");
                                   if (bPlayer)
                                       TestGame::Start("single", mode);
                                   ++GAMESTATE->m_iStageSeed;
                               },
                               [=] { return TimeOnProcessor([=] { SCREENMAN->SetNewScreen(szScreen); }); },
                               SCREEN_AIM});
        };
        // Adds one button press on a screen that prepare has opened, judged by its slowest frame.
        const auto key = [&](const std::string& sName, std::function<void()> prepare, MenuButton button)
        {
            actions.push_back({sName, std::move(prepare),
                               [=, this] { return TimeSlowestFrame([=, this] { Press(button); }); }, FRAME_AIM});
        };

        screen("music selection opens", "ScreenSelectMusic");
        for (SortOrder so :
             {SORT_PREFERRED, SORT_GROUP, SORT_TITLE, SORT_BPM, SORT_PLAYERS_BEST, SORT_TOP_GRADE, SORT_ARTIST,
              SORT_EASY_METER, SORT_MEDIUM_METER, SORT_HARD_METER, SORT_CHALLENGE_METER, SORT_COURSES, SORT_ROULETTE})
            actions.push_back({"wheel changes to sort " + SortOrderToString(so),
                               [=, this]
                               {
                                   // The wheel has to start from another sort, or there would be
                                   // nothing to change: the change to SORT_GROUP starts from
                                   // SORT_TITLE, every other one from SORT_GROUP.
                                   OpenMusic(PLAY_MODE_REGULAR, so == SORT_GROUP ? SORT_TITLE : SORT_GROUP);
                                   Settle();
                               },
                               [=, this]
                               {
                                   return TimeSlowestFrame(
                                       [=]
                                       {
                                           // A refused change would make the action look fast, so
                                           // it is reported.
                                           if (!GetWheel().ChangeSort(so))
                                               std::printf("the wheel did not change its sort\n");
                                       });
                               },
                               FRAME_AIM});
        // The first song is selected, under its group's header.
        const auto onHeader = [this](bool bOpen)
        {
            OpenMusic();
            // One step left of the first song is the header.
            Press(MENU_BUTTON_LEFT);
            SettleWheel();
            if (bOpen)
            {
                // This Start opens the group, so that the timed one closes it. Without bOpen, the
                // timed Start is the first and opens it.
                Press(MENU_BUTTON_START);
                SettleWheel();
            }
        };
        key(
            "wheel closes a group", [=] { onHeader(true); }, MENU_BUTTON_START);
        key(
            "wheel opens a group", [=] { onHeader(false); }, MENU_BUTTON_START);
        key(
            "wheel moves one",
            [this]
            {
                OpenMusic();
                Settle();
            },
            MENU_BUTTON_RIGHT);
        // Roulette and random are started by a call to the wheel instead of a button; the frames
        // in which it then spins are timed like those after a key.
        actions.push_back({"wheel starts roulette", [this] { OpenMusic(); },
                           [this] { return TimeSlowestFrame([] { GetWheel().StartRoulette(); }); }, FRAME_AIM});
        actions.push_back({"wheel starts random", [this] { OpenMusic(); },
                           [this] { return TimeSlowestFrame([] { GetWheel().StartRandom(); }); }, FRAME_AIM});

        screen("group selection opens", "ScreenSelectGroup");
        key(
            "group selection next group", [this] { Player("ScreenSelectGroup"); }, MENU_BUTTON_RIGHT);
        screen("alternative music selection opens", "ScreenEz2SelectMusic");
        key(
            "alternative music selection next", [this] { Player("ScreenEz2SelectMusic"); }, MENU_BUTTON_RIGHT);
        screen("course selection opens (nonstop)", "ScreenSelectCourse", PLAY_MODE_NONSTOP);
        screen("course selection opens (oni)", "ScreenSelectCourse", PLAY_MODE_ONI);
        screen("course selection opens (endless)", "ScreenSelectCourse", PLAY_MODE_ENDLESS);
        key(
            "course wheel moves one",
            [this]
            {
                // A course mode makes OpenMusic open the course selection, so the wheel here holds
                // courses.
                OpenMusic(PLAY_MODE_NONSTOP);
                Settle();
            },
            MENU_BUTTON_RIGHT);

        for (PlayMode mode : {PLAY_MODE_NONSTOP, PLAY_MODE_ONI, PLAY_MODE_ENDLESS})
            actions.push_back({"course wheel scrolls (" + PlayModeToString(mode) + ")", [=, this] { OpenMusic(mode); },
                               [this] { return TimeScrolling(); }, FRAME_AIM});
        actions.push_back(
            {"song wheel scrolls", [this] { OpenMusic(); }, [this] { return TimeScrolling(); }, FRAME_AIM});

        screen("edit selection opens", "ScreenEditMenu", PLAY_MODE_REGULAR, false);
        // The number is how often Down is pressed to reach the row: none for the group, three for
        // the chart. The timed Right then changes that row's choice.
        for (const auto& [szName, iRow] : {std::pair{"edit selection next group", 0},
                                           {"edit selection next song", 1},
                                           {"edit selection next chart type", 2},
                                           {"edit selection next chart", 3}})
            key(
                szName,
                [this, iRow]
                {
                    Open("ScreenEditMenu");
                    for (int i = 0; i < iRow; ++i)
                        Press(MENU_BUTTON_DOWN);
                },
                MENU_BUTTON_RIGHT);
        screen("jukebox menu opens", "ScreenJukeboxMenu", PLAY_MODE_REGULAR, false);
        key(
            "jukebox menu next group", [this] { Open("ScreenJukeboxMenu"); }, MENU_BUTTON_RIGHT);
        screen("jukebox starts", "ScreenJukebox", PLAY_MODE_REGULAR, true);
        screen("ranking opens", "ScreenRanking", PLAY_MODE_REGULAR, false);
        for (const char* szScreen : {"ScreenRanking", "ScreenMusicScroll", "ScreenUnlock"})
            actions.push_back({std::string(szScreen) + " gives way to the title menu", [=, this] { Open(szScreen); },
                               [this] { return TimeGivingWayToTitle(); }, SCREEN_AIM});
        // Work that was not saved is dropped by reading the song again, which makes every course anew.
        for (const bool bUnsaved : {false, true})
            actions.push_back(
                {bUnsaved ? "step editor's unsaved work gives way to title" : "step editor gives way to title",
                 [=, this]
                 {
                     Open("ScreenEditMenu");
                     // Start goes from the menu to the step editor with the choices the menu
                     // opened with, and Settle lets the editor arrive before a key is pressed in
                     // it.
                     Press(MENU_BUTTON_START);
                     Settle();
                     if (bUnsaved)
                         PressKey('1');
                 },
                 [this] { return TimeGivingWayToTitle(); }, SCREEN_AIM});
        screen("music scroll opens", "ScreenMusicScroll", PLAY_MODE_REGULAR, false);
        screen("network music selection opens", "ScreenNetSelectMusic");
        key(
            "network selection next group", [this] { Player("ScreenNetSelectMusic"); }, MENU_BUTTON_RIGHT);
        key(
            "network selection next song",
            [this]
            {
                Player("ScreenNetSelectMusic");
                Press(MENU_BUTTON_DOWN);
            },
            MENU_BUTTON_RIGHT);
        screen("unlock screen opens", "ScreenUnlock", PLAY_MODE_REGULAR, false);

        // The records stay in the machine profile and grow with each run: by the third, every song
        // has been given three. As the last action in the list, it leaves the others to be timed
        // without them.
        actions.push_back({"end of game saves records of every song", [] { GiveEverySongARecord(); },
                           [] { return TimeOnProcessor([] { PROFILEMAN->SaveMachineProfile(); }); }, SCREEN_AIM});
        return actions;
    }

    static void GiveEverySongARecord()
    {
        Profile& profile = *PROFILEMAN->GetMachineProfile();
        for (const Song* pSong : SONGMAN->GetAllSongs())
        {
            // The record goes to the medium single chart, which WriteLibrary therefore has to give
            // every song.
            const Steps* pSteps = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM);
            HighScore hs;
            hs.sName = "ANNA";
            hs.grade = GRADE_TIER03;
            hs.iScore = 1000;
            hs.fPercentDP = 0.9f;
            // AddStepsHighScore hands back a place in the list through this; nothing here needs
            // it.
            int iIndex;
            profile.AddStepsHighScore(pSong, pSteps, hs, iIndex);
            profile.IncrementStepsPlayCount(pSong, pSteps);
        }
    }

    // The test framework asks for a body, but no test is run: main calls Measure itself.
    void TestBody() override {}
};
} // namespace

// usage: bench_screens [PART OF A NAME]
int main(int argc, char** argv)
{
    const std::string sOnly = argc > 1 ? argv[1] : "";
    Figures mediumFigures;
    {
        // One game at a time.
        ScreensBench medium;
        medium.m_sOnly = sOnly;
        // The figures are copied out, because the bench and its game are gone at the end of this
        // block, before the large one is made.
        mediumFigures = medium.Measure(1000);
    }
    ScreensBench large;
    large.m_sOnly = sOnly;
    const Figures largeFigures = large.Measure(10000);
    std::printf("%-45s %10s %10s %7s %6s\n", "with 10,000 songs, against 1,000", "10,000", "1,000", "times", "aim");
    for (const std::string& sName : large.m_Order)
    {
        // Both benches were given the same filter and so timed the same names; a name missing from
        // either would make at() throw.
        const double fLarge = largeFigures.at(sName);
        const double fMedium = mediumFigures.at(sName);
        const double fAim = large.m_Aims.at(sName);
        // Ten times the songs may take up to 12 times as long, even within the aim: 30 ms against
        // 2 ms is 15 times and a miss, though a screen may take 200 ms. Up to 2 ms the ratio is
        // ignored, since such short times vary too much: 1.5 ms against 0.1 ms passes.
        const bool bMiss = fLarge > fAim || (fLarge > 0.002 && fLarge / fMedium > 12);
        std::printf("%-45s %8.1f ms %7.1f ms %7.1f %4.0f ms%s\n", sName.c_str(), fLarge * 1e3, fMedium * 1e3,
                    fLarge / fMedium, fAim * 1e3, bMiss ? "  MISS" : "");
    }
}
