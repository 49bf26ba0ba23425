/*
 * Turns the tags that MsdFile parses out of a file into songs, charts and timing. LoadFromQNFile
 * first checks that a cache file is whole, then reads the timing in a pass of its own, and then
 * offers each tag to the text, song and cache readers in turn until one claims it. The charts of
 * songs and edits go through ReadChart and LoadFromQNTokens into a Steps, which the song then
 * owns. A NumberReader travels along with the file's path and decides whether a refused number is
 * logged or left to the caller. LoadNoteText opens a cache file again for the notes of a single
 * chart, found by its index.
 */
#include "song/QNLoader.h"

#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "notes/NoteDataUtil.h"
#include "rules/GameManager.h"
#include "song/ChartTags.h"
#include "song/NotesWriterQN.h"
#include "song/QNTextTags.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>

using ChartTags::NumberReader;
using ChartTags::Tag;

namespace
{
// Compared with the file's size before anything is parsed. A file of exactly 20480 bytes still
// loads.
constexpr int MAX_EDIT_BYTES = 20 * 1024;
// Counted per song and profile slot: with five edits loaded from a slot, the sixth is refused.
constexpr int MAX_EDITS_PER_SONG_AND_PROFILE = 5;

// The values of a #NOTES tag. All but the last are required.
enum ChartValue
{
    // Values are numbered from 1, as index 0 of a tag is not one of them.
    CHART_STEPS_TYPE = 1,
    CHART_DESCRIPTION,
    CHART_DIFFICULTY,
    CHART_METER,
    CHART_RADAR,
    CHART_NOTES,
    CHART_ATTACKS,
};
// This is 7: index 0 and the six required values at 1 to 6. The attacks at index 7 may be missing.
constexpr int MIN_CHART_VALUES = CHART_ATTACKS;

// The chart reader, the count in HoldsEveryCachedChart and the index in LoadNoteText all rest on
// this one test. If they differed, an index would point at another chart than the one that was
// loaded.
bool IsCompleteChart(const Tag& tag)
{
    return tag.Is("NOTES") && tag.CountValues() >= MIN_CHART_VALUES;
}

// Attacks are kept by the note text's own reader; this tells of the lengths that it leaves out.
void CheckAttackLengths(const NumberReader& numbers, const CStdStr& sAttacks)
{
    // Commas part the attacks and '=' parts the fields of one attack, the third being its length.
    // An attack with fewer than three fields is passed over here.
    for (const CStdStr& sAttack : SplitString(sAttacks, ","))
    {
        const std::vector<CStdStr> asParts = SplitString(sAttack, "=");
        if (asParts.size() >= 3 && !ReadNumber(asParts[2], ChartTags::ATTACK_SECONDS))
            numbers.Refuse("NOTES", sAttack);
    }
}

// Only warns and changes nothing. The chart's type must be set already, because the number of
// tracks comes from it, and sNotes is the text as the file has it, not the text that the chart was
// given.
void CheckChartEnd(const Steps& steps, const CStdStr& sNotes, const CStdStr& sPath)
{
    if (NoteDataUtil::HasNotesPastChartEnd(sNotes, GameManager::StepsTypeToNumTracks(steps.m_StepsType)))
        LOG->Warn("The song file '%s' has notes from beat %.0f on, where every chart ends; they are left out.",
                  sPath.c_str(), MAX_CHART_BEAT);
}

// Null for a tag with too few values. The notes of a song file are kept as its cache file will give them back, so
// that the chart's hash is the same whichever of the two it was read from.
std::unique_ptr<Steps> ReadChart(const Tag& tag, const NumberReader& numbers, bool bFromSongFile)
{
    const CStdStr& sPath = numbers.GetPath();
    if (!IsCompleteChart(tag))
    {
        LOG->Trace("The song file '%s' is has %d fields in a #NOTES tag, but should have at least %d.", sPath.c_str(),
                   tag.CountValues(), MIN_CHART_VALUES);
        return nullptr;
    }
    auto pSteps = std::make_unique<Steps>();
    const CStdStr& sNotes = tag[CHART_NOTES];
    // The type, difficulty, meter, radar values and notes are all set in here, so the checks below
    // can rely on the chart's type.
    QNLoader::LoadFromQNTokens(numbers, tag[CHART_STEPS_TYPE], tag[CHART_DESCRIPTION], tag[CHART_DIFFICULTY],
                               tag[CHART_METER], tag[CHART_RADAR],
                               bFromSongFile ? NotesWriterQN::GetNoteTextAsRead(sNotes) : sNotes, tag[CHART_ATTACKS],
                               *pSteps);
    // A cache file copies the song file's attacks as they stand, and the note text's reader leaves out the same ones.
    if (!numbers.LeavesRefusalsToCaller())
        CheckAttackLengths(numbers, tag[CHART_ATTACKS]);
    // Cache files and edits both come with bFromSongFile false: their notes are taken as they
    // stand and are not checked for their end.
    if (bFromSongFile)
        CheckChartEnd(*pSteps, sNotes, sPath);
    return pSteps;
}

void TraceUnknownTag(const Tag& tag)
{
    LOG->Trace("Unexpected value named '%s'", tag.GetName().c_str());
}

// Both names mean the same. ReadTiming uses this to read the stops, and ReadSongTag to claim the
// tag, so that it isn't traced as unknown.
bool IsStopsTag(const Tag& tag)
{
    return tag.Is("STOPS") || tag.Is("FREEZES");
}

void ReadTiming(const MsdFile& msd, const NumberReader& numbers, TimingData& out)
{
    // Whatever the caller's object held is dropped first, so the file name has to be set after
    // this line.
    out = TimingData();
    out.m_sFile = numbers.GetPath();

    const auto addTempo = [&](float fBeat, float fBPM) { out.AddBPMSegment({fBeat, fBPM}); };
    const auto addStop = [&](float fBeat, float fSeconds) { out.AddStopSegment({fBeat, fSeconds}); };
    for (const Tag tag : msd.GetParams())
    {
        // Called for a piece that is not a pair. When refusals are left to the caller, it counts
        // like a bad number and so fails the whole cache file; otherwise it is logged and the
        // other pairs are kept.
        const auto warn = [&](const CStdStr& sPiece)
        {
            if (numbers.LeavesRefusalsToCaller())
                return numbers.Refuse(tag.GetName(), sPiece);
            LOG->Warn("Invalid #%s value \"%s\" (must have exactly one '='), ignored", tag.GetName().c_str(),
                      sPiece.c_str());
        };
        // A later #OFFSET replaces an earlier one, and one that can't be used gives 0. Tempo and
        // stop tags add their segments to those already read.
        if (tag.Is("OFFSET"))
            out.m_fBeat0OffsetInSeconds =
                numbers.ValueOr(ReadNumber(tag[1], ChartTags::OFFSET_SECONDS), tag.GetName(), tag[1], 0.0f);
        else if (tag.Is("BPMS"))
            ChartTags::ReadNumberPairs(numbers, tag.GetName(), tag[1], ChartTags::BEATS, ChartTags::TEMPOS, addTempo,
                                       warn);
        else if (IsStopsTag(tag))
            ChartTags::ReadNumberPairs(numbers, tag.GetName(), tag[1], ChartTags::BEATS, ChartTags::STOP_SECONDS,
                                       addStop, warn);
    }
}

// The member function passed in decides which list the changes go to, so backgrounds and
// foregrounds share one format. A piece is "beat=name" or "beat=name=rate=fade=rewind=loop":
// "16=clip=1=0=1=0" starts clip at beat 16 with rate 1, rewinds it, and neither fades nor loops.
void ReadChanges(const Tag& tag, const NumberReader& numbers, Song& song, void (Song::*add)(const BackgroundChange&))
{
    for (const CStdStr& sPiece : SplitString(tag[1], ","))
    {
        const std::vector<CStdStr> asParts = SplitString(sPiece, "=");
        if (asParts.size() != 2 && asParts.size() != 6)
        {
            LOG->Warn("Invalid #BGCHANGES value \"%s\" was ignored", sPiece.c_str());
            continue;
        }
        // The 0 only holds the place until the beat has been checked.
        BackgroundChange change{0, asParts[1]};
        const std::optional<float> fBeat = ReadNumber(asParts[0], ChartTags::BEATS);
        // A piece of two parts keeps the default rate, so the rate can fail only in the form with
        // six parts.
        const std::optional<float> fRate =
            asParts.size() == 6 ? ReadNumber(asParts[2], ChartTags::ANIMATION_RATES) : change.m_fRate;
        // Nothing has been added yet, so a bad number drops the whole change and the loop goes on
        // with the next.
        if (!fBeat || !fRate)
        {
            numbers.Refuse(tag.GetName(), sPiece);
            continue;
        }
        change.m_fStartBeat = *fBeat;
        change.m_fRate = *fRate;
        if (asParts.size() == 6)
        {
            // A number other than 0 sets the flag.
            const auto flag = [&](int iPart) { return StringToInt(asParts[iPart]) != 0; };
            change.m_bFadeLast = flag(3);
            change.m_bRewindMovie = flag(4);
            change.m_bLoop = flag(5);
        }
        (song.*add)(change);
    }
}

// The values 120 and 180 give that range, and 150 alone gives 150 for both ends. "*" sets the
// random mode and leaves the stored numbers alone.
void ReadDisplayBpm(const Tag& tag, const NumberReader& numbers, Song& song)
{
    if (tag[1] == "*")
    {
        song.m_BpmDisplayMode = Song::BPM_DISPLAY_RANDOM;
        return;
    }
    const std::optional<float> fLow = ReadNumber(tag[1], ChartTags::DISPLAYED_TEMPOS);
    const std::optional<float> fHigh = tag[2].empty() ? fLow : ReadNumber(tag[2], ChartTags::DISPLAYED_TEMPOS);
    // Both numbers are checked before the song is touched, so a bad second value leaves the mode
    // and the first number as they were.
    if (!fLow || !fHigh)
        return numbers.Refuse(tag.GetName(), tag.GetTextFrom(1));
    song.m_BpmDisplayMode = Song::BPM_DISPLAY_SPECIFIED;
    song.m_fDisplayBpmLow = *fLow;
    song.m_fDisplayBpmHigh = *fHigh;
}

void ReadSelectable(const CStdStr& sWord, const CStdStr& sPath, Song& song)
{
    // The position of the word is cast straight to the enum, so the table must keep the enum's
    // order: "roulette" is found at 1 and becomes the state with value 1. An unknown word leaves
    // the state alone, and as it isn't reported to a NumberReader it doesn't fail a cache file.
    const auto it = std::ranges::find_if(QN_SELECTABLE_WORDS, [&](const char* sz) { return sWord.EqualsNoCase(sz); });
    if (it != std::end(QN_SELECTABLE_WORDS))
        song.m_SelectableState = static_cast<Song::SelectableState>(it - std::begin(QN_SELECTABLE_WORDS));
    else
        LOG->Warn("The song file '%s' has an unknown #SELECTABLE value, '%s'; ignored.", sPath.c_str(), sWord.c_str());
}

// Each of the Read...Tag functions tells whether the tag was of its kind.

bool ReadTextTag(const Tag& tag, Song& song)
{
    const auto it = std::ranges::find_if(QN_TEXT_TAGS, [&](const QNTextTag& text) { return tag.Is(text.szName); });
    if (it == std::end(QN_TEXT_TAGS))
        return false;
    // The text is taken from the first value on, not as the first value alone, so that a title
    // with a separator in it is kept whole.
    song.*(it->pText) = tag.GetTextFrom(1);
    return true;
}

// What was found out about the song's folder, which only a cache file may claim to know.
bool ReadCacheTag(const Tag& tag, const NumberReader& numbers, bool bFromCache, Song& song)
{
    // Both helpers claim the tag even when its value isn't taken, so that a song file with such a
    // tag doesn't get it traced as unknown.
    const auto take = [&](auto& member, const auto& value)
    {
        if (bFromCache)
            member = value;
        return true;
    };
    const auto takeNumber = [&](float& member, NumberRange range)
    {
        // A number that can't be used leaves the member at its old value.
        if (bFromCache)
            member = numbers.Read(tag.GetName(), tag[1], range).value_or(member);
        return true;
    };

    if (tag.Is("MUSICLENGTH"))
        return takeNumber(song.m_fMusicLengthSeconds, ChartTags::LENGTH_SECONDS);
    if (tag.Is("FIRSTBEAT"))
        return takeNumber(song.m_fFirstBeat, ChartTags::BEATS);
    if (tag.Is("SONGFILENAME"))
        return take(song.m_sSongFileName, tag[1]);
    if (tag.Is("HASMUSIC"))
        return take(song.m_bHasMusic, StringToInt(tag[1]) != 0);
    if (tag.Is("HASBANNER"))
        return take(song.m_bHasBanner, StringToInt(tag[1]) != 0);
    // HoldsEveryCachedChart has compared the count before the tags were read; here the tag only
    // needs to be claimed.
    if (tag.Is(QNLoader::CACHED_CHARTS))
        return true;
    if (!tag.Is("LASTBEAT"))
        return false;
    if (!bFromCache)
        LOG->Trace("Ignored #LASTBEAT (cache only)");
    return takeNumber(song.m_fLastBeat, ChartTags::BEATS);
}

// The timing tags are claimed here without being read, since ReadTiming has dealt with them in its
// own pass. #MUSICBYTES is claimed too, and its value is not used.
bool ReadSongTag(const Tag& tag, const NumberReader& numbers, bool bFromCache, Song& song)
{
    const CStdStr& sPath = numbers.GetPath();
    // A time that is refused leaves the member at the value it had.
    const auto readTime = [&](float& member, NumberRange range)
    {
        const std::optional<float> fSeconds = ReadTime(tag[1], range);
        if (fSeconds)
            member = *fSeconds;
        else
            numbers.Refuse(tag.GetName(), tag[1]);
    };
    if (tag.Is("NOTES"))
    {
        // An incomplete chart is skipped, but its tag still counts as claimed.
        if (std::unique_ptr<Steps> pSteps = ReadChart(tag, numbers, !bFromCache))
            song.AddSteps(std::move(pSteps));
    }
    else if (tag.Is("GENRE"))
        song.m_sGenre = tag[1];
    else if (tag.Is("SAMPLESTART"))
        readTime(song.m_fMusicSampleStartSeconds, ChartTags::START_SECONDS);
    else if (tag.Is("SAMPLELENGTH"))
        readTime(song.m_fMusicSampleLengthSeconds, ChartTags::LENGTH_SECONDS);
    else if (tag.Is("DISPLAYBPM"))
        ReadDisplayBpm(tag, numbers, song);
    else if (tag.Is("SELECTABLE"))
        ReadSelectable(tag[1], sPath, song);
    else if (tag.Is("BGCHANGES") || tag.Is("ANIMATIONS"))
        ReadChanges(tag, numbers, song, &Song::AddBackgroundChange);
    else if (tag.Is("FGCHANGES"))
        ReadChanges(tag, numbers, song, &Song::AddForegroundChange);
    else
        return tag.Is("MUSICBYTES") || tag.Is("OFFSET") || tag.Is("BPMS") || IsStopsTag(tag);
    return true;
}

bool HoldsEveryCachedChart(const MsdFile& msd)
{
    const std::vector<MsdFile::Param>& tags = msd.GetParams();
    const auto iCharts = std::ranges::count_if(tags, [](const Tag tag) { return IsCompleteChart(tag); });
    // The emptiness test has to come first, as back() needs an element. With three complete charts
    // the last tag must be CACHEDCHARTS with the value 3; a file cut inside its third chart fails,
    // because its last tag is a different one.
    return !tags.empty() && Tag(tags.back()).Is(QNLoader::CACHED_CHARTS) && StringToInt(Tag(tags.back())[1]) == iCharts;
}

// The same test as HoldsEveryCachedChart with a warning added, for callers that expect the file to
// be whole.
bool IsWholeCacheFile(const MsdFile& msd, const CStdStr& sPath)
{
    if (HoldsEveryCachedChart(msd))
        return true;
    LOG->Warn("The cache file \"%s\" is incomplete.", sPath.c_str());
    return false;
}

// Null, with a warning, when the song is missing or takes no more edits from this profile.
Song* FindSongForEdit(const CStdStr& sSong, const CStdStr& sPath, ProfileSlot slot)
{
    // Backslashes are converted first, so that an edit may name its song's folder with either kind
    // of slash.
    Song* pSong = SONGMAN->FindSong(ConvertBackslashesCopy(sSong));
    if (!pSong)
        LOG->Warn("The edit file '%s' required a song '%s' that isn't present.", sPath.c_str(), sSong.c_str());
    else if (pSong->GetNumStepsLoadedFromProfile(slot) >= MAX_EDITS_PER_SONG_AND_PROFILE)
        LOG->Warn("The song '%s' already has the maximum number of edits allowed for ProfileSlotP%d.", sSong.c_str(),
                  slot + 1);
    else
        return pSong;
    return nullptr;
}

// Gives false, so that a caller can log the reason and leave in one statement.
bool RefuseEdit(const CStdStr& sPath, const char* szReason)
{
    LOG->Warn("The edit file '%s' %s", sPath.c_str(), szReason);
    return false;
}

bool AddEdit(Song& song, std::unique_ptr<Steps> pSteps, const CStdStr& sPath, ProfileSlot slot)
{
    // The slot must be set before the chart joins the song, as GetNumStepsLoadedFromProfile counts
    // by it. The difficulty must be set before the next test, since IsEditAlreadyLoaded asserts
    // it; the one named in the file is overridden.
    pSteps->m_LoadedFromProfile = slot;
    pSteps->SetDifficulty(DIFFICULTY_EDIT);
    if (song.IsEditAlreadyLoaded(pSteps.get()))
        return RefuseEdit(sPath, "is a duplicate of another edit that was already loaded.");
    // The song owns the chart from here on. A refused edit is freed when the function returns.
    song.AddSteps(std::move(pSteps));
    return true;
}
} // namespace

