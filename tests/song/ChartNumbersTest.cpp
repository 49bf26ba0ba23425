// Numbers in charts, courses and lyrics that play could not live with. Each is refused with one warning that names
// the file, the tag and the value; the song still plays, and what was kept reads back the same from the cache and
// from a save.

#include "core/StringUtil.h"
#include "course/Course.h"
#include "notes/NoteData.h"
#include "notes/TimingData.h"
#include "song/DWILoader.h"
#include "song/LyricsLoader.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/HasOnce.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <span>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The order matters: WORDS skips the first three, so another word belongs in front, with WORDS
// raised to match. 1e39 is beyond the largest float, about 3.4e38, while -1e30 fits a float and is
// merely absurd. 0x1p3 is 8 to strtof, and the row of nines is too large for a 64-bit integer.
constexpr const char* NONSENSE[] = {"nan", "inf", "-inf", "1e39", "-1e30", "0x1p3", "99999999999999999999"};
// Those that a scan for a whole number does not take for one; a tag that expects such a scan ignores them.
constexpr int WORDS = 3;

// A tag with {} where the number goes, and how the warning shows it.
struct NumberTag
{
    // Holds {} exactly where Fill is to put the number; only the first {} is replaced.
    const char* szTags;
    // Names just the entry at fault, not the whole list. Text without "makes no sense" gets "
    // makes no sense; ignored." added by the tests, so a tag that falls back to a value spells out
    // its own ending.
    const char* szShown;
    // The tag brings its own chart, so AddSongs adds none and the song has no other.
    bool bOwnChart = false;
    // Leaves out the first WORDS values, which this tag passes over without a warning.
    bool bNumbersOnly = false;
};

constexpr const char* CHART = "#NOTES:dance-single::Hard:5::\n1000\n0100\n0010\n000a\n:a=drunk=2;";

// In the lists a good entry often stands beside the bad one, as 0=120 does before 4={}, so the
// warning must pick out the right one. The offset and the meter need a number in any case, hence
// "using 0" rather than "ignored".
const NumberTag QN_TAGS[] = {
    {"#OFFSET:{};", "#OFFSET:{} makes no sense; using 0"},
    {"#BPMS:0=120,4={};", "#BPMS:4={}"},
    {"#BPMS:0=120,{}=90;", "#BPMS:{}=90"},
    {"#STOPS:1={};", "#STOPS:1={}"},
    {"#STOPS:1=0.5\r\n,2={}\r\n;", "#STOPS:2={}"}, // as a save writes the list, one stop to a line
    {"#FREEZES:{}=1;", "#FREEZES:{}=1"},
    {"#SAMPLESTART:{};", "#SAMPLESTART:{}"},
    {"#SAMPLELENGTH:{};", "#SAMPLELENGTH:{}"},
    {"#DISPLAYBPM:{};", "#DISPLAYBPM:{}"},
    {"#DISPLAYBPM:120:{};", "#DISPLAYBPM:120:{}"},
    {"#BGCHANGES:{}=bg.png=1=0=0=0,;", "#BGCHANGES:{}=bg.png=1=0=0=0"},
    {"#BGCHANGES:2=bg.png={}=0=0=0;", "#BGCHANGES:2=bg.png={}=0=0=0"},
    {"#FGCHANGES:{}=front;", "#FGCHANGES:{}=front"},
    {"#NOTES:dance-single::Hard:{}::\n1000\n0100\n0010\n0001\n;",
     "#NOTES:dance-single::Hard:{} makes no sense; using 0", true},
    {"#NOTES:dance-single::Hard:5::\n1000\n0100\n0010\n000a\n:a=drunk={};", "#NOTES:a=drunk={}", true},
};

