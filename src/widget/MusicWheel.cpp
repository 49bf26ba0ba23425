/*
 * Builds the entries of every sort order up front and shows a filtered view of one list: section
 * headers, entries without a section and those of the open section. The view holds pointers into
 * the lists. SelectFirst finds an entry and OpenSection refills the view and the rows around it.
 * Select reports a chosen song, course or portal to its caller and handles the other entries
 * itself. A sort change has two halves: ChangeSort sends the old view off the screen, and
 * ShowNewSort brings on the new one. m_State decides which requests are obeyed.
 */
#include "widget/MusicWheel.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongUtil.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"
#include "widget/SortKinds.h"
#include "widget/WheelListBuilder.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "MusicWheel";
constexpr int MAX_ROWS = 25;
constexpr SortOrder SORT_CYCLE[] = {SORT_GROUP, SORT_TITLE, SORT_BPM, SORT_PLAYERS_BEST, SORT_ARTIST};

constexpr int FEWEST_SLOW_SWITCHES = 2;
constexpr int MOST_SLOW_SWITCHES = 5;
constexpr float FIRST_SLOW_SWITCH_SECONDS = 0.1f;
constexpr float RANDOM_SPIN_FACTOR = 20;
constexpr float RANDOM_LANDING_OFFSET = 0.3f;

// A random pick gives up its wishes one by one, at these tries.
constexpr int TRIES_WITHIN_SECTION = 250;
constexpr int TRIES_WITH_DIFFICULTIES = 500;
constexpr int TRIES_WITHOUT_TRAINING = 900;
constexpr int MAX_TRIES = 1000;

// Gives the stage's song, or null on an ordinary stage.
Song* SetUpExtraStage()
{
    if (!IsAnExtraStage())
        return nullptr;
    if (GAMESTATE->m_sChosenGroup.empty() && !PREFSMAN->m_bPickExtraStage)
    {
        ASSERT(GAMESTATE->m_pCurSong);
        GAMESTATE->m_sChosenGroup = GAMESTATE->m_pCurSong->m_sGroupName;
    }

    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
    PlayerOptions playerOptions;
    SONGMAN->GetExtraStageInfo(GAMESTATE->IsExtraStage2(), GAMESTATE->GetCurrentStyle(), pSong, pSteps, playerOptions,
                               GAMESTATE->m_SongOptions);
    GAMESTATE->m_pCurSong = GAMESTATE->m_pChosenSong = pSong;
    for (PlayerNumber pn : HumanPlayers())
    {
        GAMESTATE->m_pCurSteps[pn] = pSteps;
        GAMESTATE->m_PlayerOptions[pn] = playerOptions;
        GAMESTATE->m_ChosenDifficulty[pn] = pSteps->GetDifficulty();
    }
    return pSong;
}

// Course modes fix the order, whatever was used before. Otherwise the last order is kept unless it
// is a menu, which would be no list of songs to start on. An unknown name in the theme falls back
// to SORT_GROUP.
SortOrder GetStartingSort()
{
    switch (GAMESTATE->m_PlayMode)
    {
    case PLAY_MODE_NONSTOP: return SORT_NONSTOP;
    case PLAY_MODE_ONI: return SORT_ONI;
    case PLAY_MODE_ENDLESS: return SORT_ENDLESS;
    default: break;
    }
    if (GAMESTATE->m_SortOrder != SORT_INVALID && !IsMenuSort(GAMESTATE->m_SortOrder))
        return GAMESTATE->m_SortOrder;

    const SortOrder so = StringToSortOrder(THEME->GetMetric("ScreenSelectMusic", "DefaultSort"));
    return so == SORT_INVALID ? SORT_GROUP : so;
}

void ForgetSongThatNoLongerFits()
{
    const Song* pSong = GAMESTATE->m_pCurSong;
    if (!pSong || IsAnExtraStage() || PREFSMAN->m_bEventMode)
        return;
    // With 3 arcade stages, a two-stage song still fits at stage index 1 (2 + 1 = 3) but is
    // dropped at index 2.
    if (SongManager::GetNumStagesForSong(pSong) + GAMESTATE->m_iStageIndex > PREFSMAN->m_iNumArcadeStages)
        GAMESTATE->m_pCurSong = nullptr;
}

