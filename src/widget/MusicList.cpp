/*
 * Turns a group's songs into column texts once, when they are added, and merely sets those texts
 * when the group is shown. Load must come first, because the column count shapes the cells and the
 * first column's font decides between a title and its transliteration.
 */
#include "widget/MusicList.h"

#include "core/StringUtil.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "MusicList";
const ThemeMetric<int> NUM_COLUMNS(GROUP, "NumColumns");
const ThemeMetric<int> NUM_ROWS(GROUP, "NumRows");
const ThemeMetric<float> START_X(GROUP, "StartX");
const ThemeMetric<float> START_Y(GROUP, "StartY");
const ThemeMetric<float> SPACING_X(GROUP, "SpacingX");
const ThemeMetric<float> CROP_WIDTH(GROUP, "CropWidth");
const ThemeMetric<CStdStr> INIT_COMMAND(GROUP, "InitCommand");

// Counts characters rather than bytes, so that none is cut in half.
CStdStr Abbreviate(const CStdStr& sTitle)
{
    // A title of 41 characters becomes 37 and three dots, 40 in all, while one of 40 stays whole.
    constexpr size_t LONGEST = 40, KEPT = 37;
    std::vector<size_t> starts;
    for (size_t i = 0; i < sTitle.size(); ++i)
    {
        // In UTF-8, a byte whose top bits are 10 continues a character; the others start one.
        if (const bool bContinuation = (sTitle[i] & 0xC0) == 0x80; !bContinuation)
            starts.push_back(i);
    }
    return starts.size() > LONGEST ? CStdStr(sTitle.substr(0, starts[KEPT]) + "...") : sTitle;
}
} // namespace

void MusicList::Load()
{
    m_iNumColumns = std::clamp<int>(NUM_COLUMNS, 0, MAX_COLUMNS);
    for (int i = 0; i < m_iNumColumns; ++i)
    {
        BitmapText& column = m_textColumns[i];
        column.LoadFromFont(THEME->GetPathF(GROUP, "titles"));
        column.SetXY(START_X + i * SPACING_X, START_Y);
        column.RunCommands(INIT_COMMAND);
        AddChild(&column);
    }
}

CStdStr MusicList::GetTitle(const Song& song) const
{
    const CStdStr sDisplay = Abbreviate(song.GetDisplayFullTitle());
    const CStdStr sTranslit = Abbreviate(song.GetTranslitFullTitle());
    return m_textColumns[0].WillUseAlternateText(sDisplay, sTranslit) ? sTranslit : sDisplay;
}

void MusicList::AddSongsToGroup(const std::vector<Song*>& vpSongs)
{
    // Needs an added group, and appends to its columns, so a second call would not replace the
    // first one's titles.
    MusicListGroup& group = m_Groups.back();
    group.iNumSongs = static_cast<int>(vpSongs.size());

    const int iNumCells = m_iNumColumns * NUM_ROWS;
    for (int i = 0; i < std::min(iNumCells, group.iNumSongs); ++i)
    {
        // Cells run down one column before the next begins: with 3 rows, cell 4 is in column 1.
        CStdStr& sColumn = group.asColumns[i / NUM_ROWS];
        // With 6 cells and 8 songs, the last cell has i = 5 and counts 3 more, after five titles.
        if (i == iNumCells - 1 && group.iNumSongs > iNumCells)
            sColumn += FormatString("%i more.....", group.iNumSongs - i);
        else
            sColumn += GetTitle(*vpSongs[i]) + "\n";
    }
}

void MusicList::SetGroupNo(int iGroup)
{
    m_iCurGroup = iGroup;
    for (int i = 0; i < m_iNumColumns; ++i)
    {
        BitmapText& column = m_textColumns[i];
        column.SetText(m_Groups.at(iGroup).asColumns[i]);
        // The crop is measured before zooming: a width of 200 at zoom 0.5 allows 400. The check
        // avoids dividing by zero.
        if (column.GetZoomX() > 0)
            column.CropToWidth(static_cast<int>(CROP_WIDTH / column.GetZoomX()));
    }
}

void MusicList::TweenOnScreen()
{
    // The first linear changes nothing, so it serves as a half-second wait before the fade.
    RunCommandsOnChildren("diffuse,1,1,1,0;linear,0.5;linear,0.5;diffuse,1,1,1,1");
}

void MusicList::TweenOffScreen()
{
    RunCommandsOnChildren("stoptweening;linear,0.7;linear,0.5;diffusealpha,0");
}