// The two ends of a #DISPLAYBPM range are the only tags here that are tried with numbers alone.
const NumberTag DWI_TAGS[] = {
    {"#BPM:{};", "#BPM:{}"},
    {"#GAP:{};", "#GAP:{} makes no sense; using 0"},
    {"#FREEZE:4={};", "#FREEZE:4={}"},
    {"#FREEZE:{}=250;", "#FREEZE:{}=250"},
    {"#CHANGEBPM:{}=90;", "#CHANGEBPM:{}=90"},
    {"#CHANGEBPM:8={};", "#CHANGEBPM:8={}"},
    {"#SAMPLESTART:{};", "#SAMPLESTART:{}"},
    {"#SAMPLELENGTH:{};", "#SAMPLELENGTH:{}"},
    {"#DISPLAYBPM:{}..200;", "#DISPLAYBPM:{}..200", false, true},
    {"#DISPLAYBPM:150..{};", "#DISPLAYBPM:150..{}", false, true},
    {"#SINGLE:BASIC:{}:2468;", "#SINGLE:BASIC:{} makes no sense; using 0", true},
};

// The last row has a warning of its own shape, a full sentence. The course test knows it by its
// first word, "contains", and puts the file name in front differently.
const NumberTag COURSE_TAGS[] = {
    {"#METER:{};", "#METER:{}"},
    {"#METER:difficult:{};", "#METER:difficult:{}"},
    {"#MODS:TIME={}:LEN=2:MODS=wide;", "#MODS:TIME={}"},
    {"#MODS:TIME=1:LEN={}:MODS=wide;", "#MODS:LEN={}"},
    {"#MODS:TIME=1:END={}:MODS=wide;", "#MODS:END={}"},
    {"#SONG:Pack/Wave:{};", "contains an invalid difficulty setting: \"{}\", 3..6 used instead"},
};

// The text must contain {}: without it find gives npos and replace throws std::out_of_range.
// Fill("#BPMS:4={}", "nan") gives "#BPMS:4=nan".
std::string Fill(std::string sText, const std::string& sValue)
{
    return sText.replace(sText.find("{}"), 2, sValue);
}

// Without the background changes, it is all that the DWI format holds.
std::string NumbersOf(const Song& song, bool bWithChanges = true)
{
    const TimingData& timing = song.m_Timing;
    // Three decimals are what the song file keeps for tempos and stops, so a value rounded by a
    // save still gives the same text. A field left out of this string is not compared by the round
    // trips below.
    std::string s =
        FormatString("offset %.3f, preview %.3f+%.3f, display %d %.3f-%.3f, beats %.3f-%.3f, %.3f s;",
                     timing.m_fBeat0OffsetInSeconds, song.m_fMusicSampleStartSeconds, song.m_fMusicSampleLengthSeconds,
                     song.m_BpmDisplayMode, song.m_fDisplayBpmLow, song.m_fDisplayBpmHigh, song.m_fFirstBeat,
                     song.m_fLastBeat, song.m_fMusicLengthSeconds);
    for (const BPMSegment& seg : timing.m_BPMSegments)
        s += FormatString(" tempo %.3f=%.3f", seg.m_fStartBeat, seg.m_fBPM);
    for (const StopSegment& seg : timing.m_StopSegments)
        s += FormatString(" stop %.3f=%.3f", seg.m_fStartBeat, seg.m_fStopSeconds);
    for (const auto* pChanges : {&song.m_BackgroundChanges, &song.m_ForegroundChanges})
        for (const BackgroundChange& change : *pChanges)
            if (bWithChanges)
                s +=
                    FormatString(" change %.3f=%s=%.3f", change.m_fStartBeat, change.m_sBGName.c_str(), change.m_fRate);
    // Meter and radar values are part of the text, so the cache and the saved files must give
    // these back too.
    for (const Steps* pSteps : song.GetAllSteps())
    {
        s += FormatString(" meter %d radar", pSteps->GetMeter());
        for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
            s += FormatString(" %.3f", pSteps->GetRadarValues()[rc]);
    }
    return s;
}

// Shows each attack as start and length, whichever way the course states it: TIME=5 with END=9
// becomes 5.00+4.00.
std::string NumbersOf(const Course& course)
{
    std::string s;
    for (const CourseEntry& entry : course.m_entries)
        for (const Attack& attack : entry.attacks)
            s += FormatString(" %.2f+%.2f %s", attack.fStartSecond, attack.fSecsRemaining, attack.sModifiers.c_str());
    return s;
}

