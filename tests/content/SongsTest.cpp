// The songs and courses that come with the game, as its own loaders and sound readers see them.
#include "course/Course.h"
#include "notes/NoteData.h"
#include "notes/NoteDataUtil.h"
#include "rules/RadarValues.h"
#include "song/LyricsLoader.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/UnlockSystem.h"
#include "sound/CoreSoundReader_FileReader.h"
#include "support/BuildPaths.h"
#include "support/CountedRadar.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
using testing::AllOf;
using testing::Ge;
using testing::Le;

// Decoded music, a millisecond at a time.
struct Recording
{
    // The energy of the sound's slope, which leaps when a drum is struck.
    std::vector<double> treble;
    // The largest absolute sample of either channel, from 0 to 32768.
    int iPeak = 0;
    // The mean power of the two channels' average, relative to full scale: 0 is the loudest
    // possible and quieter music is negative.
    double fDecibels = 0;
};

// Reads the whole file as interleaved 16-bit stereo and reduces it to the three measures of a
// Recording while it goes, so the samples themselves are never kept. A file that can't be opened
// throws the reader's own message, which fails the test.
Recording Decode(const CStdStr& sPath)
{
    CStdStr sError;
    const auto pReader = CoreSoundReader_FileReader::OpenFile(sPath, sError);
    if (!pReader)
        throw std::runtime_error(sError);

    Recording recording;
    const int iRate = pReader->GetSampleRate();
    int16_t samples[8192];
    int64_t iFrames = 0;
    double fEnergy = 0, fLast = 0;
    for (int iBytes; (iBytes = pReader->Read(reinterpret_cast<char*>(samples), sizeof samples)) > 0;)
    {
        // iBytes / 2 is the number of samples, and each step takes a left and a right one. This
        // relies on a read ending on a whole pair.
        for (int i = 0; i < iBytes / 2; i += 2)
        {
            // 65536 is twice 32768: it averages the two channels and scales the result to between
            // -1 and 1.
            const double fMiddle = (samples[i] + samples[i + 1]) / 65536.0;
            // Frame n belongs to millisecond n * 1000 / iRate, and a new entry is opened when that
            // number reaches the entries so far. At 44100 Hz, frame 44 still gives 0 and frame 45
            // gives 1. Frame 0 opens the first entry, so back() below always has one to add to.
            if (iFrames++ * 1000 / iRate == std::ssize(recording.treble))
                recording.treble.push_back(0);
            // The squared step from one frame to the next grows with frequency, so a drum's crack
            // outweighs a loud bass. fLast carries over from one read to the next, which leaves no
            // false step at a buffer's edge.
            recording.treble.back() += (fMiddle - fLast) * (fMiddle - fLast);
            // std::abs works on an int here, so -32768 becomes 32768 instead of overflowing.
            recording.iPeak = std::max({recording.iPeak, std::abs(samples[i]), std::abs(samples[i + 1])});
            fEnergy += fMiddle * fMiddle;
            fLast = fMiddle;
        }
    }
    recording.fDecibels = 10 * std::log10(fEnergy / iFrames);
    return recording;
}

// How many milliseconds after these times the sharpest attacks come.
int FindLag(const Recording& recording, const std::vector<int>& times)
{
    // Each lag is scored by the energy in the 3 ms from the shifted time on, less that in the 3 ms
    // before it. For a step at 1000 and a lag of 5, that is entries 1005 to 1007 less 1004 to
    // 1002. Summing over many steps drowns chance peaks in the music. Entries from 63 ms before a
    // step to 62 ms after it are read, and at() throws if the recording doesn't reach that far.
    constexpr int WIDEST_LAG = 60, ATTACK = 3;
    const auto sharpness = [&](int iLag)
    {
        double fRise = 0;
        for (int iTime : times)
            for (int i = 0; i < ATTACK; ++i)
                fRise += recording.treble.at(iTime + iLag + i) - recording.treble.at(iTime + iLag - 1 - i);
        return fRise;
    };
    // 121 candidates, from -60 to 60; a negative lag means that the drums come before the steps.
    std::vector<int> lags(2 * WIDEST_LAG + 1);
    std::iota(lags.begin(), lags.end(), -WIDEST_LAG);
    // Compares the lags by their sharpness but returns the lag itself, the earliest one if several
    // are equal.
    return std::ranges::max(lags, {}, sharpness);
}

NoteData GetNotes(const Steps& steps)
{
    NoteData notes;
    steps.GetNoteData(notes);
    return notes;
}

