/*
 * Turns a DWI file into the titles, timing and charts of a Song. Each tag is offered to
 * ReadSongTag, then ReadTimingTag, and goes to ReadChartTag if neither knows it. A chart's notes
 * are read by one PadReader for each pad, both writing into the same NoteData, with the characters
 * and tracks taken from the DWIFormat tables. m_sLoadingFile has to be set before any chart is
 * read, because warnings about charts take the file's name from it.
 */
#include "song/DWILoader.h"

#include "core/Assert.h"
#include "core/CharacterSets.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "notes/NoteData.h"
#include "rules/GameManager.h"
#include "song/ChartTags.h"
#include "song/DWIFormat.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>
#include <cstdio>

using ChartTags::NumberReader;
using ChartTags::Tag;
using namespace DWIFormat;

namespace
{
constexpr float SECONDS_PER_MILLISECOND = 0.001f;
constexpr double MILLISECONDS_PER_SECOND = 1000;

// Scales both ends, so that a number in milliseconds meets the same limits as one in seconds: -300
// to 300 becomes -300000 to 300000.
constexpr NumberRange InMilliseconds(NumberRange seconds)
{
    return {seconds.fLowest * MILLISECONDS_PER_SECOND, seconds.fHighest * MILLISECONDS_PER_SECOND};
}

// Of 16th notes, as far as beats reach either way.
constexpr double MOST_POSITIONS = double{MAX_CHART_BEAT} * POSITIONS_PER_BEAT;
constexpr NumberRange POSITIONS = {-MOST_POSITIONS, MOST_POSITIONS};
constexpr const char* TEXT_ENCODINGS = "utf-8,english";

// Reads the notes of one pad, with the holds as heads that the next note of the track ends.
class PadReader
{
public:
    // Keeps references to all three arguments, so they must outlive the reader. Row and spacing
    // start afresh in each reader, which lays the second pad's notes over the same rows as the
    // first's.
    PadReader(const PadTracks& tracks, const CStdStr& sPath, NoteData& out)
        : m_Tracks(tracks), m_sPath(sPath), m_Out(out)
    {
    }

    void Read(CStdStr sText)
    {
        std::erase_if(sText, [](char c) { return WHITE_SPACE.find(c) != WHITE_SPACE.npos; });
        // A view into the local copy, so it is valid only until Read returns.
        m_sRest = sText;
        while (!m_sRest.empty())
        {
            // Tested before each character, so no note is placed at or beyond the end row.
            if (m_iRow >= CHART_END_ROW)
                return WarnOfNotesPastEnd();
            const char c = Take();
            // A bracket changes the distance to later rows but takes up no row itself.
            if (ChangeSpacing(c))
                continue;
            // ReadStep takes the mark that follows a row's character. One found here has no such
            // character before it, and is skipped without moving the row.
            if (c == HOLD_MARK)
            {
                LOG->Warn("Unexpected character in '%s': '!'", m_sPath.c_str());
                continue;
            }

            if (c == CHORD_OPEN)
                ReadChord();
            else
                ReadStep(c);
            // One step for a whole chord as for a single character. Outside brackets this is half
            // a beat, so "88" puts two notes half a beat apart; in "(88)" they are a quarter of a
            // beat apart.
            m_iRow += m_iSpacing;
        }
    }

private:
    // '0' and '5' are in the table but name no panel, so they are not steps; brackets are not in
    // the table at all.
    static bool IsStep(char c)
    {
        const auto it = std::ranges::find(NOTE_CHARS, c, &NoteChar::c);
        return it != std::end(NOTE_CHARS) && it->first != NO_PANEL;
    }

    void WarnOfNotesPastEnd() const
    {
        // Empty rows and brackets after the end lose nothing, so they bring no warning.
        if (std::ranges::any_of(m_sRest, IsStep))
            LOG->Warn("The song file '%s' has notes from beat %.0f on, where every chart ends; they are left out.",
                      m_sPath.c_str(), MAX_CHART_BEAT);
    }

    // Must not be called when nothing is left; the callers test for that first.
    char Take()
    {
        const char c = m_sRest.front();
        m_sRest.remove_prefix(1);
        return c;
    }

    // Takes the next character only if it is c, and tells whether it did. At the end of the text
    // it gives false.
    bool Skip(char c) { return m_sRest.starts_with(c) && Take() == c; }

    // Older files put 192nd notes between the chord's brackets. A chord never holds an empty step.
    bool ChordHoldsEmptyStep() const
    {
        // Whichever comes first decides: "<46>" reaches '>' and is a chord, "<4060>" reaches '0'
        // and is a run of closely spaced rows.
        const auto it = std::ranges::find_if(m_sRest, [](char c) { return c == '0' || c == CHORD_CLOSE; });
        return it != m_sRest.end() && *it == '0';
    }

