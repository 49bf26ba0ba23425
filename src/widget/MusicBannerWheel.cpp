/*
 * Moves m_iCurSong through the filtered songs while m_List scrolls their pictures. With more than
 * five songs the list is a ring of five pictures, and each turn overwrites the one at the far end;
 * with five or fewer, whole repetitions are loaded and stay. Song index and list selection have to
 * move together, which Turn sees to. LoadSongData comes first, and turning needs at least one
 * song.
 */
#include "widget/MusicBannerWheel.h"

#include "core/MathUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
const ThemeMetric<int> PREVIEW_MUSIC_MODE("ScreenEz2SelectMusic", "PreviewMusicMode");
const ThemeMetric<int> BANNER_SPACING("ScreenEz2SelectMusic", "BannerSpacing");

constexpr int RING_SIZE = 5;
constexpr int RING_REACH = RING_SIZE / 2;
} // namespace

PreviewMusicMode GetPreviewMusicMode()
{
    return static_cast<PreviewMusicMode>(PREVIEW_MUSIC_MODE.GetValue());
}

MusicBannerWheel::MusicBannerWheel()
{
    m_List.SetSpriteType(ScrollingList::MASKED_BANNERS);
    m_List.SetSpacing(BANNER_SPACING);
    AddChild(&m_List);
}

void MusicBannerWheel::LoadSongData()
{
    SONGMAN->GetSongs(m_vpSongs, GAMESTATE->m_sChosenGroup, GAMESTATE->NumStagesLeft());
    std::erase_if(m_vpSongs, [](const Song* pSong) { return !UNLOCKMAN->SongIsOnOffer(pSong); });
    if (!HasSongs())
        return;
    const auto current = std::ranges::find(m_vpSongs, GAMESTATE->m_pCurSong);
    m_iCurSong = current == m_vpSongs.end() ? 0 : static_cast<int>(current - m_vpSongs.begin());

    std::vector<CStdStr> asPictures;
    if (IsRing())
    {
        // Fills places 0, 1, 2, -2, -1 in that order, since the places left of element 0 are at
        // the ring's end.
        for (int i = 0; i < RING_SIZE; ++i)
            asPictures.push_back(GetPictureAt(i <= RING_REACH ? i : i - RING_SIZE));
    }
    else
    {
        // Gives at least five pictures: 1 song makes 5, 2 make 8, 3 make 9. Whole repetitions keep
        // the songs in order where the list wraps.
        const int iRepetitions = RING_SIZE + 1 - GetNumSongs();
        for (int i = 0; i < iRepetitions * GetNumSongs(); ++i)
            asPictures.push_back(GetPictureAt(i - m_iCurSong));
    }
    m_List.Load(asPictures);
    m_List.SetSelection(IsRing() ? 0 : m_iCurSong);
    PreviewIfBrowsing();
}

bool MusicBannerWheel::IsRing() const
{
    return GetNumSongs() > RING_SIZE;
}

int MusicBannerWheel::GetSongIndexAt(int iPlace) const
{
    int iSong = m_iCurSong + iPlace;
    WrapInt(iSong, GetNumSongs());
    return iSong;
}

CStdStr MusicBannerWheel::GetPictureAt(int iPlace) const
{
    const Song* pSong = m_vpSongs[GetSongIndexAt(iPlace)];
    return pSong->HasBackground() ? pSong->GetBackgroundPath() : THEME->GetPathG("Common fallback background");
}

void MusicBannerWheel::Turn(int iStep)
{
    StopPulse();
    m_iCurSong = GetSongIndexAt(iStep);
    iStep < 0 ? m_List.Left() : m_List.Right();
    if (IsRing())
        SetNewPos(iStep);
    PreviewIfBrowsing();
}

// The picture that has left at one side comes back at the other as the next song's.
void MusicBannerWheel::SetNewPos(int iStep)
{
    const int iPlace = iStep * RING_REACH;
    // Adding RING_SIZE keeps the index from going negative: after a step left to element 0, the
    // new picture goes to (0 - 2 + 5) % 5 = 3.
    m_List.ReplaceElement(GetPictureAt(iPlace), (m_List.GetSelection() + iPlace + RING_SIZE) % RING_SIZE);
}

void MusicBannerWheel::NextGroup()
{
    if (GetNumSongs() < 2)
        return;

    int iPlace = 1;
    // If there is no other group, this stops after a whole round, which leads back to the current
    // song.
    while (iPlace < GetNumSongs() && m_vpSongs[GetSongIndexAt(iPlace)]->m_sGroupName == GetSelectedSong()->m_sGroupName)
        ++iPlace;

    // A run-up of one whole turn replaces every picture of the ring.
    m_iCurSong = GetSongIndexAt(iPlace - RING_SIZE);
    // The ring's elements belong to no fixed songs, so its selection can stay where it is.
    if (!IsRing())
        m_List.SetSelection(m_iCurSong);
    const bool bWasScrolling = m_bScrolling;
    // Holds back the samples of the five turns; restoring the old state afterwards starts one at
    // most.
    SetScrolling(true);
    for (int i = 0; i < RING_SIZE; ++i)
        BannersRight();
    SetScrolling(bWasScrolling);
}

void MusicBannerWheel::SetScrolling(bool bScrolling)
{
    if (bScrolling == m_bScrolling)
        return;
    m_bScrolling = bScrolling;
    PreviewIfBrowsing();
}

void MusicBannerWheel::PreviewIfBrowsing() const
{
    const PreviewMusicMode mode = GetPreviewMusicMode();
    if (!m_bScrolling && (mode == PREVIEW_WHILE_BROWSING || mode == PREVIEW_WHILE_BROWSING_AND_CONFIRM))
        PlayMusicSample();
}

void MusicBannerWheel::PlayMusicSample() const
{
    const Song* pSong = GetSelectedSong();
    if (pSong->HasMusic())
        SOUND->PlayMusic(pSong->GetMusicPath(), /*bForceLoop=*/true, pSong->m_fMusicSampleStartSeconds,
                         pSong->m_fMusicSampleLengthSeconds, /*fFadeSeconds=*/0, /*bAlignBeat=*/false);
}
