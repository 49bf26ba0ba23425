#pragma once

#include "screen/attract/ScreenAttract.h"

// The credits, rolling beside a column of framed song backgrounds. The page lasts until both have passed.
class ScreenCredits : public ScreenAttract
{
public:
    explicit ScreenCredits(const CStdStr& sName);

    void Update(float fDeltaTime) override;

private:
    void AddPictures();
    // Reads the next picture if it is about to come into view, and says whether it did. Reading all of them at once
    // made the page slow to open.
    bool LoadNextPictureInView();
    void AddLines();
    // Sets the scroller gliding from iMargin items before its first child to as many after its last.
    // Returns the seconds that this takes.
    float StartScroller(ActorScroller& scroller, const CStdStr& sID, int iItemsToDraw, int iMargin);

    ActorScroller m_ScrollerBackgrounds;
    ActorScroller m_ScrollerFrames;
    ActorScroller m_ScrollerTexts;
    BGAnimation m_Overlay;
    std::vector<CStdStr> m_asPicturePaths;
    int m_iPicturesLoaded = 0;
};
