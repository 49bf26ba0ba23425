/*
 * Builds a scrolling column of bars with labels and runs theme commands as items enter or leave
 * the view and gain or lose the focus. Every change of selection goes through SetSelection, which
 * takes the focus from the old item, picks the new top row, and lets AfterChange scroll the frame
 * and update the items. Load comes first and needs at least one name, because the selected item is
 * looked up with a range check that throws.
 */
#include "widget/GroupList.h"

#include "core/MathUtil.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "GroupList";
const ThemeMetric<float> START_X(GROUP, "StartX");
const ThemeMetric<float> START_Y(GROUP, "StartY");
const ThemeMetric<float> SPACING_X(GROUP, "SpacingX");
const ThemeMetric<float> SPACING_Y(GROUP, "SpacingY");
const ThemeMetric<CStdStr> SCROLL_TWEEN_COMMAND(GROUP, "ScrollTweenCommand");
const ThemeMetric<CStdStr> SHOW_ITEM_COMMAND(GROUP, "ShowItemCommand");
const ThemeMetric<CStdStr> HIDE_ITEM_COMMAND(GROUP, "HideItemCommand");
const ThemeMetric<CStdStr> GAIN_FOCUS_ITEM_COMMAND(GROUP, "GainFocusItemCommand");
const ThemeMetric<CStdStr> LOSE_FOCUS_ITEM_COMMAND(GROUP, "LoseFocusItemCommand");
const ThemeMetric<CStdStr> GAIN_FOCUS_GROUP_COMMAND(GROUP, "GainFocusGroupCommand");
const ThemeMetric<CStdStr> LOSE_FOCUS_GROUP_COMMAND(GROUP, "LoseFocusGroupCommand");

constexpr float LABEL_ZOOM = 0.8f;
constexpr float LABEL_SHADOW = 2;
constexpr float OFF_SCREEN_X = 400;
constexpr float SLIDE_SECONDS = 0.2f;
constexpr float DELAY_PER_ROW = 0.1f;
constexpr float SELECTION_LINGER_SECONDS = 1;
} // namespace

void GroupList::Item::RunOnBarAndLabel(const CStdStr& sCommands)
{
    bar.RunCommands(sCommands);
    label.RunCommands(sCommands);
}

void GroupList::Item::Slide(float fDelay, TweenType type, float fToX)
{
    // Moves the bar and the label, not their frame. The first tween sets nothing and so serves as
    // the delay; the second does the sliding.
    for (Actor* pPart : frame.GetChildren())
    {
        pPart->BeginTweening(fDelay, type);
        pPart->BeginTweening(SLIDE_SECONDS, type);
        pPart->SetX(fToX);
    }
}

void GroupList::Item::FitLabel()
{
    // Long names are squeezed in width only. On a bar 200 wide, a label of 400 gets a zoom of 0.5,
    // while one of 200 keeps 0.8.
    label.SetZoomX(std::min(LABEL_ZOOM, bar.GetZoomedWidth() / label.GetUnzoomedWidth()));
    label.SetZoomY(LABEL_ZOOM);
}

void GroupList::Load(const std::vector<CStdStr>& asGroupNames)
{
    AddChild(&m_ListFrame);
    for (const CStdStr& sName : asGroupNames)
        AddItem(sName);
    AfterChange();
}

void GroupList::AddItem(const CStdStr& sName)
{
    const int iIndex = GetNumItems();
    // The frames keep pointers to the actors inside the items. A deque does not move its elements
    // when it grows at the end, so those pointers stay valid.
    Item& item = m_Items.emplace_back();
    item.sName = sName;
    // The opposite of the truth, so that the first AfterChange shows or hides every item.
    item.bHidden = IsItemVisible(iIndex);

    item.bar.Load(THEME->GetPathG(GROUP, "bar"));
    item.label.LoadFromFont(THEME->GetPathF(GROUP, "label"));
    item.label.SetShadowLength(LABEL_SHADOW);
    item.label.SetText(SongManager::ShortenGroupName(sName));
    // The first entry stands for all music and is no group, so no group colour is looked up for
    // it.
    if (iIndex == 0)
        item.label.SetRainbow(true);
    else
        item.label.SetDiffuse(SONGMAN->GetGroupColor(sName));
    item.FitLabel();

    item.frame.AddChild(&item.bar);
    item.frame.AddChild(&item.label);
    for (Actor* pPart : item.frame.GetChildren())
        pPart->SetXY(START_X + iIndex * SPACING_X, START_Y + iIndex * SPACING_Y);
    m_ListFrame.AddChild(&item.frame);
}

