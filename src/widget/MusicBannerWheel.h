#pragma once

#include "actor/ActorFrame.h"
#include "widget/ScrollingList.h"

#include <vector>

class Song;

// The values of ScreenEz2SelectMusic's metric "PreviewMusicMode".
enum PreviewMusicMode : int
{
    PREVIEW_WHILE_BROWSING,
    PREVIEW_ON_FIRST_START, // the second Start chooses
    PREVIEW_NEVER,
    PREVIEW_WHILE_BROWSING_AND_CONFIRM,
    PREVIEW_SCREEN_MUSIC
};

PreviewMusicMode GetPreviewMusicMode();

// A carousel of song backgrounds in banner shape, which plays the selection's sample if the theme wants that.
// However many songs there are, it holds a handful of pictures and replaces them as it turns.
class MusicBannerWheel : public ActorFrame
{
public:
    MusicBannerWheel();

    // Takes the chosen group's songs on offer that fit into the stages left, and starts on the current song.
    void LoadSongData();
    int GetNumSongs() const { return static_cast<int>(m_vpSongs.size()); }
    bool HasSongs() const { return !m_vpSongs.empty(); }

    // The rest needs songs.
    Song* GetSelectedSong() const { return m_vpSongs.at(m_iCurSong); }
    void BannersLeft() { Turn(-1); }
    void BannersRight() { Turn(+1); }
    // To the next song that is in another group.
    void NextGroup();
    // No samples start while it is scrolling fast.
    void SetScrolling(bool bScrolling);
    void PlayMusicSample() const;
    void StartPulse() { m_List.StartPulse(); }
    void StopPulse() { m_List.StopPulse(); }

private:
    // Whether the pictures are replaced while turning; a few songs are all loaded at once instead.
    bool IsRing() const;
    // Both count places to the right of the selection.
    int GetSongIndexAt(int iPlace) const;
    CStdStr GetPictureAt(int iPlace) const;
    void Turn(int iStep);
    void SetNewPos(int iStep);
    void PreviewIfBrowsing() const;

    ScrollingList m_List;
    std::vector<Song*> m_vpSongs;
    int m_iCurSong = 0;
    bool m_bScrolling = false;
};