// What the stage and its background work out from the song's numbers.
void ExpectPlayable(const Song& song)
{
    // The ASSERT lines here end only this function and not the test that called it, so a caller's
    // loop goes on to its next song.
    const TimingData& timing = song.m_Timing;
    EXPECT_LE(std::abs(timing.m_fBeat0OffsetInSeconds), 300);
    ASSERT_FALSE(timing.m_BPMSegments.empty());
    // A tempo of zero or below would leave time without a forward course, and a NaN fails the
    // comparison as well.
    for (const BPMSegment& seg : timing.m_BPMSegments)
        EXPECT_TRUE(std::isfinite(seg.m_fStartBeat) && std::isfinite(seg.m_fBPM) && seg.m_fBPM > 0);
    for (const BackgroundChange& change : song.m_BackgroundChanges)
        EXPECT_TRUE(std::isfinite(change.m_fStartBeat) && std::isfinite(change.m_fRate) && change.m_fRate > 0);
    EXPECT_TRUE(std::isfinite(song.m_fMusicSampleStartSeconds) && std::isfinite(song.m_fMusicSampleLengthSeconds));
    EXPECT_TRUE(std::isfinite(song.m_fDisplayBpmLow) && std::isfinite(song.m_fDisplayBpmHigh));

    // The chart's four steps lie within a few seconds, one after another.
    const float fEnd = timing.GetElapsedTimeFromBeat(song.m_fLastBeat);
    // NaN fails both comparisons. The upper bound also keeps the loop below short: with an
    // infinite end it would not finish. Four quarter notes at 120 beats a minute end on beat 3,
    // after 1.5 seconds.
    ASSERT_TRUE(fEnd > 0 && fEnd < 10) << fEnd;
    float fLastBeat = timing.GetBeatFromElapsedTime(0);
    for (float fSecond = 0.25f; fSecond <= fEnd; fSecond += 0.25f)
    {
        const float fBeat = timing.GetBeatFromElapsedTime(fSecond);
        // An equal beat is allowed, since the beat stands still during a stop; going backwards is
        // not.
        EXPECT_TRUE(std::isfinite(fBeat) && fBeat >= fLastBeat) << fSecond;
        fLastBeat = fBeat;
    }
    // A refused meter is reported as "using 0", yet the chart ends up with at least 1.
    for (const Steps* pSteps : song.GetAllSteps())
        EXPECT_TRUE(pSteps->GetMeter() >= 1 && pSteps->GetMeter() < 1000) << pSteps->GetMeter();
}

// AddSongs writes one song folder for each pair of tag and number, Start loads them all as a
// library, and ExpectToldOnce then looks for each song's warning. Writing must come before Start,
// which does the reading.
class ChartNumbersTest : public LibraryFixture
{
protected:
    // A song for each tag and number, with the warning that it must give once.
    std::vector<std::pair<std::string, std::string>> AddSongs(std::span<const NumberTag> tags, const char* szFile)
    {
        std::vector<std::pair<std::string, std::string>> songs;
        for (const NumberTag& tag : tags)
        {
            for (size_t v = tag.bNumbersOnly ? WORDS : 0; v < std::size(NONSENSE); ++v)
            {
                // The running count makes the folder name unique across tags. With seven values
                // for each tag, vk/0 to vk/6 belong to the first row of QN_TAGS, and vk/7 is its
                // second row with nan.
                const std::string sPath = FormatString("%s/%zu", szFile, songs.size());
                const std::string sTags = Fill(tag.szTags, NONSENSE[v]);
                // szFile serves as pack name and file extension at once. The string_view makes
                // this a comparison of text and not of pointers.
                if (std::string_view(szFile) == "vk")
                    AddSong(sPath, tag.bOwnChart ? std::vector<TestChart>{} : std::vector<TestChart>{{"Medium"}},
                            sTags);
                else
                    AddDWISong(sPath, tag.bOwnChart ? sTags : sTags + "#SINGLE:BASIC:3:2468;");
                std::string sWarning = "Songs/" + sPath + "/song." + szFile + ": " + Fill(tag.szShown, NONSENSE[v]);
                if (sWarning.find(" makes no sense") == std::string::npos)
                    sWarning += " makes no sense; ignored.";
                songs.emplace_back(sPath, sWarning);
            }
        }
        return songs;
    }