bool HasEveryPlayersDifficulty(const Song& song)
{
    const auto isMet = [&](PlayerNumber pn)
    {
        const Difficulty dc = GAMESTATE->m_ChosenDifficulty[pn];
        return dc == DIFFICULTY_EDIT || dc == DIFFICULTY_INVALID ||
               song.HasStepsTypeAndDifficulty(GAMESTATE->GetCurrentStyle()->m_StepsType, dc);
    };
    return std::ranges::all_of(HumanPlayers(), isMet);
}

int DrawSlowSwitches()
{
    // The limits of 2 and 5 make iHalf 1 or 2, so RandomInt's range never ends below its start. A
    // metric of 3 gives 1 + 1 + 0 = 2 switches.
    const int iHalf =
        std::clamp(THEME->GetMetricI(GROUP, "RouletteSlowDownSwitches"), FEWEST_SLOW_SWITCHES, MOST_SLOW_SWITCHES) / 2;
    return iHalf + 1 + RandomInt(0, iHalf - 1);
}
} // namespace

bool IsAnExtraStage()
{
    return GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2();
}

bool IsSongForced()
{
    return (GAMESTATE->IsExtraStage() && !PREFSMAN->m_bPickExtraStage) || GAMESTATE->IsExtraStage2();
}

void MusicWheel::Load()
{
    LOG->Trace("MusicWheel::MusicWheel()");
    LOG->Trace("Current Song: %s", GAMESTATE->m_pCurSong ? GAMESTATE->m_pCurSong->GetSongDir().c_str() : "NULL");
    SONGMAN->UpdateRankingCourses();
    LoadElements();

    // Has to come before BuildLists, which takes the stage's song, and before the selection, which
    // looks for the current song.
    Song* pExtraSong = SetUpExtraStage();
    GAMESTATE->m_SortOrder = GetStartingSort();
    BuildLists(pExtraSong);

    ForgetSongThatNoLongerFits();
    if (!SelectStartingItem())
        OpenSection("");
}

void MusicWheel::LoadElements()
{
    m_VisibleItems = std::vector<MusicWheelItem>(std::clamp(THEME->GetMetricI(GROUP, "NumWheelItems"), 1, MAX_ROWS));

    m_Highlight.SetName("Highlight");
    m_Highlight.Load(THEME->GetPathG(GROUP, "highlight"));
    AddChild(&m_Highlight);
    ActorUtil::OnCommand(m_Highlight, GROUP);

    m_ScrollBar.SetX(THEME->GetMetricF(GROUP, "ScrollBarX"));
    m_ScrollBar.SetBarHeight(THEME->GetMetricI(GROUP, "ScrollBarHeight"));
    AddChild(&m_ScrollBar);

    m_soundChange.Load(THEME->GetPathS(GROUP, "change"), CoreSound::PRECACHE_YES);
    m_soundLocked.Load(THEME->GetPathS(GROUP, "locked"), CoreSound::PRECACHE_YES);
    m_soundSort.Load(THEME->GetPathS(GROUP, "sort"));
    m_soundExpand.Load(THEME->GetPathS(GROUP, "expand"));
}

void MusicWheel::BuildLists(Song* pExtraSong)
{
    SONGMAN->UpdateBest();
    SONGMAN->SortSongs();

    const WheelListBuilder builder(pExtraSong);
    CoreTimer timer;
    CStdStr sTimes;
    for (SortOrder so : EnumRange(NUM_SORT_ORDERS))
    {
        // The view points into these lists, so OpenSection has to refill it after they are
        // rebuilt.
        m_ItemsBySort[so] = builder.BuildWheelItemDatas(so);
        sTimes += FormatString("%i:%.3f ", so, timer.GetDeltaAndReset());
    }
    LOG->Trace("took: %s", sTimes.c_str());
}

