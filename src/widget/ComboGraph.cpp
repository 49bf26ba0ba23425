/*
 * Draws each combo that is long enough as a cropped copy of one stage-wide graphic, then writes
 * the greatest count over the middle of each bar that reaches it. Load converts seconds to
 * fractions of the stage, which MakeBar turns into crops. The frame owns the bars and numbers it
 * creates.
 */
#include "widget/ComboGraph.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/StageStats.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr int MIN_COMBO_TO_SHOW = 5;
constexpr float GROW_SECONDS = 0.5f;

// The threshold, the search for the maximum and the printed number all use this count, without the
// rollover.
int GetStageCount(const StageStats::Combo_t& combo)
{
    return combo.cnt - combo.rollover;
}

// The graphic spans the whole stage; start and size are fractions of it.
std::unique_ptr<Sprite> MakeBar(const CStdStr& sElement, float fStart, float fSize)
{
    auto pBar = std::make_unique<Sprite>();
    pBar->SetName("ComboBar");
    pBar->Load(THEME->GetPathG(sElement));
    // Both pairs of crops leave fSize visible, so the bar starts in the middle and slides to its
    // place. With start 0.2 and size 0.4 the crops go from 0.3 and 0.3 to 0.2 on the left and 0.4
    // on the right.
    pBar->SetCropLeft((1 - fSize) / 2);
    pBar->SetCropRight((1 - fSize) / 2);
    pBar->BeginTweening(GROW_SECONDS);
    pBar->SetCropLeft(fStart);
    pBar->SetCropRight(1 - (fStart + fSize));
    return pBar;
}
} // namespace

void ComboGraph::Load(const CStdStr& sPath, const StageStats& stats, PlayerNumber pn)
{
    ASSERT(m_SubActors.size() == 0);
    const std::vector<StageStats::Combo_t>& combos = stats.ComboList[pn];
    const float fStageSeconds = stats.fLastSecond[pn] - stats.fFirstSecond[pn];
    // Past this point the maximum needs at least one combo, and the fractions divide by the
    // length.
    if (combos.empty() || fStageSeconds <= 0)
        return;

    const int iMaxCount = GetStageCount(std::ranges::max(combos, {}, GetStageCount));
    std::vector<float> vfMaxBarXs;
    for (int i = 0; i < std::ssize(combos); ++i)
    {
        const StageStats::Combo_t& combo = combos[i];
        if (GetStageCount(combo) < MIN_COMBO_TO_SHOW)
            continue;
        LOG->Trace("combo %i is %f+%f", i, combo.fStartSecond, combo.fSizeSeconds);

        // Combos that tie for the maximum are all marked and numbered. If even the maximum is
        // below 5, nothing is shown.
        const bool bMax = GetStageCount(combo) == iMaxCount;
        const float fStart = (combo.fStartSecond - stats.fFirstSecond[pn]) / fStageSeconds;
        const float fSize = combo.fSizeSeconds / fStageSeconds;
        const Sprite& bar = AddOwnedChild(MakeBar(sPath + (bMax ? " max" : " normal"), fStart, fSize));
        // Measured from the middle of the graphic: start 0.2 and size 0.4 on a width of 300 give
        // (0.4 - 0.5) * 300 = -30.
        if (bMax)
            vfMaxBarXs.push_back((fStart + fSize / 2 - 0.5f) * bar.GetUnzoomedWidth());
    }

    // After all the bars, so that none covers a number.
    for (float fX : vfMaxBarXs)
    {
        BitmapText& number = AddOwnedChild(std::make_unique<BitmapText>());
        number.SetName("ComboMaxNumber");
        number.LoadFromFont(THEME->GetPathF(sPath));
        number.SetX(fX);
        number.SetText(FormatString("%i", iMaxCount));
        ActorUtil::OnCommand(number, m_sName);
    }
}