    // True means that the character has been dealt with. Brackets do not nest: any closing one
    // returns to the plain spacing, whatever was open before it.
    bool ChangeSpacing(char c)
    {
        for (const Bracket& bracket : BRACKETS)
        {
            if (c == bracket.cOpen || c == bracket.cClose)
            {
                m_iSpacing = c == bracket.cOpen ? bracket.iSpacing : PLAIN_SPACING;
                return true;
            }
        }
        // ReadChord takes the '>' of a real chord, so one that gets here does not end a chord. A
        // '<' that opens a real chord gives false, so that Read goes on to ReadChord.
        if (c == CHORD_CLOSE)
            m_iSpacing = PLAIN_SPACING;
        else if (c == CHORD_OPEN && ChordHoldsEmptyStep())
            m_iSpacing = 1;
        else
            return false;
        return true;
    }

    void ReadChord()
    {
        // All characters up to '>' are placed on the current row, since the row moves only after
        // the chord. Without a '>' this goes on to the end of the text.
        while (!m_sRest.empty() && !Skip(CHORD_CLOSE))
            ReadStep(Take());
    }

    void ReadStep(char c)
    {
        // The taps go first, so that a hold head on the same panel takes the tap's place. "7!4"
        // taps left and up, then turns left into a hold. A mark with nothing after it is dropped.
        PlaceOnPanels(c, TAP_TAP);
        if (Skip(HOLD_MARK) && !m_sRest.empty())
            PlaceOnPanels(Take(), TAP_HOLD_HEAD);
    }

    // A panel that the pad lacks lands on the first track.
    void PlaceOnPanels(char c, TapNote tn)
    {
        const auto it = std::ranges::find(NOTE_CHARS, c, &NoteChar::c);
        if (it == std::end(NOTE_CHARS))
            return LOG->Warn("Encountered invalid DWI note character '%c' in '%s'", c, m_sPath.c_str());
        // '1' names down and left, which are tracks 1 and 0 on the first pad. '0' and '5' are
        // valid but place nothing, as both their panels are NO_PANEL.
        for (const Panel panel : {it->first, it->second})
            if (panel != NO_PANEL)
                m_Out.SetTapNote(m_Tracks[panel] == NO_TRACK ? 0 : m_Tracks[panel], m_iRow, tn);
    }