void QNLoader::GetApplicableFiles(const CStdStr& sDir, std::vector<CStdStr>& out) const
{
    // The pattern is appended as it is, so sDir has to end with a slash.
    ListDirectory(sDir + "*.vk", out);
}

bool QNLoader::LoadFromDir(const CStdStr& sDir, Song& out)
{
    const CStdStr sPath = GetOnlyApplicableFile(sDir, "QN");
    // An empty path ends the load before the song is touched.
    return !sPath.empty() && LoadFromQNFile(sPath, out);
}

bool QNLoader::LoadFromQNFile(const CStdStr& sPath, Song& out, bool bFromCache)
{
    LOG->Trace("Song::LoadFromQNFile(%s)", sPath.c_str());
    MsdFile msd;
    // Both checks come before the first tag is read, so a failure here leaves the song as it was.
    if (!ChartTags::ReadSongFile(sPath, msd) || (bFromCache && !IsWholeCacheFile(msd, sPath)))
        return false;

    // The game writes its cache files in full; one number that it would not have written leaves the song in doubt.
    const NumberReader numbers(sPath, bFromCache ? NumberReader::Refusals::ToCaller : NumberReader::Refusals::Warn);
    // The tags are gone through twice: once here for the timing, and once below for the rest.
    ReadTiming(msd, numbers, out.m_Timing);
    for (const Tag tag : msd.GetParams())
        if (!ReadTextTag(tag, out) && !ReadSongTag(tag, numbers, bFromCache, out) &&
            !ReadCacheTag(tag, numbers, bFromCache, out))
            TraceUnknownTag(tag);
    // One refused number is enough to fail a cache file. By now the song already holds what was
    // read, so a caller that gets false must not go on using it.
    if (numbers.GetFirstRefused().empty())
        return true;
    LOG->Warn("The cache file \"%s\" is damaged: %s makes no sense.", sPath.c_str(), numbers.GetFirstRefused().c_str());
    return false;
}

