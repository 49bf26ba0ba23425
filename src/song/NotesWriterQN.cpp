/*
 * Builds the QN text of a song, for its song file or for the cache, and saves it. The song's tags
 * come first, then those of the cache, then a block for each chart that belongs in the file. The
 * text has to survive being read again, so syntax inside values is blanked, CanWriteFaithfully
 * tells whether names and texts get through unchanged, and GetNoteTextAsRead sends notes through
 * the same writer and the parser. Write can also save a text that is handed to it ready made.
 */
#include "song/NotesWriterQN.h"

#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "rules/GameManager.h"
#include "song/ChartTags.h"
#include "song/QNLoader.h"
#include "song/QNTextTags.h"
#include "song/Song.h"
#include "song/SongCacheIndex.h"
#include "song/Steps.h"

#include <algorithm>

using ChartTags::Lines;

namespace
{
constexpr const char* VALUE_ENDS = ":;";
constexpr const char* COMMENT = "//";

// Either character would end the value early, and "//" would turn the rest of its line into a
// comment: "a//b" would be read as "a".
bool IsPlainValue(const CStdStr& sValue)
{
    return sValue.find_first_of(VALUE_ENDS) == CStdStr::npos && sValue.find(COMMENT) == CStdStr::npos;
}

// A description that ended its value early would take the chart's notes with it.
CStdStr MakePlainDescription(const CStdStr& sDescription)
{
    CStdStr sPlain = ChartTags::BlankOutSyntax(sDescription);
    // BlankOutSyntax leaves colons alone, which suits the song's text tags, but in a chart a colon
    // ends the field. "# : Hard" comes out as "Hard".
    StringReplaceAll(sPlain, ":", " ");
    TrimLeftChars(sPlain, "# \t");
    return sPlain;
}

CStdStr FormatPair(float fFirst, float fSecond, const char* szBetween = "=")
{
    return ChartTags::FormatDecimal(fFirst) + szBetween + ChartTags::FormatDecimal(fSecond);
}

CStdStr FormatChange(const BackgroundChange& change)
{
    // The three flags are written as 0 or 1.
    return FormatString("%s=%s=%s=%d=%d=%d", ChartTags::FormatDecimal(change.m_fStartBeat).c_str(),
                        change.m_sBGName.c_str(), ChartTags::FormatDecimal(change.m_fRate).c_str(), change.m_bFadeLast,
                        change.m_bRewindMovie, change.m_bLoop);
}

// One item to a line, each but the first led by the comma.
CStdStr FormatList(const auto& items, auto format)
{
    Lines list;
    for (const auto& item : items)
    {
        // The first item is known by its address, so the items must be stored in a container, not
        // made on the fly. An empty list gives an empty text.
        list.Add(&item == &items.front() ? "" : ",");
        list.AddLine(format(item));
    }
    return list.GetText();
}

void WriteDisplayBpm(const Song& song, Lines& out)
{
    if (song.m_BpmDisplayMode == Song::BPM_DISPLAY_ACTUAL)
        return;
    if (song.m_BpmDisplayMode == Song::BPM_DISPLAY_RANDOM)
        out.AddTag("DISPLAYBPM", "*");
    else if (song.m_fDisplayBpmLow == song.m_fDisplayBpmHigh)
        out.AddTag("DISPLAYBPM", song.m_fDisplayBpmLow);
    else
        out.AddTag("DISPLAYBPM", FormatPair(song.m_fDisplayBpmLow, song.m_fDisplayBpmHigh, ":"));
}

void WriteTempoMap(const TimingData& timing, Lines& out)
{
    std::vector<CStdStr> asTempos;
    for (const BPMSegment& seg : timing.m_BPMSegments)
        asTempos.push_back(FormatPair(seg.m_fStartBeat, seg.m_fBPM));
    out.AddTag("BPMS", JoinStrings(",", asTempos));

    const auto formatStop = [](const StopSegment& stop) { return FormatPair(stop.m_fStartBeat, stop.m_fStopSeconds); };
    // The tag is written even without stops, with an empty value.
    out.AddTag("STOPS", FormatList(timing.m_StopSegments, formatStop));
}

void WriteChanges(const Song& song, Lines& out)
{
    Lines background;
    // Here the comma ends each change instead of leading it, because the closing entry below
    // follows without one.
    for (const BackgroundChange& change : song.m_BackgroundChanges)
        background.AddLine(FormatChange(change) + ",");
    // AddLine ends the line after the comment, which keeps the comment from swallowing the end of
    // the tag.
    if (song.HasBackgroundChanges())
        background.AddLine(FormatString("99999=%s=1.000=0=0=0 // don't automatically add -songbackground-",
                                        QNLoader::NO_SONG_BACKGROUND));
    out.AddTag("BGCHANGES", background.GetText());

    if (!song.m_ForegroundChanges.empty())
        out.AddTag("FGCHANGES", FormatList(song.m_ForegroundChanges, FormatChange));
}

void WriteSongTags(const Song& song, Lines& out)
{
    // The reader puts a text cut at ':' back together, so only the rest of the syntax needs blanking.
    for (const QNTextTag& tag : QN_TEXT_TAGS)
        out.AddTag(tag.szName, ChartTags::BlankOutSyntax(song.*tag.pText));
    out.AddTag("OFFSET", song.m_Timing.m_fBeat0OffsetInSeconds);
    out.AddTag("SAMPLESTART", song.m_fMusicSampleStartSeconds);
    out.AddTag("SAMPLELENGTH", song.m_fMusicSampleLengthSeconds);
    out.AddTag("SELECTABLE", QN_SELECTABLE_WORDS[song.m_SelectableState]);
    WriteDisplayBpm(song, out);
    WriteTempoMap(song.m_Timing, out);
    WriteChanges(song, out);
}

void WriteCacheTags(const Song& song, Lines& out)
{
    out.AddLine("// cache tags:");
    out.AddTag("FIRSTBEAT", song.m_fFirstBeat);
    out.AddTag("LASTBEAT", song.m_fLastBeat);
    // The name is written without blanking, which is why CanWriteFaithfully checks it for syntax.
    out.AddTag("SONGFILENAME", song.m_sSongFileName);
    out.AddTag("HASMUSIC", song.m_bHasMusic ? "1" : "0");
    out.AddTag("HASBANNER", song.m_bHasBanner ? "1" : "0");
    out.AddTag("MUSICLENGTH", song.m_fMusicLengthSeconds);
    out.AddLine("// end cache tags");
}

// Reading a file leaves blanks where a comment stood, and the comment takes its line's carriage return with it.
// Such a line is written as it stands, so that a text read from a file is written back unchanged.
bool IsBlankedComment(const CStdStr& sLine)
{
    // A comma that parts two measures may stand before the blanked comment, so ",   " counts as
    // well. A comma alone or an empty line does not.
    const size_t iFirstBlank = sLine.starts_with(',') ? 1 : 0;
    return sLine.size() > iFirstBlank && sLine.find_first_not_of(' ', iFirstBlank) == CStdStr::npos;
}

void WriteNoteText(const CStdStr& sText, Lines& out)
{
    std::vector<CStdStr> asLines = SplitString(sText, "\n", false);
    for (size_t i = 0; i < asLines.size(); ++i)
    {
        // The reader skips an empty line, but would count it as a row once it ended in a carriage return.
        if (asLines[i].empty() && i > 0)
            continue;
        const bool bAsItStands = IsBlankedComment(asLines[i]);
        // This also takes off a carriage return that the text already had, so that the one added
        // below is not doubled.
        if (!bAsItStands)
            TrimRightChars(asLines[i]);
        out.Add(asLines[i]);
        // The last piece gets no line end, as the text had none there: "a\nb" becomes "a\r\nb",
        // and what follows is joined to "b".
        if (i + 1 < asLines.size())
            out.Add(bAsItStands ? "\n" : "\r\n");
    }
}

CStdStr FormatRadarValues(const RadarValues& radar, bool bWithCounts)
{
    std::vector<CStdStr> asValues;
    // The counts begin at RADAR_TAPS, so a song file gets the categories before it and the cache
    // gets them all.
    for (const RadarCategory rc : EnumRange(bWithCounts ? NUM_RADAR_CATEGORIES : RADAR_TAPS))
        asValues.push_back(ChartTags::FormatDecimal(radar[rc]));
    return JoinStrings(",", asValues);
}

bool WriteChart(const Steps& steps, bool bSavingCache, Lines& out)
{
    constexpr const char* INDENT = "     ";

    CStdStr sNotes, sAttacks;
    // The notes are fetched before anything is added, so a chart that can't be read leaves no
    // half-written block.
    if (!steps.GetQNNoteData(sNotes, sAttacks))
        return false;
    const CStdStr sStepsType = GameManager::StepsTypeToString(steps.m_StepsType);
    const CStdStr sDescription = MakePlainDescription(steps.GetDescription());

    out.AddLine();
    out.AddLine(FormatString("//---------------%s - %s----------------", sStepsType.c_str(), sDescription.c_str()));
    out.AddLine("#NOTES:");
    for (const CStdStr& sValue :
         {sStepsType, sDescription, DifficultyToString(steps.GetDifficulty()), FormatString("%d", steps.GetMeter())})
        out.AddLine(INDENT + sValue + ":");
    // The line stays open here, since the line feed at the head of the note text is what ends it.
    out.Add(INDENT + FormatRadarValues(steps.GetRadarValues(), bSavingCache) + ":");
    WriteNoteText(sNotes, out);
    // Attacks are one more field after the notes, and the field is left out when there are none.
    if (!sAttacks.empty())
    {
        out.AddLine(":");
        WriteNoteText(sAttacks, out);
    }
    out.AddLine(";");
    return true;
}
} // namespace