// Starts the game's managers on the real songs, courses and unlocks, linked into the test's root.
// The links are made before Start(), because the songs have to be loaded when it returns.
class ShippedSongs : public LibraryFixture
{
protected:
    void SetUp() override
    {
        for (const char* szPath : {"Songs", "Courses", "Data/Unlocks.dat"})
            root.Link(szPath, GetBuildDir() / "content/game" / szPath);
        Start("[ScreenGameplay]\nLyricsDefaultColor=1,1,1,1\n");
        // A fatal failure in SetUp() keeps the test's body from running, so no test passes by
        // looping over an empty library.
        ASSERT_GE(SONGMAN->GetNumSongs(), 8);
    }
};

TEST_F(ShippedSongs, LoadWholeAndWithoutAWarning)
{
    std::vector<Song*> vpLocked;
    for (Song* pSong : SONGMAN->GetAllSongs())
    {
        SCOPED_TRACE(pSong->GetSongDir());
        EXPECT_TRUE(pSong->HasBanner());
        EXPECT_TRUE(pSong->HasBackground());
        EXPECT_NE(SONGMAN->GetGroupBannerPath(pSong->m_sGroupName), "");
        EXPECT_THAT(pSong->m_fMusicLengthSeconds, AllOf(Ge(75), Le(110)));
        // The last step has to come before the music ends, with the chart's tempo changes and
        // stops counted in.
        EXPECT_LT(pSong->GetElapsedTimeFromBeat(pSong->m_fLastBeat), pSong->m_fMusicLengthSeconds);
        for (const BackgroundChange& change : pSong->m_BackgroundChanges)
            EXPECT_TRUE(root.Exists(pSong->GetSongDir() + change.m_sBGName)) << change.m_sBGName;
        if (UNLOCKMAN->SongIsLocked(pSong))
            vpLocked.push_back(pSong);
    }
    // Exactly this one song is locked by the unlock data; one more or one less fails here.
    EXPECT_EQ(Titles(vpLocked), "Second Wind");

    Song& sung = *GetSong("Paper Comet");
    ASSERT_TRUE(LyricsLoader::LoadFromLRCFile(sung.GetLyricsPath(), sung));
    EXPECT_GT(sung.m_LyricSegments.size(), 20u);
    // Checked last, so that a warning from the lyrics above counts as well.
    EXPECT_EQ(root.GetWarnings(), "");
}

// Compares GetRadarValues() with a plain count, chart by chart, for three lengths of music: the
// song's own, none, and 7.5 seconds, which is far shorter than the charts of the library.
TEST_F(ShippedSongs, RadarValuesAreThoseOfCountingOneByOne)
{
    // The theme's demonstration chart too.
    root.Link("HowToPlay.vk", GetBuildDir() / "content/game/Themes/default/Other/ScreenHowToPlay steps.vk");
    Song howToPlay;
    ASSERT_TRUE(QNLoader::LoadFromQNFile("HowToPlay.vk", howToPlay));
    // Set by hand, because the first of the lengths tried below is taken from this field.
    howToPlay.m_fMusicLengthSeconds = 30;

    std::vector<const Song*> vpSongs = {&howToPlay};
    std::ranges::copy(SONGMAN->GetAllSongs(), std::back_inserter(vpSongs));
    int iCharts = 0;
    for (const Song* pSong : vpSongs)
    {
        for (const Steps* pSteps : pSong->GetAllSteps())
        {
            SCOPED_TRACE(pSong->GetSongDir() + " " + DifficultyToString(pSteps->GetDifficulty()));
            const NoteData notes = GetNotes(*pSteps);
            for (const float fSeconds : {pSong->m_fMusicLengthSeconds, 0.f, 7.5f})
            {
                RadarValues expected, measured;
                CountRadarValuesOneByOne(notes, fSeconds, expected);
                NoteDataUtil::GetRadarValues(notes, fSeconds, measured);
                EXPECT_TRUE(SameBits(measured, expected)) << fSeconds << " seconds";
                // The values stored with a chart belong to the song's own length, so they are
                // compared for that one alone. The exact comparison of floats holds because
                // fSeconds was copied from the same field. The demonstration chart and
                // automatically generated ones are left out.
                if (fSeconds == pSong->m_fMusicLengthSeconds && pSong != &howToPlay && !pSteps->IsAutogen())
                {
                    EXPECT_TRUE(SameBits(pSteps->GetRadarValues(), expected)) << "as the song's cache keeps them";
                }
            }
            ++iCharts;
        }
    }
    // Guards against loops that pass because they found hardly any charts.
    EXPECT_GT(iCharts, 40);
}