CStdStr QNLoader::GetCachedSongFileName(const CStdStr& sPath)
{
    MsdFile msd;
    // Parses the tags without building a song. The plain test is used instead of IsWholeCacheFile,
    // which would log a warning.
    if (!msd.ReadFile(sPath) || !HoldsEveryCachedChart(msd))
        return "";
    const auto& tags = msd.GetParams();
    const auto it = std::ranges::find_if(tags, [](const Tag tag) { return tag.Is("SONGFILENAME"); });
    return it == tags.end() ? CStdStr() : Tag(*it)[1];
}

void QNLoader::LoadFromQNTokens(const NumberReader& numbers, CStdStr sStepsType, CStdStr sDescription,
                                CStdStr sDifficulty, const CStdStr& sMeter, const CStdStr& sRadarValues, CStdStr sNotes,
                                CStdStr sAttacks, Steps& out)
{
    // These three are taken by value so that they can be trimmed in place.
    for (CStdStr* pText : {&sStepsType, &sDescription, &sDifficulty})
        TrimChars(*pText);

    out.m_StepsType = GameManager::StringToStepsType(sStepsType);
    out.SetDescription(sDescription);
    // Files from before there was a Challenge difficulty name it in the description.
    const bool bChallenge = sDescription.EqualsNoCase("smaniac") || sDescription.EqualsNoCase("challenge");
    // The description wins over the difficulty: a chart described as "Challenge" becomes
    // DIFFICULTY_CHALLENGE whatever its difficulty value says.
    out.SetDifficulty(bChallenge ? DIFFICULTY_CHALLENGE : StringToDifficulty(sDifficulty));
    // Shown in warnings as the chart's tag begins.
    const CStdStr sChart = sStepsType + ":" + sDescription + ":" + sDifficulty + ":";
    // 0 for a meter to be worked out from the notes.
    out.SetMeter(numbers.ValueOr(ReadWholeNumber(sMeter, ChartTags::METERS), "NOTES", sChart + sMeter, 0));

    // One value that can't be used leaves them all unknown, as a song file's five do.
    const std::vector<CStdStr> asRadar = SplitString(sRadarValues, ",");
    // A list of another length is passed over without being refused, and the chart's radar values
    // stay as they are.
    if (asRadar.size() == NUM_RADAR_CATEGORIES)
    {
        RadarValues radar;
        bool bUsable = true;
        for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        {
            const std::optional<float> fValue = ReadNumber(asRadar[rc], ChartTags::RADAR_VALUES);
            // Once one value fails this stays false, but the loop runs on and fills the remaining
            // categories.
            bUsable = bUsable && fValue;
            radar[rc] = fValue.value_or(RadarValues::UNKNOWN);
        }
        if (bUsable)
            out.SetRadarValues(radar);
        else
            numbers.Refuse("NOTES", sChart + sMeter + ":" + sRadarValues);
    }

    out.SetQNNoteData(std::move(sNotes), std::move(sAttacks));
    // Comes last, when the type, difficulty, meter, radar values and notes are all in place.
    out.TidyUpData();
}

