/*
 * Presents a selection in stages, each guarded by its own waiting flag. Show stores the request,
 * restarts the clock and asks the loader for the pictures. ServeRequests then takes the CD title,
 * the banner and the music in that order, and a picture that has not arrived holds back what comes
 * after it until a later frame.
 */
#include "screen/select/SelectionPreview.h"

#include "core/CoreLog.h"
#include "file/CoreFileManager.h"
#include "screen/GameSoundManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

namespace
{
const ThemeMetric<float> BANNER_FADE_SECONDS("FadingBanner", "FadeSeconds");
constexpr float SAMPLE_FADE_SECONDS = 1.5f;
} // namespace

SelectionPreview::SelectionPreview(const CStdStr& sScreen)
    : m_sFallbackCDTitlePath(THEME->GetPathG(sScreen, "fallback cdtitle")),
      m_fSampleDelay(THEME->GetMetricF(sScreen, "SampleMusicDelay")),
      m_bAlignBeat(THEME->GetMetricB(sScreen, "AlignMusicBeat"))
{
    LoadCDTitle(m_sFallbackCDTitlePath);
}

void SelectionPreview::Show(Request request, bool bChangeMusic)
{
    m_Request = std::move(request);
    m_RequestTime.SetNow();
    m_sprCDTitleFront.UnloadTexture();
    m_sprCDTitleBack.UnloadTexture();
    // This has to come before the new requests, because it aborts everything in the loader and
    // clears both picture flags.
    DropWaitingPictures();

    if (m_Request.sCDTitle)
    {
        LOG->Trace("CD title: \"%s\"", m_Request.sCDTitle->c_str());
        m_Loader.RequestFile(*m_Request.sCDTitle);
        m_bCDTitleWaiting = true;
    }
    if (m_Request.sBanner)
    {
        LOG->Trace("LoadFromCachedBanner(%s)", m_Request.sBanner->c_str());
        // The full picture is requested only when a cached copy could be shown in the meantime.
        m_bBannerWaiting = m_Banner.LoadFromCachedBanner(*m_Request.sBanner);
        if (m_bBannerWaiting)
            m_Loader.RequestFile(*m_Request.sBanner);
    }
    if (bChangeMusic && SOUND->GetMusicPath() != m_Request.sample.sPath)
    {
        SOUND->StopMusic();
        m_bSampleWaiting = !m_Request.sample.sPath.empty();
    }
}

// A sample that is waiting is not affected and still plays.
void SelectionPreview::DropWaitingPictures()
{
    m_Loader.AbortAll();
    m_bCDTitleWaiting = m_bBannerWaiting = false;
}

void SelectionPreview::ServeRequests(bool bWheelAtRest)
{
    CStdStr sPath;
    if (m_bCDTitleWaiting)
    {
        if (!m_Loader.IsRequestDone(*m_Request.sCDTitle, sPath))
            return;
        m_bCDTitleWaiting = false;
        LoadCDTitle(!sPath.empty() && IsRegularFile(sPath) ? sPath : m_sFallbackCDTitlePath);
        m_Loader.ReleaseFile(*m_Request.sCDTitle);
    }
    // The CD title is served even while the wheel turns, the banner and the music only at rest.
    if (!bWheelAtRest)
        return;

    if (m_bBannerWaiting)
    {
        // Loading it now would cut the small copy's fade short.
        if (m_RequestTime.SecondsSince() < BANNER_FADE_SECONDS || !m_Loader.IsRequestDone(*m_Request.sBanner, sPath))
            return;
        m_bBannerWaiting = false;
        m_Banner.Load(sPath);
        m_Loader.ReleaseFile(*m_Request.sBanner);
    }

    // The delay counts from Show, not from when the wheel stops. With a delay of 0.5 seconds and a
    // wheel that stops after 0.8, the music starts at once if no picture is pending.
    if (m_bSampleWaiting && m_RequestTime.SecondsSince() >= m_fSampleDelay)
    {
        m_bSampleWaiting = false;
        const Sample& sample = m_Request.sample;
        SOUND->PlayMusic(sample.sPath, sample.pTiming, true, sample.fStartSecond, sample.fLengthSeconds,
                         SAMPLE_FADE_SECONDS, m_bAlignBeat);
    }
}

void SelectionPreview::LoadCDTitle(const CStdStr& sPath)
{
    const Banner::AnySizeAllowed anySize;
    m_sprCDTitleFront.Load(sPath);
    m_sprCDTitleBack.Load(sPath);
}
