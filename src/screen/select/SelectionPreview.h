#pragma once

#include "actor/FadingBanner.h"
#include "core/BackgroundLoader.h"
#include "core/CoreTimer.h"

#include <optional>

class TimingData;

// The banner, the CD title and the music that present the music wheel's selection. What is slow to load is put off
// until the wheel has stopped, so that scrolling stays smooth. Its owner places and draws the actors.
class SelectionPreview
{
public:
    struct Sample
    {
        CStdStr sPath{};
        const TimingData* pTiming = nullptr; // borrowed from the song
        float fStartSecond = 0;
        float fLengthSeconds = -1; // the whole file
    };

    struct Request
    {
        // An empty path shows the theme's fallback. No path leaves the banner alone, and shows no CD title.
        std::optional<CStdStr> sBanner{};
        std::optional<CStdStr> sCDTitle{};
        Sample sample{};
    };

    // The screen's name is the group of the files and metrics.
    explicit SelectionPreview(const CStdStr& sScreen);

    // Replaces whatever is still waiting.
    void Show(Request request, bool bChangeMusic);
    void DropWaitingPictures();
    // Call in every frame.
    void ServeRequests(bool bWheelAtRest);

    FadingBanner m_Banner;
    Sprite m_sprCDTitleFront;
    Sprite m_sprCDTitleBack;

private:
    void LoadCDTitle(const CStdStr& sPath);

    const CStdStr m_sFallbackCDTitlePath;
    const float m_fSampleDelay;
    const bool m_bAlignBeat;

    BackgroundLoader m_Loader;
    Request m_Request;
    CoreTimer m_RequestTime;
    bool m_bCDTitleWaiting = false;
    bool m_bBannerWaiting = false;
    bool m_bSampleWaiting = false;
};
