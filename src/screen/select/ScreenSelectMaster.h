#pragma once

#include "screen/select/ScreenSelect.h"
#include "sound/CoreSound.h"
#include "sound/RandomSample.h"

#include <array>
#include <functional>
#include <vector>

class ActorScroller;

// A choice screen whose whole look comes from the theme: icons and previews for each choice, cursors, an optional
// scroller, up to two pages, and the order in which each direction walks the choices. Players choose together or each
// for themselves; on the second page always together.
class ScreenSelectMaster : public ScreenSelect
{
public:
    explicit ScreenSelectMaster(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void HandleScreenMessage(ScreenMessage message) override;

    void MenuUp(PlayerNumber pn) override { Navigate(pn, DIR_UP); }
    void MenuDown(PlayerNumber pn) override { Navigate(pn, DIR_DOWN); }
    void MenuLeft(PlayerNumber pn) override { Navigate(pn, DIR_LEFT); }
    void MenuRight(PlayerNumber pn) override { Navigate(pn, DIR_RIGHT); }
    // Refused on a choice that can't be played, which a player is left on only when no other can be reached.
    void MenuStart(PlayerNumber pn) override;

protected:
    int GetSelectionIndex(PlayerNumber pn) const override { return m_iChoice[pn]; }
    void UpdateSelectableChoices() override;
    bool IsChoiceFinal() const override { return m_bAllChosen; }

private:
    static constexpr int NUM_PAGES = 2;

    enum Direction
    {
        DIR_UP,
        DIR_DOWN,
        DIR_LEFT,
        DIR_RIGHT,
        DIR_AUTO, // away from a choice that can't be played
        NUM_DIRECTIONS
    };

    // All are owned as children.
    using Actors = std::vector<Actor*>;

    // What follows one player's selection. When the players share there is one, which follows player 1's;
    // otherwise one for each who had joined when the screen was made.
    struct View
    {
        PlayerNumber pn = PLAYER_1;
        CStdStr sIDSuffix;   // "P1", or empty when shared
        CStdStr sFileSuffix; // " P1"
        Actors cursors;
        std::vector<Actors> previews; // by choice
        ActorScroller* pScroller = nullptr;
    };

    struct Page
    {
        Actor* pMore = nullptr;
        Actor* pExplanation = nullptr;
    };

    int GetNumChoices() const { return static_cast<int>(m_aModeChoices.size()); }
    Actor* LoadElement(ActorFrame& parent, const CStdStr& sElement, const CStdStr& sID);
    CStdStr GetFirstFileSuffix() const;
    int CountParts(const char* szCountName, const std::function<CStdStr(int)>& GetElement) const;
    void LoadViews();
    void LoadScroller(View& view);
    void LoadChoiceElements();
    void LoadOptionOrder(Direction dir);

    void Run(const Actors& actors, const CStdStr& sCommandName) const;
    void PlaceCursors(const View& view) const;
    void FocusScrollItems(const View& view) const;
    void TweenOnScreen();
    void TweenOffScreen();

    int GetPage(int iChoice) const { return iChoice < m_iNumChoicesOnPage1 ? 0 : 1; }
    int GetCurrentPage() const;
    bool PlayersActTogether() const { return m_bShared || GetCurrentPage() == 1; }
    bool IgnoresInput(PlayerNumber pn) const { return m_fLockInputSeconds > 0 || m_bChosen[pn]; }
    void Navigate(PlayerNumber pn, Direction dir);
    bool Move(PlayerNumber pn, Direction dir);
    bool ChangeSelection(PlayerNumber pn, int iNewChoice);
    bool ChangePage(int iNewChoice);
    void FinishPageChange();
    float ChooseForPlayer(PlayerNumber pn);

    const bool m_bShared;
    const int m_iNumChoicesOnPage1;
    std::array<std::vector<int>, NUM_DIRECTIONS> m_OptionOrder; // where a move leads from each choice
    std::array<Page, NUM_PAGES> m_Pages;
    std::vector<Actors> m_Icons; // by choice
    std::vector<View> m_Views;
    CoreSound m_soundChange;
    RandomSample m_soundChallenge;
    PerPlayer<int> m_iChoice{};
    PerPlayer<bool> m_bChosen{};
    bool m_bAllChosen = false;
    float m_fLockInputSeconds = 0;
};

// The same screen, under the name that themes use for choosing a style with it.
class ScreenSelectStyle5th : public ScreenSelectMaster
{
public:
    using ScreenSelectMaster::ScreenSelectMaster;
};
