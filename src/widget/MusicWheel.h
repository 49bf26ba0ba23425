#pragma once

#include "core/CoreTimer.h"
#include "sound/CoreSound.h"
#include "widget/MusicWheelItem.h"
#include "widget/ScrollBar.h"
#include "widget/WheelItemData.h"

enum WheelState : int
{
    WHEEL_IDLE,
    WHEEL_SORT_FLYING_OFF,
    WHEEL_SORT_FLYING_ON,
    WHEEL_TWEENING_ON,
    WHEEL_TWEENING_OFF,
    WHEEL_OFF_SCREEN,
    WHEEL_ROULETTE_SPINNING,
    WHEEL_ROULETTE_SLOWING,
    WHEEL_RANDOM_SPINNING,
    WHEEL_LOCKED // the choice is fixed; the wheel only bounces
};

// Either of the two extra stages; and one on which the players have no say in the song.
bool IsAnExtraStage();
bool IsSongForced();

// The circular list from which songs and courses are chosen. It holds a list for every sort order and shows the one
// that the game state names, with at most one section open. There is always a selected entry.
//
// It posts MSG_WheelSelectionChanged, MSG_WheelSortChanging and MSG_WheelSortChanged to the top screen.
// MusicWheel.cpp holds the lists and the selection, MusicWheelMotion.cpp how they move and are drawn.
class MusicWheel : public ActorFrame
{
public:
    // Once, after the name is set. Settles the game state's sort order and, on an extra stage, its song, charts and
    // options.
    void Load();

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void TweenOnScreen(bool bChangingSort = false);
    void TweenOffScreen(bool bChangingSort = false);

    // Holds a direction, -1 up or +1 down, until it is called with 0.
    void Move(int iDirection);
    // True when a song or a course was chosen; false when the wheel dealt with the press itself.
    bool Select();
    // False when the wheel is busy, or there is nothing to change to.
    bool ChangeSort(SortOrder so);
    bool NextSort();
    void StartRoulette();
    // Locks on a random song of the current list or, if that has none, of the roulette's.
    void StartRandom();

    // These open the entry's section. False when the current sort order has no such entry.
    bool SelectSong(const Song* pSong);
    bool SelectCourse(Course* pCourse);
    bool SelectSortItem(SortOrder so);
    bool SelectStartingItem();

    const WheelItemData& GetSelectedItem() const { return *m_CurWheelItemData[m_iSelectedIndex]; }
    // A portal gives another song every time.
    Song* GetSelectedSong() const;
    WheelState GetState() const { return m_State; }
    bool IsSettled() const;
    bool IsRouletting() const;
    // A direction has been held for long enough to repeat.
    bool IsMoving() const { return m_iMoveDirection != 0 && m_fRepeatDelayLeft == 0; }

    void RefreshRows();
    void RefreshAllGrades();

private:
    void LoadElements();
    void BuildLists(Song* pExtraSong);
    // SORT_INVALID stands for the current order.
    void OpenSection(CStdStr sSection, SortOrder so = SORT_INVALID);
    template <typename Predicate>
    bool SelectFirst(Predicate matches);
    void ShowNewSort();
    Song* PickRandomSong() const;
    void Lock();

    void StepSelection(int iDirection);
    void UpdateScrollBar();
    void LeaveTimedState();
    void SlowRouletteDown();
    void UpdateSpring(float fDeltaTime);
    void UpdateSpin(float fDeltaTime);
    int GetNumRows() const { return static_cast<int>(m_VisibleItems.size()); }
    int GetNumShownItems() const { return static_cast<int>(m_CurWheelItemData.size()); }
    void SetItemPosition(int iRow);
    void DrawRow(int iRow);
    void TweenParts(const CStdStr& sWay, bool bChangingSort);
    void WaitForTweens(bool bChangingSort);

    std::array<WheelItemList, NUM_SORT_ORDERS> m_ItemsBySort;
    const WheelItemData m_EmptyNotice = WheelItemData::MakeEmptyNotice();
    std::vector<const WheelItemData*> m_CurWheelItemData;
    CStdStr m_sOpenSection;
    int m_iSelectedIndex = 0;
    SortOrder m_PrevSortOrder = SORT_INVALID;

    WheelState m_State = WHEEL_IDLE;
    float m_fTimeLeftInState = 0;
    float m_fPositionOffset = 0; // in rows, from where the selection belongs
    int m_iMoveDirection = 0;
    float m_fRepeatDelayLeft = 0;
    float m_fSpinSpeed = 0;      // rows a second
    float m_fLockedVelocity = 0; // likewise
    int m_iSwitchesLeftInSpinDown = 0;
    CoreTimer m_RepeatSoundTimer;

    ScrollBar m_ScrollBar;
    Sprite m_Highlight;
    std::vector<MusicWheelItem> m_VisibleItems; // the middle one shows the selection
    CoreSound m_soundChange;
    CoreSound m_soundSort;
    CoreSound m_soundExpand;
    CoreSound m_soundLocked;
};
