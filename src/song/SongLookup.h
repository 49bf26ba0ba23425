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

private:
    std::unordered_map<CStdStr, Song*> m_ByDir;
    std::unordered_map<CStdStr, std::vector<Song*>> m_ByGroup;
};