void MusicWheel::OpenSection(CStdStr sSection, SortOrder so)
{
    // Taken before the view is cleared. Entries are compared by address, so a selection survives
    // within one order's list and otherwise falls to the first entry.
    const WheelItemData* pSelected = m_CurWheelItemData.empty() ? nullptr : &GetSelectedItem();
    m_sOpenSection = std::move(sSection);
    m_CurWheelItemData.clear();
    m_iSelectedIndex = 0;

    for (const WheelItemData& item : m_ItemsBySort[so == SORT_INVALID ? GAMESTATE->m_SortOrder : so])
    {
        if (item.m_Type != ITEM_SECTION && !item.m_sSectionName.empty() && item.m_sSectionName != m_sOpenSection)
            continue;
        if (item.m_pSong && GAMESTATE->m_PlayMode != PLAY_MODE_REGULAR && item.m_pSong->AllStepsAreBeginner())
            continue;
        // The entry isn't in the view yet, so the present count is the index that it is about to
        // get.
        if (&item == pSelected)
            m_iSelectedIndex = GetNumShownItems();
        m_CurWheelItemData.push_back(&item);
    }
    // The view must never be empty, as RefreshRows and GetSelectedItem count on an entry.
    if (m_CurWheelItemData.empty())
        m_CurWheelItemData.push_back(&m_EmptyNotice);
    RefreshRows();
}

void MusicWheel::RefreshRows()
{
    for (int iRow = 0; iRow < GetNumRows(); ++iRow)
    {
        // The selection sits in the middle row: with 13 rows and item 2 selected, row 0 asks for
        // -4, which wraps to 6 among 10 items. A view shorter than the wheel repeats itself.
        int iItem = m_iSelectedIndex - GetNumRows() / 2 + iRow;
        WrapInt(iItem, GetNumShownItems());
        m_VisibleItems[iRow].LoadFromWheelItemData(m_CurWheelItemData[iItem]);
    }
}

void MusicWheel::RefreshAllGrades()
{
    for (MusicWheelItem& row : m_VisibleItems)
        row.RefreshGrades();
}

// Searches the current order's whole list, closed sections included, and opens the section of the
// first match. A song that is listed in several sections is therefore found in the first. True
// means that the list has a match, even if OpenSection then filters it out.
template <typename Predicate>
bool MusicWheel::SelectFirst(Predicate matches)
{
    const WheelItemList& items = m_ItemsBySort[GAMESTATE->m_SortOrder];
    const auto item = std::ranges::find_if(items, matches);
    if (item == items.end())
        return false;

    // Opening a section keeps the selected entry selected, if it is shown at all.
    m_CurWheelItemData = {&*item};
    m_iSelectedIndex = 0;
    OpenSection(item->m_sSectionName);
    return true;
}

bool MusicWheel::SelectSong(const Song* pSong)
{
    // Without the null check, a null song would match the first entry that has no song, such as a
    // header.
    return pSong && SelectFirst([&](const WheelItemData& item) { return item.m_pSong == pSong; });
}

bool MusicWheel::SelectCourse(Course* pCourse)
{
    if (!pCourse)
        return false;
    // Set even if the list turns out not to hold the course.
    GAMESTATE->m_pCurCourse = pCourse;
    return SelectFirst([&](const WheelItemData& item) { return item.m_pCourse == pCourse; });
}

bool MusicWheel::SelectSortItem(SortOrder so)
{
    return SelectFirst(
        [so](const WheelItemData& item)
        {
            const WheelMenuEntry* pEntry = item.m_pMenuEntry.get();
            return pEntry && pEntry->m_SortOrder == so && pEntry->m_Choice.DescribesCurrentModeForAllPlayers();
        });
}

