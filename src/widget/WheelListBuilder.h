#pragma once

#include "widget/WheelItemData.h"

#include <unordered_map>

// Makes the music wheel's list for each sort order, for the current style, group and stage. What the lists have in
// common about a song or a course is worked out once, so a builder serves one load of the wheel only.
// The song manager's lists must be sorted and up to date.
class WheelListBuilder
{
public:
    // An extra stage's song is in every list of songs, whatever would keep it out.
    explicit WheelListBuilder(Song* pExtraSong = nullptr);

    // Never empty. Throws CoreException when a menu of the theme has more names than actions, or fewer.
    WheelItemList BuildWheelItemDatas(SortOrder so) const;

private:
    struct PlacedSong
    {
        Song* pSong;
        CStdStr sSection;
    };

    struct Look
    {
        CoreColor color;
        WheelNotifyIcon::Flags flags;
    };

    std::vector<Song*> CollectSongs(SortOrder so) const;
    bool IsOffered(const Song* pSong, SortOrder so) const;
    std::vector<PlacedSong> GetOrderedSongs(SortOrder so) const;
    void KeepMostPlayed(std::vector<Song*>& vpSongs) const;
    WheelItemList BuildSongList(SortOrder so) const;

    Song* m_pExtraSong;
    std::vector<Song*> m_vpSongs; // of the ordinary orders, by title
    std::unordered_map<const Song*, Look> m_Looks;
};