// Puts the notes into a minimal chart, writes it as Write would and parses it again, so the result
// has the changes of both steps. Parameter 0 is the tag's name and 1 the notes. Comparing note
// texts in this form avoids differences that come from line ends alone.
CStdStr NotesWriterQN::GetNoteTextAsRead(const CStdStr& sNotes)
{
    Lines chart;
    chart.Add("#NOTES:");
    WriteNoteText(sNotes, chart);
    chart.AddLine(";");
    MsdFile msd;
    msd.ParseText(chart.GetText());
    return msd.GetParam(0, 1);
}

// MakeText asks this for each chart, so a chart refused here is neither written nor counted in the
// cache.
bool NotesWriterQN::BelongsInSongFile(const Steps& steps)
{
    return !steps.IsAutogen() && !steps.WasLoadedFromProfile();
}

bool NotesWriterQN::CanWriteFaithfully(const Song& song)
{
    // Commas part the changes and equals signs their fields. A name such as "a=b.avi" would push
    // "b.avi" into the place of the rate.
    const auto isPlainChange = [](const BackgroundChange& change)
    { return IsPlainValue(change.m_sBGName) && change.m_sBGName.find_first_of(",=") == CStdStr::npos; };
    // A text may hold ':', which the reader joins up again; whatever else would be blanked makes it unfaithful.
    const auto isPlainText = [&](const QNTextTag& tag)
    { return ChartTags::BlankOutSyntax(song.*tag.pText) == song.*tag.pText; };
    return IsPlainValue(song.m_sSongFileName) && std::ranges::all_of(song.m_BackgroundChanges, isPlainChange) &&
           std::ranges::all_of(QN_TEXT_TAGS, isPlainText);
}