bool MusicWheel::SelectStartingItem()
{
    // Current comes before chosen and songs before courses; the first hit ends the search.
    if (SelectSong(GAMESTATE->m_pCurSong) || SelectSong(GAMESTATE->m_pChosenSong) ||
        SelectCourse(GAMESTATE->m_pCurCourse) || SelectCourse(GAMESTATE->m_pChosenCourse))
        return true;

    for (const WheelItemData& item : m_ItemsBySort[GAMESTATE->m_SortOrder])
    {
        if (SelectSong(item.m_pSong) || SelectCourse(item.m_pCourse))
            return true;
    }
    LOG->Trace("MusicWheel::MusicWheel() - No selectable songs or courses found in WheelData");
    return false;
}

Song* MusicWheel::GetSelectedSong() const
{
    // A portal draws anew at each call, so a caller that needs one and the same song must keep the
    // result.
    return GetSelectedItem().m_Type == ITEM_PORTAL ? PickRandomSong() : GetSelectedItem().m_pSong;
}

// Returns true when a song, portal or course is chosen, and false when the press was handled here
// or ignored. The spinning states come first, because during a spin the entry under the highlight
// isn't a choice yet.
bool MusicWheel::Select()
{
    LOG->Trace("MusicWheel::Select()");
    if (m_State == WHEEL_ROULETTE_SLOWING)
        return false;
    m_iMoveDirection = 0;

    if (m_State == WHEEL_ROULETTE_SPINNING)
    {
        m_State = WHEEL_ROULETTE_SLOWING;
        m_iSwitchesLeftInSpinDown = DrawSlowSwitches();
        m_fTimeLeftInState = FIRST_SLOW_SWITCH_SECONDS;
        return false;
    }
    if (m_State == WHEEL_RANDOM_SPINNING)
    {
        m_fPositionOffset = std::max(m_fPositionOffset, RANDOM_LANDING_OFFSET);
        Lock();
        SCREENMAN->PostMessageToTopScreen(MSG_WheelSelectionChanged);
        return false;
    }

    const WheelItemData& item = GetSelectedItem();
    switch (item.m_Type)
    {
    case ITEM_SONG:
    case ITEM_PORTAL:
    case ITEM_COURSE: return true;
    case ITEM_SECTION:
        m_soundExpand.Play();
        // Selecting the open section closes it, since an empty name opens none.
        OpenSection(item.m_sSectionName == m_sOpenSection ? CStdStr() : item.m_sSectionName);
        break;
    case ITEM_ROULETTE: StartRoulette(); break;
    case ITEM_RANDOM: StartRandom(); break;
    case ITEM_SORT:
        item.m_pMenuEntry->m_Choice.ApplyToAllPlayers();
        LOG->Trace("New sort order selected: %s - %d", item.m_pMenuEntry->m_sLabel.c_str(),
                   item.m_pMenuEntry->m_SortOrder);
        ChangeSort(item.m_pMenuEntry->m_SortOrder);
        break;
    }
    return false;
}

void MusicWheel::Lock()
{
    m_State = WHEEL_LOCKED;
    m_fLockedVelocity = 0;
    SCREENMAN->PlayStartSound();
}

// Refuses the order already in use, a menu with fewer than two entries, and a request in a state
// other than idle or flying on. The game state switches at once, but the view keeps the old
// entries until ShowNewSort.
bool MusicWheel::ChangeSort(SortOrder so)
{
    ASSERT(so < NUM_SORT_ORDERS);
    if (so == GAMESTATE->m_SortOrder || (IsMenuSort(so) && m_ItemsBySort[so].size() < 2))
        return false;
    if (m_State != WHEEL_IDLE && m_State != WHEEL_SORT_FLYING_ON)
        return false;

    SCREENMAN->PostMessageToTopScreen(MSG_WheelSortChanging);
    m_soundSort.Play();
    TweenOffScreen(true);
    m_PrevSortOrder = std::exchange(GAMESTATE->m_SortOrder, so);
    m_State = WHEEL_SORT_FLYING_OFF;
    return true;
}

