/*
 * Shows one sample text and lets keys change its wording, font and alignment. Input looks the key
 * up in the three tables and hands the result to the sample, to SetText or to SetFont. SetFont
 * ends in SetText, so a new font lays the current text out again. The custom text is static and so
 * outlives the page.
 */
#include "screen/operator/ScreenTestFonts.h"

#include "display/CoreTextureManager.h"
#include "screen/ScreenManager.h"
#include "theme/FontCharAliases.h"
#include "theme/FontManager.h"
#include "theme/ThemeManager.h"

#include <map>

REGISTER_SCREEN(ScreenTestFonts);

namespace
{
constexpr ScreenMessage MSG_EditTextDone = 101;
constexpr const char* FIRST_FONT = "Common normal";

const std::map<DeviceButton, const char*> ALIGNMENTS = {{',', "horizalign,left"},   {'.', "horizalign,center"},
                                                        {'/', "horizalign,right"},  {']', "vertalign,top"},
                                                        {'\\', "vertalign,middle"}, {'[', "vertalign,bottom"}};
const std::map<DeviceButton, const char*> SAMPLES = {
    {'1', "Waaai"}, {'2', "WAAI &#9769;"}, {'3', "WAAI &#93bc;"}, {'4', "WAAI\nWAAI"}, {'5', "WAAI &#93bc;\nWAAI"}};
const std::map<DeviceButton, const char*> FONTS = {
    {'q', "_shared2"}, {'w', FIRST_FONT}, {'e', "MusicList titles"}, {'r', "_shared1"}, {'t', "ScreenRanking letters"}};
} // namespace

ScreenTestFonts::ScreenTestFonts(const CStdStr& sName) : ScreenTestPage(sName), m_sText("Foo")
{
    m_textSample.SetXY(320, 240);
    AddChild(&m_textSample);

    m_quadHorizontal.SetXY(320, 240);
    m_quadHorizontal.SetZoomX(400);
    AddChild(&m_quadHorizontal);

    m_quadVertical.SetXY(320, 240);
    m_quadVertical.SetZoomY(50);
    m_quadVertical.SetDiffuse({0, 1, 0, 0.8f});
    AddChild(&m_quadVertical);

    m_textFontPath.LoadFromFont(THEME->GetPathF(FIRST_FONT));
    m_textFontPath.SetXY(320, 340);
    m_textFontPath.SetZoom(0.5f);
    AddChild(&m_textFontPath);

    // Comes after m_textFontPath has its font, because SetFont writes the path into that text. It
    // also puts the initial "Foo" on the screen.
    SetFont(THEME->GetPathF(FIRST_FONT));
}

void ScreenTestFonts::SetText(const CStdStr& sText)
{
    // The text is kept with its markers unreplaced: SetFont passes it in again, and
    // ShowOrEditCustomText compares it with the custom text. Only the copy has its markers
    // replaced.
    m_sText = sText;
    CStdStr sShown = sText;
    FontCharAliases::ReplaceMarkers(sShown);

    m_textSample.SetShadowLength(0);
    // The same text would not be laid out again.
    m_textSample.SetText("");
    m_textSample.SetText(sShown);
}

void ScreenTestFonts::SetFont(const CStdStr& sFontPath)
{
    m_sFontPath = sFontPath;
    m_textSample.LoadFromFont(sFontPath);
    m_textFontPath.SetText(sFontPath);
    SetText(m_sText);
}

void ScreenTestFonts::ShowOrEditCustomText()
{
    // The first press brings the custom text back; a press while it is already shown opens the
    // editor.
    if (m_sText != s_sCustomText)
        return SetText(s_sCustomText);
    // The callback only stores the answer. The sample changes when MSG_EditTextDone reaches
    // HandleScreenMessage.
    SCREENMAN->TextEntry(MSG_EditTextDone, "Edit text.", s_sCustomText,
                         [](const CStdStr& sAnswer) { s_sCustomText = sAnswer; });
}

void ScreenTestFonts::Input(const ScreenInput& input)
{
    if (!input.IsFirstPress())
        return;

    const DeviceButton key = input.DeviceI.button;
    if (ALIGNMENTS.contains(key))
        m_textSample.RunCommands(ALIGNMENTS.at(key));
    else if (SAMPLES.contains(key))
        SetText(SAMPLES.at(key));
    else if (FONTS.contains(key))
        SetFont(THEME->GetPathF(FONTS.at(key)));
    else if (key == '`')
        ShowOrEditCustomText();
    else if (key == 'z')
    {
        // The sample is loaded again from the remembered path after both reloads, so that it is
        // laid out with the fresh font.
        FONT->ReloadFonts();
        TEXTUREMAN->ReloadAll();
        SetFont(m_sFontPath);
    }
}

void ScreenTestFonts::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_EditTextDone)
        SetText(s_sCustomText);
}