void GroupList::Move(int iStep)
{
    int iIndex = m_iSelection + iStep;
    WrapInt(iIndex, GetNumItems());
    SetSelection(iIndex);
}

void GroupList::SetSelection(int iIndex)
{
    // Must run while m_iSelection is still the old index, since it takes the focus from that item.
    BeforeChange();
    m_iSelection = iIndex;
    // Keeps the selection in the middle row where possible. Of 20 items, index 10 gives top row 7,
    // index 1 gives 0 and index 19 gives 13. The inner max keeps the upper bound from going below
    // 0 when there are fewer than seven items.
    m_iTop = std::clamp(iIndex - MAX_GROUPS_ONSCREEN / 2, 0, std::max(GetNumItems() - MAX_GROUPS_ONSCREEN, 0));
    AfterChange();
}

void GroupList::BeforeChange()
{
    Item& selected = m_Items.at(m_iSelection);
    selected.RunOnBarAndLabel(LOSE_FOCUS_ITEM_COMMAND);
    selected.frame.RunCommands(LOSE_FOCUS_GROUP_COMMAND);
}

void GroupList::AfterChange()
{
    m_ListFrame.StopTweening();
    m_ListFrame.RunCommands(SCROLL_TWEEN_COMMAND);
    // Set after the scroll command, so that it becomes the target of a tween which that command
    // begins.
    m_ListFrame.SetY(-SPACING_Y * m_iTop);

    for (int i = 0; i < GetNumItems(); ++i)
    {
        Item& item = m_Items[i];
        const bool bVisible = IsItemVisible(i);
        // The commands run only when visibility changes, so items that stay in view do not replay
        // them.
        if (bVisible && item.bHidden)
        {
            item.RunOnBarAndLabel(SHOW_ITEM_COMMAND);
            // The show command can change the label's zoom, so the fit is applied again.
            item.FitLabel();
        }
        else if (!bVisible && !item.bHidden)
            item.RunOnBarAndLabel(HIDE_ITEM_COMMAND);
        item.bHidden = !bVisible;
    }

    Item& selected = m_Items.at(m_iSelection);
    selected.RunOnBarAndLabel(GAIN_FOCUS_ITEM_COMMAND);
    selected.frame.RunCommands(GAIN_FOCUS_GROUP_COMMAND);
}

void GroupList::TweenOnScreen()
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        Item& item = m_Items[i];
        item.bar.SetX(OFF_SCREEN_X);
        item.label.SetX(OFF_SCREEN_X);
        // The third visible row waits 0.2 seconds. Rows above the view would get a negative delay,
        // so theirs is 0.
        item.Slide(std::max(i - m_iTop, 0) * DELAY_PER_ROW, TWEEN_BOUNCE_END, 0);
        if (IsItemVisible(i))
            continue;
        item.RunOnBarAndLabel(HIDE_ITEM_COMMAND);
        item.frame.FinishTweening();
    }
}

void GroupList::TweenOffScreen()
{
    // The visible items are consecutive from m_iTop, so the loop can end at the first one out of
    // view.
    for (int i = m_iTop; i < GetNumItems() && IsItemVisible(i); ++i)
    {
        // The seventh row starts to leave after 0.6 seconds at the latest, so the selected one
        // goes last, after a full second.
        const float fDelay = i == m_iSelection ? SELECTION_LINGER_SECONDS : (i - m_iTop) * DELAY_PER_ROW;
        m_Items[i].Slide(fDelay, TWEEN_BOUNCE_BEGIN, OFF_SCREEN_X);
    }
}
