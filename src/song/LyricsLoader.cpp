/*
 * Turns an LRC file into the song's lyric segments, line by line. A colour tag sets the colour for
 * the lines below it, and a time tag adds a segment in the colour of that moment. Colours
 * therefore follow the file's order, and the sort by time has to wait until the end.
 */
#include "song/LyricsLoader.h"

#include "core/CoreLog.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/CoreFile.h"
#include "song/ChartTags.h"
#include "song/LyricSegment.h"
#include "song/Song.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cstdio>

namespace
{
const ThemeMetric<CoreColor> DEFAULT_COLOR("ScreenGameplay", "LyricsDefaultColor");

bool ParseColor(const CStdStr& sText, CoreColor& colorOut)
{
    // FF gives 255 / 256, about 0.996, so no channel quite reaches 1.
    constexpr float BYTE_VALUES = 256;
    unsigned r = 0, g = 0, b = 0;
    // All three channels must be read, or the caller's colour stays as it was.
    if (std::sscanf(sText.c_str(), "0x%2x%2x%2x", &r, &g, &b) != 3)
        return false;
    colorOut = CoreColor(r / BYTE_VALUES, g / BYTE_VALUES, b / BYTE_VALUES, 1);
    return true;
}

// Comments, like every other line that does not begin with a tag, fail to match.
bool SplitLine(CStdStr sLine, CStdStr& sTagOut, CStdStr& sTextOut)
{
    // "[00:12.5] Hello" gives "00:12.5" and "Hello".
    static const Regex tagLine(R"(^ *\[([^]]+)\] *(.*)$)");
    // A mark left before the bracket would keep the file's first tag from matching.
    StripByteOrderMark(sLine);
    std::vector<CStdStr> asGroups;
    if (!tagLine.Match(sLine, asGroups))
        return false;
    sTagOut = asGroups[0];
    sTextOut = asGroups[1];
    StripCrLf(sTextOut);
    return true;
}
} // namespace

bool LyricsLoader::LoadFromLRCFile(const CStdStr& sPath, Song& song)
{
    LOG->Trace("LyricsLoader::LoadFromLRCFile(%s)", sPath.c_str());
    CoreFile file;
    if (!file.Open(sPath))
    {
        LOG->Warn("Error opening file '%s' for reading.", sPath.c_str());
        return false;
    }

    CoreColor color = DEFAULT_COLOR;
    song.m_LyricSegments.clear();
    CStdStr sLine, sTag, sText;
    int iResult = 0;
    while ((iResult = file.GetLine(sLine)) > 0)
    {
        if (!SplitLine(sLine, sTag, sText))
            continue;
        if (!sTag.EqualsNoCase("COLOUR") && !sTag.EqualsNoCase("COLOR"))
        {
            const std::optional<float> fSeconds = ReadTime(sTag, ChartTags::MUSIC_TIMES);
            if (!fSeconds)
            {
                ChartTags::WarnOfNumber(sPath, "[" + sTag + "]", "ignored");
                continue;
            }
            std::ranges::replace(sText, '|', '\n');
            song.AddLyricSegment({*fSeconds, sText, color});
        }
        else if (!ParseColor(sText, color))
            LOG->Trace("The color value '%s' in '%s' is invalid.", sText.c_str(), sPath.c_str());
    }
    // The lines read before the error are kept, and the load still counts as done.
    if (iResult < 0)
        LOG->Warn("Error reading %s: %s", file.GetPath().c_str(), file.GetError().c_str());

    // Segments with the same time keep their order in the file.
    std::ranges::stable_sort(song.m_LyricSegments, {}, &LyricSegment::m_fStartTime);
    LOG->Trace("LyricsLoader::LoadFromLRCFile done");
    return true;
}
