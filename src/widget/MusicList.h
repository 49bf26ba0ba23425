#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"

#include <array>
#include <vector>

class Song;

// Columns of song titles, for one of several groups at a time. Its metrics are those of "MusicList".
class MusicList : public ActorFrame
{
public:
    // A theme that asks for more gets this many.
    static constexpr int MAX_COLUMNS = 5;

    // Once, before the first group is added.
    void Load();
    void AddGroup() { m_Groups.emplace_back(); }
    // Fills the group that was added last. When the songs don't fit, the last cell counts those left out.
    void AddSongsToGroup(const std::vector<Song*>& vpSongs);

    void SetGroupNo(int iGroup);
    // Of the group that is shown.
    int GetNumSongs() const { return m_Groups.at(m_iCurGroup).iNumSongs; }

    void TweenOnScreen();
    void TweenOffScreen();

private:
    struct MusicListGroup
    {
        std::array<CStdStr, MAX_COLUMNS> asColumns;
        int iNumSongs = 0;
    };

    CStdStr GetTitle(const Song& song) const;

    std::array<BitmapText, MAX_COLUMNS> m_textColumns;
    int m_iNumColumns = 0;
    std::vector<MusicListGroup> m_Groups;
    int m_iCurGroup = 0;
};