    void AddDWISong(const std::string& sPath, const std::string& sTags) const
    {
        // A #BPM tag under test must be the only tempo in its file; any other tag gets a sound
        // 120, so that its own number is the one thing wrong.
        const std::string sTempo = sTags.starts_with("#BPM:") ? "" : "#BPM:120;";
        root.WriteFile("Songs/" + sPath + "/song.dwi", "#TITLE:T;#FILE:music.wav;" + sTempo + sTags);
        root.WriteFile("Songs/" + sPath + "/music.wav", MakeSilence(1));
    }

    void ExpectToldOnce(const std::vector<std::pair<std::string, std::string>>& songs) const
    {
        // The log runs on through later calls of Start. Checking again after a reload therefore
        // shows that no warning came a second time.
        const std::string sWarnings = root.GetWarnings();
        for (const auto& [sPath, sWarning] : songs)
            EXPECT_THAT(sWarnings, HasOnce(sWarning));
    }
};
} // namespace

// Loads the same songs three times: from the handwritten files, from the cache, and from files
// that the songs saved themselves. NumbersOf from the first load is the measure for the other two.
TEST_F(ChartNumbersTest, ASongFileWithNonsensePlaysAndReadsBackAsItWasKept)
{
    const auto songs = AddSongs(QN_TAGS, "vk");
    Start();
    ExpectToldOnce(songs);
    std::map<std::string, std::string> numbers;
    for (const auto& [sPath, sWarning] : songs)
    {
        const Song* pSong = GetSong(sPath);
        ExpectPlayable(*pSong);
        numbers[sPath] = NumbersOf(*pSong);
    }

    // From the cache, which holds nothing that would be refused: no warning comes again.
    Start();
    ExpectToldOnce(songs);
    for (const auto& [sPath, sWarning] : songs)
        EXPECT_EQ(NumbersOf(*GetSong(sPath)), numbers[sPath]);

    for (const auto& [sPath, sWarning] : songs)
        GetSong(sPath)->SaveToSongFile();
    // With the cache gone, the next Start has to read the saved files.
    root.Run("rm -r Cache");
    Start();
    ExpectToldOnce(songs);
    for (const auto& [sPath, sWarning] : songs)
        EXPECT_EQ(NumbersOf(*GetSong(sPath)), numbers[sPath]) << sPath;
}

