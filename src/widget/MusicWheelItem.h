#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "widget/GradeDisplay.h"
#include "widget/TextBanner.h"
#include "widget/WheelNotifyIcon.h"

struct WheelItemData;

// One drawn row of the music wheel. It has the parts for every kind of entry, and updates and draws only those of the
// entry that it shows now.
class MusicWheelItem : public ActorFrame
{
public:
    MusicWheelItem();

    // The entry is borrowed until the next call.
    void LoadFromWheelItemData(const WheelItemData* pWID);
    // Call when a player's chart has changed.
    void RefreshGrades();
    // Shades the bar; 0 is not at all.
    void SetPercentGray(float fPercent) { m_fPercentGray = fPercent; }

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    void ShowSong();
    void ShowCaption(const char* szMetric);
    void ShowName(Sprite& bar, BitmapText& text, const CStdStr& sName, const CStdStr& sAlternate = "");

    const WheelItemData* m_pData = nullptr;
    float m_fPercentGray = 0;
    Sprite* m_pBar = &m_sprSectionBar;
    std::vector<Actor*> m_vpContents; // what is drawn on the bar

    Sprite m_sprSectionBar;
    BitmapText m_textSectionName;
    BitmapText m_textRoulette;
    Sprite m_sprSongBar;
    Sprite m_sprUnplayedBar;
    WheelNotifyIcon m_WheelNotifyIcon;
    TextBanner m_TextBanner;
    PerPlayer<GradeDisplay> m_GradeDisplay;
    BitmapText m_textCourse;
    BitmapText m_textSort;
};
