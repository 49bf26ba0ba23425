#pragma once

#include "actor/BitmapText.h"
#include "actor/Quad.h"
#include "screen/Screen.h"

#include <array>

// What SCREENMAN draws above every screen: the system message, the players' credits and, when the preferences ask
// for them, the frame rate, the clock and the skipped frames.
class ScreenSystemLayer : public Screen
{
public:
    ScreenSystemLayer();

    void Update(float fDeltaTime) override;
    void ReloadFonts();
    // A new message cuts the one before it short. It stands at the height given.
    void SystemMessage(const CStdStr& sText, float fY);
    void SystemMessageStatic(const CStdStr& sText, float fY);
    // Empty once the message has faded.
    CStdStr GetMessage() const;
    // Where the message stands once it has slid in.
    RectF GetMessageBox() const;
    void RefreshCreditsText();

    static CStdStr GetCreditsText(PlayerNumber pn);
    // Sets a message in a text loaded as the message's own, whose theme gave it the maximum width, and places it
    // for a first line at the height given.
    static void LayOutMessage(BitmapText& text, const CStdStr& sText, float fY, float fThemeMaxWidth);

private:
    void ShowMessage(const CStdStr& sText, float fY, bool bSlideIn);
    void UpdateStats();
    void UpdateSkips();
    void AddSkipLine(const CStdStr& sText, const CoreColor& color);

    BitmapText m_textStats;
    Quad m_quadMessageBackdrop; // so that a header sliding in or out passes behind the message, not through it
    BitmapText m_textMessage;
    float m_fThemeMessageMaxWidth = 0;
    PerPlayer<BitmapText> m_textCredits;
    BitmapText m_textTime;
    std::array<BitmapText, 5> m_textSkips;
    size_t m_iNextSkip = 0;
    Quad m_quadSkipBackground;
    CoreTimer m_timerSkip;
};