// A song whose background changes end early shows its own background image from its last beat on. One without
// changes is left without, or it would never be given random backgrounds.
void QNLoader::TidyUpData(Song& song, bool bFromCache)
{
    constexpr float BEAT_TOLERANCE = 0.0001f;

    std::vector<BackgroundChange>& changes = song.m_BackgroundChanges;
    // The marker is an instruction and not a picture, so it is taken out of the list for cache
    // files as well, and nothing is added in its place.
    const auto itMarker = std::ranges::find_if(changes, [](const BackgroundChange& change)
                                               { return change.m_sBGName.EqualsNoCase(NO_SONG_BACKGROUND); });
    if (itMarker != changes.end())
    {
        changes.erase(itMarker);
        return;
    }
    if (bFromCache || changes.empty())
        return;

    const BackgroundChange& last = changes.back();
    // With the last beat at 100 and the last change at 60, the song's background is added at 100.
    // A last change at 101 prevents that, as does one that already shows the background file. The
    // tolerance lets a change at exactly 100 count as early.
    if (last.m_fStartBeat < song.m_fLastBeat + BEAT_TOLERANCE && !last.m_sBGName.EqualsNoCase(song.m_sBackgroundFile) &&
        song.HasBackground())
        changes.push_back({song.m_fLastBeat, song.m_sBackgroundFile});
}