    const PadTracks& m_Tracks;
    const CStdStr& m_sPath;
    NoteData& m_Out;
    std::string_view m_sRest;
    int m_iRow = 0;
    int m_iSpacing = PLAIN_SPACING;
};

// "h:m:s" or "m:s", which the colons have split into values; or seconds with a point; or milliseconds.
std::optional<float> ReadSampleTime(const Tag& tag, NumberRange range)
{
    // A tag without a value counts as time 0 and not as a mistake.
    if (tag[1].empty())
        return 0.0f;
    // "1:05" arrives as the values "1" and "05", so the colons are put back before the time is
    // read.
    if (!tag[2].empty())
        return ::ReadTime(tag[1] + ":" + tag[2] + (tag[3].empty() ? "" : ":" + tag[3]), range);
    // The point alone decides the unit: "12.5" is read as seconds, while "12500" is milliseconds
    // and comes to 12.5 seconds as well.
    if (tag[1].Find('.') != -1)
        return ReadNumber(tag[1], range);
    const std::optional<float> fMilliseconds = ReadNumber(tag[1], InMilliseconds(range));
    return fMilliseconds ? std::optional(*fMilliseconds * SECONDS_PER_MILLISECOND) : std::nullopt;
}

// A refused time leaves out as it was. The warning shows all the values joined, since a time with
// colons spans several.
void ReadTimeTag(const Tag& tag, const NumberReader& numbers, NumberRange range, float& out)
{
    if (const std::optional<float> fSeconds = ReadSampleTime(tag, range))
        out = *fSeconds;
    else
        numbers.Refuse(tag.GetName(), tag.GetTextFrom(1));
}

// "low..high" or one number, in whole beats a minute; anything else stands for a tempo that is not told.
void ReadDisplayBpm(const Tag& tag, const NumberReader& numbers, Song& song)
{
    std::optional<int> iReadLow, iReadHigh;
    // Only a text that does not begin with a number ends up here, an empty one included.
    if (ChartTags::ReadWholeNumberRange(tag[1], ChartTags::DISPLAYED_TEMPOS, iReadLow, iReadHigh) == 0)
    {
        song.m_BpmDisplayMode = Song::BPM_DISPLAY_RANDOM;
        return;
    }
    // The form was right but a number was out of range, so the song's display settings stay as
    // they were.
    if (!iReadLow || !iReadHigh)
        return numbers.Refuse(tag.GetName(), tag[1]);
    song.m_BpmDisplayMode = Song::BPM_DISPLAY_SPECIFIED;
    song.m_fDisplayBpmLow = static_cast<float>(*iReadLow);
    song.m_fDisplayBpmHigh = static_cast<float>(*iReadHigh);
}

// A displayed title may be made of pictures, written "{name.png}".
void CollectPictureNames(const CStdStr& sText, std::set<CStdStr>& addTo)
{
    // "{a.png} and {b.png}" adds a.png and b.png. A brace that is never closed ends the search,
    // and a name met twice is kept once.
    for (size_t iOpen = sText.find('{'); iOpen != CStdStr::npos;)
    {
        const size_t iClose = sText.find('}', iOpen);
        if (iClose == CStdStr::npos)
            return;
        addTo.insert(sText.substr(iOpen + 1, iClose - iOpen - 1));
        iOpen = sText.find('{', iClose);
    }
}

// Tells whether the tag was one of timing.
bool ReadTimingTag(const Tag& tag, const NumberReader& numbers, TimingData& timing)
{
    const CStdStr& sPath = numbers.GetPath();
    // Positions count 16th notes, four to a beat: "16=180" sets 180 beats a minute from beat 4 on.
    const auto addTempo = [&](float fPosition, float fBPM) {
        timing.AddBPMSegment({fPosition / POSITIONS_PER_BEAT, fBPM});
    };
    // "32=500" becomes a stop of 0.5 seconds at beat 8.
    const auto addStop = [&](float fPosition, float fMilliseconds) {
        timing.AddStopSegment({fPosition / POSITIONS_PER_BEAT, fMilliseconds * SECONDS_PER_MILLISECOND});
    };
    const auto warnOf = [&](const char* szTag)
    {
        // The tag's name is captured by value because warnOf has returned by the time the inner
        // function runs. The path belongs to the NumberReader, which lives longer, so a reference
        // will do.
        return [&sPath, szTag](const CStdStr& sPiece)
        { LOG->Warn("Invalid %s in '%s': '%s'", szTag, sPath.c_str(), sPiece.c_str()); };
    };

    if (tag.Is("BPM"))
    {
        // The file's main tempo starts at position 0. A refused one adds no segment.
        if (const std::optional<float> fBPM = numbers.Read(tag.GetName(), tag[1], ChartTags::TEMPOS))
            addTempo(0, *fBPM);
    }
    else if (tag.Is("GAP"))
    {
        // Milliseconds of music before beat 0.
        const int iGap = numbers.ValueOr(ReadWholeNumber(tag[1], InMilliseconds(ChartTags::OFFSET_SECONDS)),
                                         tag.GetName(), tag[1], 0);
        // The whole number is negated, so that a gap of 0 gives an offset of 0 and not of -0.
        timing.m_fBeat0OffsetInSeconds = static_cast<float>(-iGap) * SECONDS_PER_MILLISECOND;
    }
    else if (tag.Is("FREEZE"))
        ChartTags::ReadNumberPairs(numbers, tag.GetName(), tag[1], POSITIONS, InMilliseconds(ChartTags::STOP_SECONDS),
                                   addStop, warnOf("FREEZE"));
    else if (tag.Is("CHANGEBPM") || tag.Is("BPMCHANGE"))
        ChartTags::ReadNumberPairs(numbers, tag.GetName(), tag[1], POSITIONS, ChartTags::TEMPOS, addTempo,
                                   warnOf("CHANGEBPM"));
    else
        return false;
    return true;
}
} // namespace

void DWILoader::GetApplicableFiles(const CStdStr& sDir, std::vector<CStdStr>& out) const
{
    ListDirectory(sDir + "*.dwi", out);
}

bool DWILoader::LoadFromDir(const CStdStr& sDir, Song& out)
{
    const CStdStr sPath = GetOnlyApplicableFile(sDir, "DWI");
    return !sPath.empty() && LoadFromDWIFile(sPath, out);
}