bool MusicWheel::NextSort()
{
    if (IsMenuSort(GAMESTATE->m_SortOrder))
        return false;
    const size_t iNow = std::ranges::find(SORT_CYCLE, GAMESTATE->m_SortOrder) - SORT_CYCLE;
    // From SORT_ARTIST, index 4, the cycle returns to SORT_GROUP. An order outside it gives index
    // 5 and goes to SORT_TITLE.
    return ChangeSort(iNow < std::size(SORT_CYCLE) ? SORT_CYCLE[(iNow + 1) % std::size(SORT_CYCLE)] : SORT_TITLE);
}

void MusicWheel::ShowNewSort()
{
    const SortOrder so = GAMESTATE->m_SortOrder;
    SCREENMAN->PostMessageToTopScreen(MSG_WheelSortChanged);

    // The view still holds the old order's entries, so this is the song that was selected before
    // the change. It has to be read before OpenSection replaces them.
    const Song* pSong = IsCourseSort(so) || so == SORT_ROULETTE ? nullptr : GetSelectedItem().m_pSong;
    OpenSection(SongUtil::GetSectionNameFromSongAndSort(pSong, so));
    if (IsMenuSort(so))
        SelectSortItem(m_PrevSortOrder);
    else
        SelectStartingItem();

    // Sorting by one difficulty's meter also makes that difficulty the enabled players' choice.
    if (const Difficulty dc = GetMeterSortDifficulty(so); dc != DIFFICULTY_INVALID)
    {
        for (PlayerNumber pn : EnabledPlayers())
            GAMESTATE->m_ChosenDifficulty[pn] = dc;
    }

    SCREENMAN->PostMessageToTopScreen(MSG_WheelSelectionChanged);
    TweenOnScreen(true);
    m_State = WHEEL_SORT_FLYING_ON;
}

void MusicWheel::StartRoulette()
{
    m_State = WHEEL_ROULETTE_SPINNING;
    m_iMoveDirection = +1;
    m_fRepeatDelayLeft = 0;
    m_fSpinSpeed = 1 / THEME->GetMetricF(GROUP, "RouletteSwitchSeconds");
    // Shows the roulette's list without touching the game state's sort order, which SelectFirst
    // and PickRandomSong go on using.
    OpenSection("", SORT_ROULETTE);
}

void MusicWheel::StartRandom()
{
    WheelItemList& roulette = m_ItemsBySort[SORT_ROULETTE];
    RandomGenerator().Shuffle(roulette.begin(), roulette.end());
    OpenSection("", SORT_ROULETTE);

    m_State = WHEEL_RANDOM_SPINNING;
    m_iMoveDirection = -1;
    m_fRepeatDelayLeft = 0;
    m_fSpinSpeed = RANDOM_SPIN_FACTOR / THEME->GetMetricF(GROUP, "RouletteSwitchSeconds");
    // OpenSection has emptied m_sOpenSection, so the draw isn't limited to one section. SelectSong
    // then puts the current order's entries in place of the roulette's.
    SelectSong(PickRandomSong());
    // In the random state this locks the wheel and reports the new selection instead of choosing
    // the song, so the state has to be set before.
    Select();
}

// Null when the current sort order lists no songs.
Song* MusicWheel::PickRandomSong() const
{
    const WheelItemList& items = m_ItemsBySort[GAMESTATE->m_SortOrder];
    // A song outside the open section is accepted from try 250 on, one that lacks a player's
    // difficulty from 500, and one with nothing but beginner steps from 900. An entry without a
    // song uses up a try too.
    for (int iTry = 0; iTry < MAX_TRIES; ++iTry)
    {
        const WheelItemData& item = items[SharedRandom.NextInt(static_cast<int>(items.size()))];
        if (!item.m_pSong)
            continue;
        if (iTry < TRIES_WITHIN_SECTION && !m_sOpenSection.empty() && item.m_sSectionName != m_sOpenSection)
            continue;
        if (iTry < TRIES_WITH_DIFFICULTIES && !HasEveryPlayersDifficulty(*item.m_pSong))
            continue;
        if (iTry < TRIES_WITHOUT_TRAINING && item.m_pSong->AllStepsAreBeginner())
            continue;
        return item.m_pSong;
    }
    return nullptr;
}
