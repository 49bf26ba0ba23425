#pragma once

#include "actor/ActorFrame.h"
#include "actor/Banner.h"

// A banner that cross-fades at every load: the old picture lies on top of the new one and fades away.
class FadingBanner : public ActorFrame
{
public:
    FadingBanner();

    void ScaleToClipped(float fWidth, float fHeight);

    bool Load(const CoreTextureID& id) { return BeforeChange().Load(id); }
    void LoadAllMusic() { BeforeChange().LoadAllMusic(); }
    void LoadSort() { BeforeChange().LoadSort(); }
    void LoadMode() { BeforeChange().LoadMode(); }
    void LoadRoulette() { BeforeChange().LoadRoulette(); }
    void LoadRandom() { BeforeChange().LoadRandom(); }
    void LoadFallback() { BeforeChange().LoadFallback(); }
    void LoadFromGroup(const CStdStr& sGroup);
    // Avoids reading the file if it can. True when it shows a reduced copy: Load the path once there is time.
    bool LoadFromCachedBanner(const CStdStr& sPath);

    // The one that was loaded last.
    const Banner& GetLatestBanner() const { return m_Banner[1 - m_iIndexFront]; }

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    // Starts the fade, and gives the banner to load the new picture into.
    Banner& BeforeChange();

    Banner m_Banner[2];
    int m_iIndexFront = 0;
    bool m_bSkipNextBannerUpdate = false;
};
