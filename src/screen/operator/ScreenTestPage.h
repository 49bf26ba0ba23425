#pragma once

#include "actor/AutoActor.h"
#include "actor/BGAnimation.h"
#include "screen/Screen.h"
#include "widget/HelpDisplay.h"

#include <vector>

// One of the developers' pages, framed as the operator's pages are: the theme's background, title bar and footer, and
// a help line with the tips of the metric "HelpText", shown in turn, that name the page's keys. All are found under
// the page's name, and stand where every page has them. The page adds its own actors after these.
class ScreenTestPage : public Screen
{
public:
    explicit ScreenTestPage(const CStdStr& sName);

    // Tips of a host that passes its page the keys it does not take itself; they come after the page's own.
    void AddTips(const std::vector<CStdStr>& asTips);

private:
    BGAnimation m_Background;
    AutoActor m_Header;
    AutoActor m_Footer;
    HelpDisplay m_textHelp;
    std::vector<CStdStr> m_asTips;
};