TEST_F(ChartNumbersTest, ANumberOfJunkIsToldOfInAWarningOfReadableSize)
{
    AddSong("Long/Song", {{"Medium"}}, "#OFFSET:" + std::string(100'000, '9') + ";#STOPS:1=1e39\x01\x1b;");
    Start();
    const Song* pSong = GetSong("Long/Song");
    ASSERT_NE(pSong, nullptr);
    ExpectPlayable(*pSong);
    EXPECT_EQ(pSong->m_Timing.m_fBeat0OffsetInSeconds, 0);

    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasSubstr("song.vk: #OFFSET:999"));
    // The count covers the tag too: 8 bytes of "#OFFSET:" and 100000 nines make 100008.
    EXPECT_THAT(sWarnings, HasSubstr("(100008 bytes in all) makes no sense; using 0."));
    EXPECT_THAT(sWarnings, HasSubstr("song.vk: #STOPS:1=1e39\\x01\\x1B makes no sense; ignored."));
    for (CStdStr sLine : SplitString(sWarnings, "\n"))
    {
        // A carriage return left at the end of the line would itself count as a control character
        // below.
        StripCrLf(sLine);
        EXPECT_LT(sLine.size(), 400u);
        // Bytes of UTF-8 text are negative where char is signed, so c > 0 keeps them from being
        // taken for control characters.
        EXPECT_TRUE(std::ranges::none_of(sLine, [](char c) { return c > 0 && c < 0x20; })) << sLine;
    }
}

TEST_F(ChartNumbersTest, ADWIFileWithNonsensePlaysAndReadsBackAsItWasKept)
{
    const auto songs = AddSongs(DWI_TAGS, "dwi");
    Start();
    ExpectToldOnce(songs);
    std::map<std::string, std::string> numbers;
    for (const auto& [sPath, sWarning] : songs)
    {
        ExpectPlayable(*GetSong(sPath));
        numbers[sPath] = NumbersOf(*GetSong(sPath));
    }
    Start();
    for (const auto& [sPath, sWarning] : songs)
        EXPECT_EQ(NumbersOf(*GetSong(sPath)), numbers[sPath]);

    // A gap of whole milliseconds comes back from the DWI file that a save writes beside the song file.
    root.WriteFile("Songs/dwi/gap/song.dwi", "#TITLE:T;#FILE:music.wav;#BPM:120;#GAP:-120;#SINGLE:BASIC:3:2468;");
    root.WriteFile("Songs/dwi/gap/music.wav", MakeSilence(1));
    Start();
    GetSong("dwi/gap")->SaveToSongFile();
    // Both the cache and song.vk go, so that the DWI file is the only place the offset can come
    // from.
    root.Run("rm -r Cache Songs/dwi/gap/song.vk");
    Start();
    EXPECT_FLOAT_EQ(GetSong("dwi/gap")->m_Timing.m_fBeat0OffsetInSeconds, 0.12f);
}

TEST_F(ChartNumbersTest, TheNumbersOfACacheFileAreHeldToTheSameRanges)
{
    // Ten radar values. The case "radar" replaces the first, the three characters "0.5", so nan
    // gives "nan,0.5,0,0,0,4,0,0,0,0".
    const std::string sRadar = "0.5,0.5,0,0,0,4,0,0,0,0";
    for (const char* szValue : NONSENSE)
    {
        for (const char* szTag : {"MUSICLENGTH", "FIRSTBEAT", "LASTBEAT", "radar"})
        {
            const bool bRadar = std::string_view(szTag) == "radar";
            // Just one value is bad in each file: when the radar is tested, the tag becomes a
            // valid #LASTBEAT:3. The string joined for the radar is a temporary that lives until
            // the whole call ends, so its c_str() stays valid.
            root.WriteFile("cache", FormatString("#BPMS:0=120;#%s:%s;\n#NOTES:dance-single::Hard:5:%s:\n1000\n;"
                                                 "#CACHEDCHARTS:1;",
                                                 bRadar ? "LASTBEAT" : szTag, bRadar ? "3" : szValue,
                                                 bRadar ? (szValue + sRadar.substr(3)).c_str() : sRadar.c_str()));
            // Such a file was damaged, and its song is read from its folder instead; what it gave is no use, but
            // harmless.
            Song song;
            ASSERT_FALSE(QNLoader::LoadFromQNFile("cache", song, true));
            EXPECT_TRUE(std::isfinite(song.m_fMusicLengthSeconds) && std::isfinite(song.m_fFirstBeat) &&
                        std::isfinite(song.m_fLastBeat))
                << szTag << " " << szValue;
            const RadarValues& radar = song.GetAllSteps().at(0)->GetRadarValues();
            // One bad radar value costs the chart the whole set: the sixth, 4 taps, becomes
            // unknown along with the first.
            EXPECT_EQ(radar[RADAR_STREAM], bRadar ? RadarValues::UNKNOWN : 0.5f) << szValue;
            EXPECT_EQ(radar[RADAR_TAPS], bRadar ? RadarValues::UNKNOWN : 4) << szValue;
            // For the radar the check stops at the bad value, as the rest of the list comes
            // between it and the end of the sentence.
            EXPECT_THAT(root.GetWarnings(),
                        HasSubstr("The cache file \"cache\" is damaged: " +
                                  (bRadar ? FormatString("#NOTES:dance-single::Hard:5:%s", szValue)
                                          : FormatString("#%s:%s makes no sense.", szTag, szValue))));
        }
    }
}

TEST_F(ChartNumbersTest, CoursesAndLyricsWithNonsenseKeepWhatTheyCan)
{
    AddSong("Pack/Wave");
    std::vector<std::pair<std::string, std::string>> courses;
    for (const NumberTag& tag : COURSE_TAGS)
    {
        for (const char* szValue : NONSENSE)
        {
            const std::string sPath = FormatString("Courses/%zu.crs", courses.size());
            // The good #SONG at the end gives each course an entry to play, whatever becomes of
            // the tag before it. The running number is both file name and title, and GetCourse
            // finds the course by it below.
            root.WriteFile(sPath, FormatString("#COURSE:%zu;", courses.size()) + Fill(tag.szTags, szValue) +
                                      "#SONG:Pack/Wave:Hard;");
            std::string sWarning = sPath + ": " + Fill(tag.szShown, szValue);
            if (std::string(tag.szShown).starts_with("contains"))
                sWarning = "Course file '" + sPath + "' " + Fill(tag.szShown, szValue);
            else
                sWarning += " makes no sense; ignored.";
            courses.emplace_back(sPath, sWarning);
        }
    }
    Start();
    ExpectToldOnce(courses);
    for (size_t i = 0; i < courses.size(); ++i)
    {
        const Course* pCourse = GetCourse(std::to_string(i));
        for (const int iMeter : pCourse->m_iCustomMeter)
            EXPECT_TRUE(iMeter == -1 || (iMeter >= 0 && iMeter < 1000)) << i;
        for (const CourseEntry& entry : pCourse->m_entries)
        {
            // Covers the range used instead of a refused difficulty, 3 to 6, as well as entries
            // that name none.
            EXPECT_TRUE(entry.iLowMeter >= -1 && entry.iHighMeter < 1000) << i;
            for (const Attack& attack : entry.attacks)
                EXPECT_TRUE(std::abs(attack.fStartSecond) < 1e5 && std::abs(attack.fSecsRemaining) < 1e5) << i;
        }
    }

    Song& song = *GetSong("Pack/Wave");
    std::string sLyrics = "[00:01]kept\n";
    // Each value stands once as the whole time and once as the seconds after a minute, so 14 lines
    // must be lost and one kept.
    for (const char* szValue : NONSENSE)
        sLyrics += FormatString("[%s]lost\n[1:%s]lost\n", szValue, szValue);
    root.WriteFile("Songs/Pack/Wave/words.lrc", sLyrics);
    // The second load must neither add the kept line again nor repeat a warning; the size of 1 and
    // ExpectToldOnce check the two.
    for (int iTimes = 0; iTimes < 2; ++iTimes)
        ASSERT_TRUE(LyricsLoader::LoadFromLRCFile("Songs/Pack/Wave/words.lrc", song));
    ASSERT_EQ(song.m_LyricSegments.size(), 1u);
    EXPECT_EQ(song.m_LyricSegments[0].m_fStartTime, 1);
    // The first half of each pair is empty because ExpectToldOnce looks only at the second.
    const std::vector<std::pair<std::string, std::string>> lyrics = {
        {"", "words.lrc: [nan] makes no sense; ignored."}, {"", "words.lrc: [1:0x1p3] makes no sense; ignored."}};
    ExpectToldOnce(lyrics);
}

TEST_F(ChartNumbersTest, ACourseAttackThatEndsBeforeItStartsOrLastsTooLongIsLeftOut)
{
    AddSong("Pack/Wave");
    // END=1 lies before TIME=5, so drunk is dropped, but the start of 5 stays in force: END=9 then
    // gives wide 9 - 5 = 4 seconds. From -1 to 86400 is 86401 seconds, one more than the 86400
    // that the edge course below keeps.
    root.WriteFile("Courses/Ends.crs", "#COURSE:Ends;#MODS:TIME=5:END=1:MODS=drunk:END=9:MODS=wide:\r\n"
                                       "  TIME=-1:END=86400:MODS=tipsy;#SONG:Pack/Wave:Hard;");
    Start();
    // Looks the course up anew on each call, so that the second check sees what the later Start
    // loaded.
    const auto attacks = [] { return NumbersOf(*GetCourse("Ends")); };
    EXPECT_EQ(attacks(), " 5.00+4.00 wide");
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasSubstr("Courses/Ends.crs: #MODS:TIME=5:END=1 makes no sense; ignored."));
    EXPECT_THAT(sWarnings, HasSubstr("Courses/Ends.crs: #MODS:TIME=-1:END=86400 makes no sense; ignored."));

    ASSERT_TRUE(GetCourse("Ends")->Save());
    Start();
    EXPECT_EQ(attacks(), " 5.00+4.00 wide");
    // The saved file holds only the attack that was kept, so reading it adds nothing to the log.
    EXPECT_EQ(root.GetWarnings(), sWarnings);
}