std::optional<CStdStr> NotesWriterQN::MakeText(const Song& song, bool bSavingCache)
{
    Lines lines;
    WriteSongTags(song, lines);
    if (bSavingCache)
        WriteCacheTags(song, lines);
    int iCharts = 0;
    for (const Steps* pSteps : song.GetAllSteps())
    {
        if (!BelongsInSongFile(*pSteps))
            continue;
        // One unreadable chart gives up the whole text, so that no file is saved with a chart
        // silently lost.
        if (!WriteChart(*pSteps, bSavingCache, lines))
            return std::nullopt;
        ++iCharts;
    }
    // The count comes last, so a cache file that was cut short lacks it.
    if (bSavingCache)
        lines.AddTag(QNLoader::CACHED_CHARTS, FormatString("%d", iCharts));
    return lines.GetText();
}

bool NotesWriterQN::Write(const CStdStr& sPath, const Song& song, bool bSavingCache, const CStdStr* pText)
{
    // Declared outside the block because pText may point into it until the file has been written.
    std::optional<CStdStr> sMade;
    if (!pText)
    {
        sMade = MakeText(song, bSavingCache);
        if (!sMade)
        {
            LOG->Warn("The song file '%s' was not written, because some of its notes can't be read.", sPath.c_str());
            return false;
        }
        pText = &*sMade;
    }

    // During a batch of cache writes the folder's listing is not flushed for each file.
    if (!bSavingCache || !SONGINDEX->IsBatching())
        FILEMAN->FlushDirCache(GetPathDirName(sPath));
    // A cache file is written in place: the reader knows one that was cut short, and the song is then read from its
    // folder and cached again.
    return ChartTags::WriteSongFile(sPath, *pText,
                                    CoreFile::WRITE | (bSavingCache ? CoreFile::WRITE_DIRECT : CoreFile::WRITE_SYNC));
}