bool QNLoader::LoadEdit(const CStdStr& sPath, ProfileSlot slot)
{
    LOG->Trace("Song::LoadEdit(%s)", sPath.c_str());
    if (GetFileSizeOfPath(sPath) > MAX_EDIT_BYTES)
    {
        LOG->Warn("The edit '%s' is unreasonably large.  It won't be loaded.", sPath.c_str());
        return false;
    }
    MsdFile msd;
    if (!ChartTags::ReadSongFile(sPath, msd))
        return false;

    Song* pSong = nullptr;
    for (const Tag tag : msd.GetParams())
    {
        if (tag.Is("SONG"))
        {
            // A second #SONG counts only before the first complete chart, because the function
            // returns with that chart.
            if (pSong)
                return RefuseEdit(sPath, "has more than one #SONG tag.");
            pSong = FindSongForEdit(tag[1], sPath, slot);
            if (!pSong)
                return false;
        }
        else if (!tag.Is("NOTES"))
            TraceUnknownTag(tag);
        else if (!pSong)
            return RefuseEdit(sPath, "has doesn't have a #SONG tag preceeding the first #NOTES tag.");
        else if (std::unique_ptr<Steps> pSteps = ReadChart(tag, NumberReader(sPath), false))
            return AddEdit(*pSong, std::move(pSteps), sPath, slot);
    }
    // Reached when the file has no complete chart. That isn't a refusal, so the result is true
    // although nothing was added.
    return true;
}