TEST_F(ChartNumbersTest, NotesFromTheChartsEndOnAreLeftOutWithAWarning)
{
    // Beat 99999 is the fourth line of measure 24999; the other chart stops a line short of it.
    std::string sMeasures = "1000\n,";
    // Measures 1 to 24998 are empty, which makes 24999 with the first. The four lines added after
    // them are beats 99996 to 99999, as 4 × 24999 = 99996.
    for (int m = 1; m < 24999; ++m)
        sMeasures += "0000\n,";
    const std::string sChart = "#NOTES:dance-single::Hard:5::\n" + sMeasures;
    root.WriteFile("past.vk", sChart + "0000\n0000\n1000\n1000\n;");
    root.WriteFile("within.vk", sChart + "0000\n0000\n1000\n0000\n;");
    root.WriteFile("cache", sChart + "0000\n0000\n1000\n1000\n;#CACHEDCHARTS:1;");
    // Eighth notes: the last of three taps lies on beat 99999.
    root.WriteFile("old.dwi", "#BPM:120;#SINGLE:BASIC:3:8" + std::string(199996, '0') + "68;");

    const auto load = [](const char* szPath)
    {
        Song song;
        if (std::string_view(szPath).ends_with(".dwi"))
            DWILoader().LoadFromDWIFile(szPath, song);
        else
            QNLoader::LoadFromQNFile(szPath, song, !std::string_view(szPath).ends_with(".vk"));
        NoteData notes;
        song.GetAllSteps().at(0)->GetNoteData(notes);
        return notes.GetNumTapNotes();
    };
    const auto toldOf = [&](const char* szPath)
    {
        return root.GetWarnings().find(FormatString("The song file '%s' has notes from beat 99999 on, where every "
                                                    "chart ends; they are left out.",
                                                    szPath)) != std::string::npos;
    };
    for (const char* szPath : {"past.vk", "within.vk", "cache", "old.dwi"})
    {
        EXPECT_EQ(load(szPath), 2) << szPath; // what lies before the end is kept
        // A cache file holds what its song file held, which was told of when that was read.
        EXPECT_EQ(toldOf(szPath), szPath == std::string("past.vk") || szPath == std::string("old.dwi")) << szPath;
    }
}

