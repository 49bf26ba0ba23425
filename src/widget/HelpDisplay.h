#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"

#include <vector>

// A line of help that shows its tips in turn. Name it before Load: the name is its metrics group and its font.
class HelpDisplay : public ActorFrame
{
public:
    void Load();
    void Update(float fDeltaTime) override;

    // An alternate is shown when the font lacks a character of its tip; the lists are equally long.
    // Setting the same tips again does not restart them.
    void SetTips(const std::vector<CStdStr>& asTips, const std::vector<CStdStr>& asAlternateTips);
    void SetTips(const std::vector<CStdStr>& asTips) { SetTips(asTips, asTips); }
    const CStdStr& GetShownTip() const { return m_textTip.GetText(); }

private:
    BitmapText m_textTip;
    std::vector<CStdStr> m_asTips;
    std::vector<CStdStr> m_asAlternateTips;
    size_t m_iNextTip = 0;
    float m_fSecondsUntilSwitch = 0;
};
