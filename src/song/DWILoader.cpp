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

using ChartTags::Tag;
using namespace DWIFormat;

namespace
{
constexpr float SECONDS_PER_MILLISECOND = 0.001f;
constexpr const char* TEXT_ENCODINGS = "utf-8,english";

// Reads the notes of one pad, with the holds as heads that the next note of the track ends.
class PadReader
{
public:
    PadReader(const PadTracks& tracks, const CStdStr& sPath, NoteData& out)
        : m_Tracks(tracks), m_sPath(sPath), m_Out(out)
    {
    }

    void Read(CStdStr sText)
    {
        std::erase_if(sText, [](char c) { return WHITE_SPACE.find(c) != WHITE_SPACE.npos; });
        m_sRest = sText;
        while (!m_sRest.empty() && m_iRow < CHART_END_ROW)
        {
            const char c = Take();
            if (ChangeSpacing(c))
                continue;
            if (c == HOLD_MARK)
            {
                LOG->Warn("Unexpected character in '%s': '!'", m_sPath.c_str());
                continue;
            }

            if (c == CHORD_OPEN)
                ReadChord();
            else
                ReadStep(c);
            m_iRow += m_iSpacing;
        }
    }

private:
    char Take()
    {
        const char c = m_sRest.front();
        m_sRest.remove_prefix(1);
        return c;
    }

    bool Skip(char c) { return m_sRest.starts_with(c) && Take() == c; }

    // Older files put 192nd notes between the chord's brackets. A chord never holds an empty step.
    bool ChordHoldsEmptyStep() const
    {
        const auto it = std::ranges::find_if(m_sRest, [](char c) { return c == '0' || c == CHORD_CLOSE; });
        return it != m_sRest.end() && *it == '0';
    }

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
        while (!m_sRest.empty() && !Skip(CHORD_CLOSE))
            ReadStep(Take());
    }

    void ReadStep(char c)
    {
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
float ReadTime(const Tag& tag)
{
    if (tag[1].empty())
        return 0;
    if (!tag[2].empty())
        return TimeStringToSeconds(tag[1] + ":" + tag[2] + (tag[3].empty() ? "" : ":" + tag[3]));
    return StringToFloat(tag[1]) * (tag[1].Find('.') != -1 ? 1 : SECONDS_PER_MILLISECOND);
}

void ReadDisplayBpm(const CStdStr& sValue, Song& song)
{
    int iLow = 0, iHigh = 0;
    const int iNumbers = std::sscanf(sValue.c_str(), "%i..%i", &iLow, &iHigh);
    song.m_BpmDisplayMode = iNumbers >= 1 ? Song::BPM_DISPLAY_SPECIFIED : Song::BPM_DISPLAY_RANDOM;
    song.m_fDisplayBpmLow = static_cast<float>(iLow);
    song.m_fDisplayBpmHigh = static_cast<float>(iNumbers == 2 ? iHigh : iLow);
}

// A displayed title may be made of pictures, written "{name.png}".
void CollectPictureNames(const CStdStr& sText, std::set<CStdStr>& addTo)
{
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
bool ReadTimingTag(const Tag& tag, const CStdStr& sPath, TimingData& timing)
{
    const auto addTempo = [&](float fPosition, float fBPM) {
        ChartTags::AddTempo(timing, {fPosition / POSITIONS_PER_BEAT, fBPM}, sPath);
    };
    const auto addStop = [&](float fPosition, float fMilliseconds) {
        ChartTags::AddStop(timing, {fPosition / POSITIONS_PER_BEAT, fMilliseconds * SECONDS_PER_MILLISECOND}, sPath);
    };
    const auto warnOf = [&](const char* szTag)
    {
        return [&sPath, szTag](const CStdStr& sPiece)
        { LOG->Warn("Invalid %s in '%s': '%s'", szTag, sPath.c_str(), sPiece.c_str()); };
    };

    if (tag.Is("BPM"))
        addTempo(0, StringToFloat(tag[1]));
    else if (tag.Is("GAP"))
        timing.m_fBeat0OffsetInSeconds = (0 - static_cast<float>(StringToInt(tag[1]))) * SECONDS_PER_MILLISECOND;
    else if (tag.Is("FREEZE"))
        ChartTags::ReadNumberPairs(tag[1], addStop, warnOf("FREEZE"));
    else if (tag.Is("CHANGEBPM") || tag.Is("BPMCHANGE"))
        ChartTags::ReadNumberPairs(tag[1], addTempo, warnOf("CHANGEBPM"));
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
    m_sLoadingFile = sPath;

    MsdFile msd;
    if (!ChartTags::ReadSongFile(sPath, msd))
        return false;
    for (const Tag tag : msd.GetParams())
        if (!ReadSongTag(tag, out) && !ReadTimingTag(tag, sPath, out.m_Timing))
            ReadChartTag(tag, out);
    return true;
}

bool DWILoader::ReadSongTag(const Tag& tag, Song& song)
{
    if (tag.Is("FILE"))
        song.m_sMusicFile = tag[1];
    else if (tag.Is("TITLE"))
    {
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
        ReadDisplayBpm(tag[1], song);
    else if (tag.Is("SAMPLESTART"))
        song.m_fMusicSampleStartSeconds = ReadTime(tag);
    else if (tag.Is("SAMPLELENGTH"))
        song.m_fMusicSampleLengthSeconds = ReadTime(tag);
    else if (tag.Is("DISPLAYTITLE") || tag.Is("DISPLAYARTIST"))
        CollectPictureNames(tag[1], m_ImagesNotToUse);
    else
        return false;
    return true;
}

void DWILoader::ReadChartTag(const Tag& tag, Song& song) const
{
    constexpr int VALUES_WITH_SECOND_PAD = 5;

    auto pSteps = std::make_unique<Steps>();
    const CStdStr sSecondPad = tag.CountValues() == VALUES_WITH_SECOND_PAD ? tag[4] : "";
    if (LoadFromDWITokens(tag.GetName(), tag[1], tag[2], tag[3], sSecondPad, *pSteps))
        song.AddSteps(std::move(pSteps));
}

bool DWILoader::LoadFromDWITokens(const CStdStr& sMode, const CStdStr& sDifficulty, const CStdStr& sMeter,
                                  const CStdStr& sFirstPad, const CStdStr& sSecondPad, Steps& out) const
{
    CHECKPOINT_M("DWILoader::LoadFromDWITokens()");
    const auto itMode = std::ranges::find_if(MODES, [&](const Mode& mode) { return sMode.EqualsNoCase(mode.szTag); });
    if (itMode == std::end(MODES))
        return false;

    out.m_StepsType = itMode->st;
    out.SetMeter(StringToInt(sMeter));
    out.SetDifficulty(StringToDifficulty(sDifficulty));

    NoteData notes(GameManager::StepsTypeToNumTracks(itMode->st));
    PadReader(itMode->pads[0], m_sLoadingFile, notes).Read(sFirstPad);
    PadReader(itMode->pads[1], m_sLoadingFile, notes).Read(sSecondPad);
    notes.Convert2sAnd3sToHoldNotes();
    out.SetNoteData(notes);
    out.TidyUpData();
    return true;
}