namespace
{
// Files at the edges of what the readers take and the editor makes, and of what the game works out from them when
// it reads them: the preview of a song whose beat 0 lies before its music or whose time runs backwards, a zero gap,
// a background still at the editor's "0%".
struct EdgeFile
{
    // The ending decides who writes the file: AddSong for .vk, AddDWISong for .dwi, and a plain
    // write for the course.
    const char* szPath;
    const char* szTags;
    // A preview ends with the music at the latest, so the longest one needs music as long.
    float fMusicSeconds = 1;
};
// The DWI rows reach the same edges in other units: #GAP:300000 is an offset of -300 seconds, and
// #FREEZE:399996=300000 is beat 99999 for 300 seconds. Edge/Fast needs 33 seconds of music because
// its preview starts at 3 and lasts 30.
const EdgeFile EDGE_FILES[] = {
    {"Edge/Far/song.vk", "#OFFSET:300;#BPMS:0=0.001,99999=100000;#STOPS:0=-300,99999=300;"},
    {"Edge/Fast/song.vk", "#OFFSET:-300;#BPMS:0=100000;#SAMPLESTART:3;#SAMPLELENGTH:30;#DISPLAYBPM:0:100000;", 33},
    {"Edge/Early/song.vk", "#OFFSET:5;"},
    {"Edge/Backwards/song.vk", "#OFFSET:300;#STOPS:1=-300,2=-300,3=-300;"},
    {"Edge/Still/song.vk", "#BGCHANGES:0=still=0=1=1=1,99999=still=100=0=0=0,;#FGCHANGES:-99999=front=0=0=0=0;"},
    {"Edge/NoGap/song.dwi", "#GAP:0;"},
    {"Edge/Late/song.dwi", "#GAP:-5000;"},
    {"Edge/Ends/song.dwi", "#GAP:300000;#BPM:100000;#FREEZE:399996=300000,4=-300000;#CHANGEBPM:8=0.001;"},
    {"Courses/Edge.crs", "#COURSE:Edge;#MODS:TIME=-1:LEN=86400:MODS=drunk:TIME=86400:LEN=-1:MODS=wide:"
                         "TIME=0:END=86400:MODS=tipsy:TIME=2.5:END=2.5:MODS=dark;#SONG:Edge/Far:Hard;"},
};

} // namespace

