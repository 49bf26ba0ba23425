#pragma once

#include "actor/BitmapText.h"
#include "actor/Quad.h"
#include "screen/operator/ScreenTestPage.h"

// Shows a sample text over guide lines. The keys 1 to 5 choose the text and ` one of your own, q w e r t the font,
// and , . / and ] \ [ the alignment; z reloads the fonts.
class ScreenTestFonts : public ScreenTestPage
{
public:
    explicit ScreenTestFonts(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

private:
    void SetText(const CStdStr& sText);
    void SetFont(const CStdStr& sFontPath);
    void ShowOrEditCustomText();

    static inline CStdStr s_sCustomText;

    CStdStr m_sText;
    CStdStr m_sFontPath;
    BitmapText m_textSample;
    BitmapText m_textFontPath;
    Quad m_quadHorizontal;
    Quad m_quadVertical;
};
