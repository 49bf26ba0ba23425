/*
 * Builds the frame shared by the developers' pages and collects their help tips. The constructor
 * sends the page's own tips through AddTips, so those a host adds later come behind them.
 */
#include "screen/operator/ScreenTestPage.h"

#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr float BARS_X = 320;
constexpr float HEADER_Y = 23;
constexpr float FOOTER_Y = 464;
} // namespace

ScreenTestPage::ScreenTestPage(const CStdStr& sName) : Screen(sName)
{
    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, "background"));
    AddChild(&m_Background);

    for (auto& [pBar, szName, fY] : {std::tuple(&m_Header, "header", HEADER_Y), {&m_Footer, "footer", FOOTER_Y}})
    {
        pBar->Load(THEME->GetPathG(m_sName, szName));
        (*pBar)->SetXY(BARS_X, fY);
        (*pBar)->RunCommands("playcommand,On");
        AddChild(pBar->Get());
    }

    m_textHelp.SetName("HelpDisplay", "Help");
    m_textHelp.Load();
    m_textHelp.SetXY(BARS_X, FOOTER_Y);
    AddTips(SplitString(THEME->GetMetric(m_sName, "HelpText"), "\n"));
    AddChild(&m_textHelp);
}

void ScreenTestPage::AddTips(const std::vector<CStdStr>& asTips)
{
    // The widget is given the whole list each time, as m_asTips is where the tips add up.
    m_asTips.insert(m_asTips.end(), asTips.begin(), asTips.end());
    m_textHelp.SetTips(m_asTips);
}
