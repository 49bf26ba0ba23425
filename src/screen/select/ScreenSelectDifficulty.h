#pragma once

#include "screen/select/ScreenSelect.h"
#include "sound/CoreSound.h"
#include "sound/RandomSample.h"

#include <array>
#include <vector>

// Pictures of difficulties and modes on two pages that slide sideways. On the first page each player chooses alone,
// except that a joint choice (a course mode, or rave) takes everyone along; on the second they move and choose as one.
class ScreenSelectDifficulty : public ScreenSelect
{
public:
    explicit ScreenSelectDifficulty(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void HandleScreenMessage(ScreenMessage message) override;

    // Both throw CoreException when they lead to a page on which nothing can be played.
    void MenuLeft(PlayerNumber pn) override { Move(pn, -1); }
    void MenuRight(PlayerNumber pn) override { Move(pn, 1); }
    void MenuStart(PlayerNumber pn) override;

protected:
    int GetSelectionIndex(PlayerNumber pn) const override { return m_Sides[pn].iChoice; }
    void UpdateSelectableChoices() override;
    bool IsChoiceFinal() const override { return m_bAllChosen; }

    virtual void TweenOnScreen();
    virtual void TweenOffScreen();

private:
    static constexpr int NUM_PAGES = 2;

    struct Card
    {
        Sprite picture;
        Sprite info;
    };

    struct Page
    {
        int iBegin = 0; // its choices, up to but not including the end
        int iEnd = 0;
        Sprite more;
        Sprite explanation;
    };

    struct Side
    {
        int iChoice = 0; // counted over both pages
        bool bChosen = false;
        bool bHasCursor = false; // not if the player joined after the screen was made
        Sprite shadow;
        Sprite cursor;
        Sprite ok;
    };

    void LoadSprite(Sprite& sprite, const CStdStr& sElement, const CStdStr& sID);
    void LoadFrameOfSheet(Sprite& sprite, const CStdStr& sElement, const CStdStr& sID, int iFrame);
    void LoadPage(int iPage);
    void LoadCursor(PlayerNumber pn);
    void PlaceCursor(PlayerNumber pn);

    bool IsJoint(int iChoice) const;
    bool AnyoneHasChosen() const { return m_Sides[PLAYER_1].bChosen || m_Sides[PLAYER_2].bChosen; }
    bool IsStillChoosing(PlayerNumber pn) const;
    // The first choice of the current page, from there on in that direction, that is still open; or -1.
    int FindOpenChoice(int iFrom, int iStep) const;
    void Move(PlayerNumber pn, int iStep);
    void SetChoice(PlayerNumber pn, int iChoice, bool bSwitchingPages);
    void ChangePage(int iNewPage);
    void Choose(PlayerNumber pn);
    void CloseJointChoices(PlayerNumber pnLeft);

    ActorFrame m_framePages;
    std::vector<Card> m_Cards;
    std::array<Page, NUM_PAGES> m_Pages;
    PerPlayer<Side> m_Sides;
    CoreSound m_soundChange;
    RandomSample m_soundChallenge;
    int m_iCurrentPage = 0;
    bool m_bAllChosen = false;
    float m_fLockInputSeconds;
};
