/*
 * Builds one text line for each song, sorted by title, and gives it its whole motion in advance as
 * queued tweens. After that, the update on each frame just hides or shows lines by their present
 * height. The time the screen stays is worked out from the number of lines.
 */
#include "screen/attract/ScreenMusicScroll.h"

#include "actor/BitmapText.h"
#include "screen/GameSoundManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongUtil.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenMusicScroll);

namespace
{
constexpr const char* GROUP = "ScreenMusicScroll";
constexpr float START_Y = 520;
constexpr float END_Y = -40;
// A line is drawn once it is further than this from both.
constexpr float UNSEEN_DISTANCE = 20;
constexpr float BASE_SECONDS = 3;
constexpr float SECONDS_PER_SONG = 0.2f;
} // namespace

ScreenMusicScroll::ScreenMusicScroll(const CStdStr& sName) : ScreenAttract(sName)
{
    std::vector<Song*> vpSongs = SONGMAN->GetAllSongs();
    SongUtil::SortSongPointerArrayByTitle(vpSongs);

    const CStdStr sFont = THEME->GetPathF(GROUP, "titles");
    const float fZoom = THEME->GetMetricF(GROUP, "TextZoom");
    const float fDelay = THEME->GetMetricF(GROUP, "ScrollDelay");
    const float fRiseSeconds = 2 * THEME->GetMetricF(GROUP, "ScrollSpeed");
    for (const Song* pSong : vpSongs)
    {
        BitmapText& line = AddOwnedChild(std::make_unique<BitmapText>());
        line.LoadFromFont(sFont);
        line.SetText(pSong->GetDisplayFullTitle(), pSong->GetTranslitFullTitle());
        line.SetDiffuse(SONGMAN->GetSongColor(pSong));
        line.SetZoom(fZoom);
        line.SetXY(320, START_Y);
        // This tween changes nothing and so acts as a wait. The factor is the number of lines
        // already stored, so the first line waits 0 seconds and the third 2 * ScrollDelay; storing
        // the line earlier would shift them all by one step.
        line.BeginTweening(fDelay * m_textLines.size());
        line.BeginTweening(fRiseSeconds);
        line.SetY(END_Y);
        m_textLines.push_back(&line);
    }

    // 100 songs give 3 + 0.2 * 100 = 23 seconds.
    ShowFor(BASE_SECONDS + SECONDS_PER_SONG * m_textLines.size());
    SOUND->PlayOnceFromAnnouncer("music scroll");
}

void ScreenMusicScroll::Update(float fDeltaTime)
{
    ScreenAttract::Update(fDeltaTime);
    for (BitmapText* pLine : m_textLines)
    {
        const float fY = pLine->GetCurrentY();
        // Lines are visible strictly between y = -20 and y = 500, so those still waiting at 520
        // stay hidden.
        pLine->SetHidden(fY <= END_Y + UNSEEN_DISTANCE || fY >= START_Y - UNSEEN_DISTANCE);
    }
}
