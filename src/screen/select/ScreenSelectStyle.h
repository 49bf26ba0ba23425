#pragma once

#include "screen/select/ScreenSelect.h"
#include "sound/CoreSound.h"

#include <vector>

// A row of styles with one selection for all players, and a picture and a description of the selected one.
// The first Start decides. With no style to play it leaves for the theme's initial screen.
class ScreenSelectStyle : public ScreenSelect
{
public:
    explicit ScreenSelectStyle(const CStdStr& sName);

    void MenuLeft(PlayerNumber) override { Move(-1); }
    void MenuRight(PlayerNumber) override { Move(1); }
    void MenuStart(PlayerNumber pn) override;

protected:
    int GetSelectionIndex(PlayerNumber) const override { return m_iSelection; }
    void UpdateSelectableChoices() override;

private:
    // All are owned as children.
    struct Entry
    {
        Actor* pIcon = nullptr;      // the choice's name, where the theme has no icon
        CoreColor playableColor;     // of the icon
        std::vector<Actor*> details; // the picture and the info, where the theme has them
    };

    Actor& AddSprite(const CStdStr& sPath, const CStdStr& sID);
    void LoadIcon(int iChoice);
    void LoadDetails(const char* szElement, const char* szID);
    void LoadPremium();
    // The first playable choice from there on in that direction, or -1.
    int FindPlayable(int iFrom, int iStep) const;
    void Move(int iStep);
    void Select(int iChoice);

    std::vector<Entry> m_Entries;
    std::vector<Actor*> m_Notices; // the warning, the explanation and the premium
    Actor* m_pExplanation = nullptr;
    CoreSound m_soundChange;
    int m_iSelection = 0;
};
