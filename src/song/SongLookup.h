#pragma once

#include "core/CStdStr.h"

#include <unordered_map>
#include <vector>

class Song;

// A caseless index over a list of songs, so that resolving a profile's scores or a course's entries does not
// walk the whole library each time. Answers follow the order of the list.
class SongLookup
{
public:
    explicit SongLookup(const std::vector<Song*>& vpSongs);

    // The first song with this folder, or null.
    Song* FindByDir(const CStdStr& sDir) const;
    const std::vector<Song*>& GetGroup(const CStdStr& sGroup) const;
    // Groups are numbered from 0; -1 for a group without songs.
    int GetGroupNumber(const CStdStr& sGroup) const;
    // The group number of each song of the list, in its order.
    const std::vector<int>& GetGroupNumbers() const { return m_viGroupNumbers; }

private:
    struct Group
    {
        int iNumber;
        std::vector<Song*> vpSongs;
    };

    const Group* FindGroup(const CStdStr& sGroup) const;

    std::unordered_map<CStdStr, Song*> m_ByDir;
    std::unordered_map<CStdStr, Group> m_ByGroup;
    std::vector<int> m_viGroupNumbers;
};