bool DWILoader::LoadFromDWIFile(const CStdStr& sPath, Song& out)
{
    LOG->Trace("Song::LoadFromDWIFile(%s)", sPath.c_str());
    // LoadFromDWITokens is not handed the path and takes it from this member for its warnings.
    m_sLoadingFile = sPath;

    MsdFile msd;
    if (!ChartTags::ReadSongFile(sPath, msd))
        return false;
    const NumberReader numbers(sPath);
    // Each reader is tried only if the one before did not know the tag. Tag holds a reference into
    // msd, which must stay unchanged during the loop.
    for (const Tag tag : msd.GetParams())
        if (!ReadSongTag(tag, numbers, out) && !ReadTimingTag(tag, numbers, out.m_Timing))
            ReadChartTag(tag, out);
    // True means that the file could be read, even if it held no chart.
    return true;
}

bool DWILoader::ReadSongTag(const Tag& tag, const NumberReader& numbers, Song& song)
{
    if (tag.Is("FILE"))
        song.m_sMusicFile = tag[1];
    else if (tag.Is("TITLE"))
    {
        // The title is split first, and each part is then converted on its own.
        GetMainAndSubTitlesFromFullTitle(tag[1], song.m_sMainTitle, song.m_sSubTitle);
        ConvertStringEncoding(song.m_sMainTitle, TEXT_ENCODINGS);
        ConvertStringEncoding(song.m_sSubTitle, TEXT_ENCODINGS);
    }
    else if (tag.Is("ARTIST"))
    {
        song.m_sArtist = tag[1];
        ConvertStringEncoding(song.m_sArtist, TEXT_ENCODINGS);
    }
    else if (tag.Is("CDTITLE"))
        song.m_sCDTitleFile = tag[1];
    else if (tag.Is("DISPLAYBPM"))
        ReadDisplayBpm(tag, numbers, song);
    else if (tag.Is("SAMPLESTART"))
        ReadTimeTag(tag, numbers, ChartTags::START_SECONDS, song.m_fMusicSampleStartSeconds);
    else if (tag.Is("SAMPLELENGTH"))
        ReadTimeTag(tag, numbers, ChartTags::LENGTH_SECONDS, song.m_fMusicSampleLengthSeconds);
    else if (tag.Is("DISPLAYTITLE") || tag.Is("DISPLAYARTIST"))
        CollectPictureNames(tag[1], m_ImagesNotToUse);
    else
        return false;
    return true;
}

// Tags that nobody knows arrive here too. Their names match no mode, so the new Steps is discarded
// and the song stays as it was.
void DWILoader::ReadChartTag(const Tag& tag, Song& song) const
{
    constexpr int VALUES_WITH_SECOND_PAD = 5;

    auto pSteps = std::make_unique<Steps>();
    // The tag's name counts as a value, so five values are name, difficulty, meter, first pad and
    // second pad.
    const CStdStr sSecondPad = tag.CountValues() == VALUES_WITH_SECOND_PAD ? tag[4] : "";
    if (LoadFromDWITokens(tag.GetName(), tag[1], tag[2], tag[3], sSecondPad, *pSteps))
        song.AddSteps(std::move(pSteps));
}

bool DWILoader::LoadFromDWITokens(const CStdStr& sMode, const CStdStr& sDifficulty, const CStdStr& sMeter,
                                  const CStdStr& sFirstPad, const CStdStr& sSecondPad, Steps& out) const
{
    CHECKPOINT_M("DWILoader::LoadFromDWITokens()");
    // The tag's name is looked up among the modes, which is also how a chart is told from an
    // unknown tag. On a miss, out is still untouched.
    const auto itMode = std::ranges::find_if(MODES, [&](const Mode& mode) { return sMode.EqualsNoCase(mode.szTag); });
    if (itMode == std::end(MODES))
        return false;

    out.m_StepsType = itMode->st;
    // 0 for a meter to be worked out from the notes.
    out.SetMeter(NumberReader(m_sLoadingFile)
                     .ValueOr(ReadWholeNumber(sMeter, ChartTags::METERS), sMode, sDifficulty + ":" + sMeter, 0));
    out.SetDifficulty(StringToDifficulty(sDifficulty));

    // The mode sets the number of tracks for both pads together, so the notes of the second pad
    // find room beside the first's.
    NoteData notes(GameManager::StepsTypeToNumTracks(itMode->st));
    PadReader(itMode->pads[0], m_sLoadingFile, notes).Read(sFirstPad);
    // For a chart with one pad the text is normally empty, and the reader returns at once.
    PadReader(itMode->pads[1], m_sLoadingFile, notes).Read(sSecondPad);
    // Needs both pads in place: until now a hold is only a head, and the next note on its track
    // marks its end.
    notes.Convert2sAnd3sToHoldNotes();
    out.SetNoteData(notes);
    out.TidyUpData();
    return true;
}