TEST_F(ChartNumbersTest, EveryWriterGivesBackTheNumbersAtTheEdgesWithoutAWarning)
{
    std::vector<std::string> asSongs;
    for (const auto& [szPath, szTags, fMusicSeconds] : EDGE_FILES)
    {
        const std::string sPath = szPath;
        const std::string sSong = sPath.substr(0, sPath.rfind('/'));
        if (sPath.ends_with(".vk"))
        {
            AddSong(sSong, {{"Medium"}}, szTags);
            // Written after AddSong, so that the music has the length this row asks for.
            root.WriteFile("Songs/" + sSong + "/music.wav", MakeSilence(fMusicSeconds));
        }
        else if (sPath.ends_with(".dwi"))
            AddDWISong(sSong, szTags + std::string("#SINGLE:BASIC:3:2468;"));
        else
            root.WriteFile(sPath, szTags);
        if (!sPath.starts_with("Courses/"))
            asSongs.push_back(sSong);
    }
    // Keeps two texts for each song. The one marked " in DWI" leaves out background and foreground
    // changes and is the only one that can be compared once the DWI files are the source.
    const auto readBack = [&]
    {
        Start();
        std::map<std::string, std::string> numbers;
        for (const std::string& sSong : asSongs)
        {
            numbers[sSong] = NumbersOf(*GetSong(sSong));
            numbers[sSong + " in DWI"] = NumbersOf(*GetSong(sSong), false);
        }
        numbers["course"] = NumbersOf(*GetCourse("Edge"));
        return numbers;
    };
    // Each path in EDGE_FILES contains "Edge", so a warning that names one of these files is found
    // by that word.
    const auto expectQuiet = [&] { EXPECT_THAT(root.GetWarnings(), Not(HasSubstr("Edge"))); };

    const auto first = readBack();
    expectQuiet();
    // A length of -1 and an END equal to its TIME are both kept, the latter as 0.00 seconds.
    EXPECT_EQ(first.at("course"), " -1.00+86400.00 drunk 86400.00+-1.00 wide 0.00+86400.00 tipsy 2.50+0.00 dark");
    EXPECT_EQ(readBack(), first) << "from the cache";

    // As the editor saves: the song file, the DWI file beside it and the cache.
    for (const std::string& sSong : asSongs)
        ASSERT_TRUE(GetSong(sSong)->SaveToSongFile()) << sSong;
    ASSERT_TRUE(GetCourse("Edge")->Save());
    EXPECT_EQ(readBack(), first) << "from the cache that the save wrote";
    root.Run("rm -r Cache");
    EXPECT_EQ(readBack(), first) << "from the saved song files";
    // Negative zero prints as -0.000, and changing the sign of a zero gap is enough to make one.
    // The -e is needed because the pattern begins with a dash.
    EXPECT_EQ(root.Run("grep -rl -e '-0\\.000' Songs Cache Courses").sOutput, "");

    // The DWI files written by the saves are now all that is left to read the songs from.
    root.Run("rm -r Cache Songs/Edge/*/song.vk");
    const auto fromDWI = readBack();
    for (const std::string& sSong : asSongs)
        EXPECT_EQ(fromDWI.at(sSong + " in DWI"), first.at(sSong + " in DWI")) << sSong;
    expectQuiet();
}
