/*
 * Keeps one entry for each song with the offset it had at construction, and compares or restores
 * against that. The object must therefore be made before auto-sync alters the songs. After that,
 * GetQuestion words the choice, and either Save or Discard carries it out.
 */
#include "screen/stage/TimingChanges.h"

#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>
#include <cmath>

namespace
{
// The question prints three decimals, so a smaller change could read as if nothing had moved.
constexpr float SMALLEST_SHOWN_CHANGE = 0.001f;
}

TimingChanges::TimingChanges(const std::vector<Song*>& vSongs)
{
    for (Song* pSong : vSongs)
    {
        // A song that occurs twice in a course is entered once, so it is saved or undone once.
        if (std::ranges::find(m_Entries, pSong, &Entry::pSong) == m_Entries.end())
            m_Entries.push_back({pSong, pSong->m_Timing.m_fBeat0OffsetInSeconds});
    }
}

CStdStr TimingChanges::GetQuestion() const
{
    if (GAMESTATE->IsCourseMode())
    {
        return "You have changed the offset or BPM of\none or more songs in this course.\n"
               "Would you like to save these changes back\nto the song file(s)?\n"
               "Choosing NO will discard your changes.";
    }

    // Outside a course there must be at least one entry; a default-constructed object has none.
    const auto& [pSong, fOld] = m_Entries.front();
    const float fNew = pSong->m_Timing.m_fBeat0OffsetInSeconds;
    CStdStr sText = "You have changed the offset or BPM of\n" + pSong->GetDisplayFullTitle() + "\n";
    // Going from 0.100 to 0.085 adds "Offset was changed from 0.100 to 0.085 (-0.015)." If only
    // the BPM changed, the line is left out.
    if (std::abs(fNew - fOld) > SMALLEST_SHOWN_CHANGE)
        sText += FormatString("\nOffset was changed from %.3f to %.3f (%.3f).\n", fOld, fNew, fNew - fOld);
    return sText + "\nWould you like to save these changes back\nto the song file?\n"
                   "Choosing NO will discard your changes.";
}

void TimingChanges::Save() const
{
    std::vector<CStdStr> asFailed;
    for (const Entry& entry : m_Entries)
    {
        // A failed song does not stop the others from being saved; the failures are reported
        // together at the end.
        if (!entry.pSong->SaveToSongFile())
            asFailed.push_back(entry.pSong->GetDisplayFullTitle());
    }
    SCREENMAN->ReportFailedSaves(asFailed);
}

void TimingChanges::Discard() const
{
    for (const auto& [pSong, fOldOffset] : m_Entries)
    {
        // A player's own edits are not in the song's folder, and one of them may be the chart in play.
        if (std::ranges::any_of(pSong->GetAllSteps(), &Steps::WasLoadedFromProfile))
            pSong->m_Timing.m_fBeat0OffsetInSeconds = fOldOffset;
        else
            SONGMAN->RevertFromDisk(pSong);
    }
}
