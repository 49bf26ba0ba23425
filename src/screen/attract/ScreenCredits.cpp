/*
 * Builds three scrollers, for song pictures, their frames and the credit lines, and keeps the page
 * open for the longest of their running times. The picture paths are all chosen at the start, but
 * the images are read by need: the constructor reads those in view, and Update at most one more a
 * frame. Pictures and frames run on the same "Backgrounds" metrics and constants, which keeps each
 * frame with its picture.
 */
#include "screen/attract/ScreenCredits.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "core/CoreLog.h"
#include "core/RandomGenerator.h"
#include "screen/GameSoundManager.h"
#include "screen/attract/CreditLines.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenCredits);

namespace
{
constexpr const char* GROUP = "ScreenCredits";
constexpr const char* COLOR_METRICS[] = {"TextsColorNormal", "TextsColorIntro", "TextsColorHeader"};

constexpr int NUM_PICTURES = 20;
constexpr int MAX_SONGS_TRIED = 50;
constexpr int PICTURES_TO_DRAW = 4;
constexpr int PICTURE_MARGIN = 2;
constexpr int LINES_TO_DRAW = 40;
constexpr int LINE_MARGIN = 10;

// Songs are drawn with replacement, so a picture can appear twice. The search ends after
// MAX_SONGS_TRIED songs without a background, or at once when there are no songs, and the theme's
// fallback is used.
CStdStr ChoosePicture()
{
    const std::vector<Song*>& vpSongs = SONGMAN->GetAllSongs();
    for (int i = 0; i < MAX_SONGS_TRIED && !vpSongs.empty(); ++i)
    {
        const Song& song = *vpSongs[SharedRandom.NextInt(vpSongs.size())];
        if (song.HasBackground())
            return song.GetBackgroundPath();
    }
    return THEME->GetPathG("Common fallback background");
}
} // namespace

ScreenCredits::ScreenCredits(const CStdStr& sName) : ScreenAttract(sName)
{
    AddPictures();
    AddLines();
    // The children must be in place before this, because StartScroller counts them to set the
    // distance and the time.
    const float fSeconds =
        std::max({StartScroller(m_ScrollerBackgrounds, "Backgrounds", PICTURES_TO_DRAW, PICTURE_MARGIN),
                  StartScroller(m_ScrollerFrames, "Backgrounds", PICTURES_TO_DRAW, PICTURE_MARGIN),
                  StartScroller(m_ScrollerTexts, "Texts", LINES_TO_DRAW, LINE_MARGIN), 0.0f});
    // The scroller starts at item -2, so with 4 to draw this reads the pictures whose index is
    // below 2: 0 and 1.
    while (LoadNextPictureInView())
        ;

    m_Overlay.LoadFromAniDir(THEME->GetPathB(GROUP, "overlay"));
    AddChild(&m_Overlay);

    LOG->Trace("XXXXXXXXX %f", fSeconds);
    // Comes after the overlay and the scrollers are added, since ShowFor also sorts the children.
    ShowFor(fSeconds);
    SOUND->PlayOnceFromAnnouncer("credits");
}

// Adds to both scrollers and to m_asPicturePaths in step, so that one index means the same picture
// in all three. The picture sprites stay empty until LoadNextPictureInView reaches them.
void ScreenCredits::AddPictures()
{
    for (int i = 0; i < NUM_PICTURES; ++i)
    {
        m_ScrollerBackgrounds.AddOwnedChild(std::make_unique<Sprite>());
        m_asPicturePaths.push_back(ChoosePicture());
        m_ScrollerFrames.AddOwnedChild(std::make_unique<Sprite>()).Load(THEME->GetPathG(GROUP, "background frame"));
    }
}

bool ScreenCredits::LoadNextPictureInView()
{
    // At item 3, picture 6 is due because 6 < 3 + 4, and picture 7 has to wait.
    const bool bNextInView = m_iPicturesLoaded < m_ScrollerBackgrounds.GetCurrentItem() + PICTURES_TO_DRAW;
    if (m_iPicturesLoaded == std::ssize(m_asPicturePaths) || !bNextInView)
        return false;

    // The cast holds because AddPictures puts nothing but sprites into this scroller.
    auto& picture = dynamic_cast<Sprite&>(*m_ScrollerBackgrounds.GetChildren()[m_iPicturesLoaded]);
    picture.LoadAsBackground(m_asPicturePaths[m_iPicturesLoaded++]);
    picture.ScaleToClipped(THEME->GetMetricF(GROUP, "BackgroundsWidth"), THEME->GetMetricF(GROUP, "BackgroundsHeight"));
    return true;
}

void ScreenCredits::Update(float fDeltaTime)
{
    ScreenAttract::Update(fDeltaTime);
    // One a frame, so that no frame waits for more than one.
    LoadNextPictureInView();
}

void ScreenCredits::AddLines()
{
    for (const CreditLine& line : GetCreditLines())
    {
        BitmapText& text = m_ScrollerTexts.AddOwnedChild(std::make_unique<BitmapText>());
        text.LoadFromFont(THEME->GetPathF(GROUP, "titles"));
        text.SetText(line.szText);
        // The kind is an index into COLOR_METRICS, so its values must stay within 0 to 2 and match
        // the order of that array.
        text.SetDiffuse(THEME->GetMetricC(GROUP, COLOR_METRICS[line.kind]));
        text.SetZoom(THEME->GetMetricF(GROUP, "TextsZoom"));
    }
}

float ScreenCredits::StartScroller(ActorScroller& scroller, const CStdStr& sID, int iItemsToDraw, int iMargin)
{
    const float fSecondsPerItem = THEME->GetMetricF(GROUP, sID + "ScrollSecondsPerItem");
    const CoreVector3 vSpacing{THEME->GetMetricF(GROUP, sID + "SpacingX"), THEME->GetMetricF(GROUP, sID + "SpacingY"),
                               0};
    const CoreVector3 vNone{0, 0, 0};
    const int iNumItems = scroller.GetChildren().size();

    // Set before SetXYFromMetrics, which is handed only the actor and the screen's name and finds
    // the metrics by the actor's name.
    scroller.SetName(sID);
    scroller.Load(fSecondsPerItem, iItemsToDraw, vNone, vNone, vSpacing, vNone);
    ActorUtil::SetXYFromMetrics(scroller, m_sName);
    scroller.SetCurrentAndDestinationItem(-iMargin);
    scroller.SetDestinationItem(iNumItems + iMargin);
    AddChild(&scroller);
    // 20 pictures with a margin of 2 travel from item -2 to item 22, which is 24 items; at 1.5
    // seconds each that takes 36 seconds.
    return fSecondsPerItem * (iNumItems + 2 * iMargin);
}