TEST_F(ShippedSongs, CoursesOfEveryModeCanBePlayedOnOnePadOrTwo)
{
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    std::set<PlayMode> modes;
    for (Course* pCourse : vpCourses)
    {
        SCOPED_TRACE(pCourse->m_sPath);
        modes.insert(pCourse->GetPlayMode());
        EXPECT_TRUE(pCourse->HasBanner());
        for (StepsType st : {STEPS_TYPE_DANCE_SINGLE, STEPS_TYPE_DANCE_DOUBLE})
        {
            const Trail* pTrail = pCourse->GetTrail(st, DIFFICULTY_MEDIUM);
            ASSERT_TRUE(pTrail);
            // An entry dropped while the trail is built would make it shorter than the course.
            EXPECT_EQ(pTrail->m_vEntries.size(), pCourse->m_entries.size());
        }
    }
    // Each of the three modes must occur in at least one course, and no other mode may.
    EXPECT_THAT(modes, testing::UnorderedElementsAre(PLAY_MODE_NONSTOP, PLAY_MODE_ONI, PLAY_MODE_ENDLESS));
    // An entry that names no song is dropped with no more than a trace.
    EXPECT_THAT(root.GetLog(), testing::Not(testing::HasSubstr("This entry will be ignored")));
    EXPECT_EQ(root.GetWarnings(), "");
}

TEST_F(ShippedSongs, EachChartIsHarderThanTheLastAndNeedsOnlyTwoFeet)
{
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        // The number of charts that every song must have for each kind of pad.
        for (const auto& [st, iCharts] : {std::pair{STEPS_TYPE_DANCE_SINGLE, 5u}, {STEPS_TYPE_DANCE_DOUBLE, 3u}})
        {
            std::vector<Steps*> vpCharts;
            pSong->GetSteps(vpCharts, st, DIFFICULTY_INVALID, -1, -1, "", false);
            EXPECT_EQ(vpCharts.size(), iCharts) << pSong->GetSongDir();
            // Starting from 0 makes the first chart need a meter and a tap count above 0. The
            // comparisons rely on GetSteps() giving the charts from easiest to hardest.
            int iLastMeter = 0, iLastTaps = 0;
            for (const Steps* pChart : vpCharts)
            {
                SCOPED_TRACE(pSong->GetSongDir() + DifficultyToString(pChart->GetDifficulty()));
                const NoteData notes = GetNotes(*pChart);
                EXPECT_GT(pChart->GetMeter(), std::exchange(iLastMeter, pChart->GetMeter()));
                // std::exchange stores this chart's count and returns the previous one. After a
                // chart of 100 taps, the next needs more than 110.
                EXPECT_GT(notes.GetNumTapNotes(), 1.1 * std::exchange(iLastTaps, notes.GetNumTapNotes()));
                EXPECT_EQ(notes.GetNumHands(), 0);
            }
        }
    }
}

TEST_F(ShippedSongs, DrumsFallOnTheStepsAndNothingClips)
{
    // Each stretch is measured apart, so that a wrong tempo or stop shows as well as a wrong offset.
    constexpr size_t STEPS_IN_STRETCH = 32;
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        SCOPED_TRACE(pSong->GetSongDir());
        const Recording recording = Decode(pSong->GetMusicPath());
        // A sample at either end of the 16-bit range fails: 32767 is not below the limit, and
        // -32768 counts as 32768.
        EXPECT_LT(recording.iPeak, INT16_MAX);
        EXPECT_NEAR(recording.fDecibels, -17, 1.5);

        const NoteData notes = GetNotes(*pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_HARD));
        std::vector<int> times;
        for (int iRow = 0; iRow < notes.GetNumRows(); ++iRow)
        {
            // Times are in whole milliseconds, the unit of the recording's entries. A row with
            // several notes adds its time once.
            if (notes.IsThereATapOrHoldHeadAtRow(iRow))
                times.push_back(std::lround(1000 * pSong->GetElapsedTimeFromBeat(NoteRowToBeat(iRow))));
            // After every 32 steps the lag is measured and the list starts anew. Steps left over
            // at the end, fewer than 32, are not measured.
            if (times.size() == STEPS_IN_STRETCH)
            {
                EXPECT_NEAR(FindLag(recording, times), 0, 4) << "before row " << iRow;
                times.clear();
            }
        }
    }
}
} // namespace
