#pragma once

#include "core/CStdStr.h"

#include <vector>

class Song;

// What auto-sync does to a stage's songs: it remembers how they began, words the question, and keeps or undoes it.
class TimingChanges
{
public:
    TimingChanges() = default;
    explicit TimingChanges(const std::vector<Song*>& vSongs);

    CStdStr GetQuestion() const;
    // Tells the players about a song that could not be written.
    void Save() const;
    // Reads the songs again, so pointers to their charts go stale.
    void Discard() const;

private:
    struct Entry
    {
        Song* pSong;
        float fOldOffset;
    };

    std::vector<Entry> m_Entries; // one to a song
};