bool QNLoader::LoadTimingFromFile(const CStdStr& sPath, TimingData& out)
{
    MsdFile msd;
    // On failure the caller's timing is left untouched.
    if (!msd.ReadFile(sPath))
    {
        LOG->Warn("Couldn't load %s, \"%s\"", sPath.c_str(), msd.GetError().c_str());
        return false;
    }
    ReadTiming(msd, NumberReader(sPath), out);
    return true;
}

QNLoader::ChartLookup QNLoader::LoadNoteText(const CStdStr& sPath, int iChartIndex, CompressedNoteData& out)
{
    MsdFile msd;
    // An incomplete file is turned away before the search; otherwise a chart lost from its end
    // would be reported as NoChart.
    if (!msd.ReadFile(sPath) || !IsWholeCacheFile(msd, sPath))
        return ChartLookup::NoFile;
    for (const Tag tag : msd.GetParams())
    {
        // The index is lowered only for complete charts, because && skips the second test for
        // other tags. With index 1 the first chart lowers it to 0 and the second one matches.
        if (IsCompleteChart(tag) && iChartIndex-- == 0)
        {
            out = {tag[CHART_NOTES], tag[CHART_ATTACKS]};
            return ChartLookup::Found;
        }
    }
    return ChartLookup::NoChart;
}
