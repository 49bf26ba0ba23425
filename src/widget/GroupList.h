#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"

#include <deque>
#include <vector>

// A column of song groups that scrolls to keep its selection in view. Its metrics are those of "GroupList".
class GroupList : public ActorFrame
{
public:
    static constexpr int MAX_GROUPS_ONSCREEN = 7;

    // Once. The first name is the entry for all music; the others must be groups of the library.
    void Load(const std::vector<CStdStr>& asGroupNames);

    void SetSelection(int iIndex);
    // Both wrap.
    void Up() { Move(-1); }
    void Down() { Move(+1); }
    int GetSelection() const { return m_iSelection; }
    const CStdStr& GetSelectionName() const { return m_Items.at(m_iSelection).sName; }
    bool IsItemVisible(int iIndex) const { return iIndex >= m_iTop && iIndex < m_iTop + MAX_GROUPS_ONSCREEN; }

    void TweenOnScreen();
    void TweenOffScreen();

private:
    struct Item
    {
        void RunOnBarAndLabel(const CStdStr& sCommands);
        void Slide(float fDelay, TweenType type, float fToX);
        void FitLabel();

        CStdStr sName;
        Sprite bar;
        BitmapText label;
        ActorFrame frame;
        bool bHidden = false;
    };

    int GetNumItems() const { return static_cast<int>(m_Items.size()); }
    void AddItem(const CStdStr& sName);
    void Move(int iStep);
    void BeforeChange();
    void AfterChange();

    ActorFrame m_ListFrame;
    std::deque<Item> m_Items;
    int m_iSelection = 0;
    int m_iTop = 0;
};
