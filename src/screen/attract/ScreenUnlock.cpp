/*
 * Builds the whole page once, in the constructor, and leaves the motion to command strings that
 * the actors play by themselves. The number of unlocks is settled first, then the entries are
 * looked up, and the resulting list feeds both the still icons and the roll. Each roll item
 * carries its own start delay, worked out from its number, so nothing here has to run per frame.
 * Delays and glides are counted in one unit, the time in which the roll moves by a row.
 */
#include "screen/attract/ScreenUnlock.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <map>
#include <ranges>

REGISTER_SCREEN(ScreenUnlock);

namespace
{
constexpr const char* GROUP = "ScreenUnlock";

enum ScrollMode
{
    SCROLL_NONE,
    SCROLL_TEXTS,
    SCROLL_WITH_ICONS,
    SCROLL_TO_RECENT // with icons, and the latest unlocks come in again to stay
};

const ThemeMetric<int> SCROLL_MODE(GROUP, "UnlockTextScroll");
const ThemeMetric<float> START_Y(GROUP, "UnlockTextScrollStartY");
const ThemeMetric<float> END_Y(GROUP, "UnlockTextScrollEndY");
const ThemeMetric<float> TIME_TO_DISPLAY(GROUP, "TimeToDisplay");

// Two spellings for each kind of points. With any other word in the theme, AddPoints leaves the
// text unset.
const std::map<CStdStr, UnlockType> POINT_KINDS = {{"DP", UNLOCK_DANCE_POINTS},  {"Dance", UNLOCK_DANCE_POINTS},
                                                   {"AP", UNLOCK_ARCADE_POINTS}, {"Arcade", UNLOCK_ARCADE_POINTS},
                                                   {"SP", UNLOCK_SONG_POINTS},   {"Song", UNLOCK_SONG_POINTS}};

float GetNumRows()
{
    // At least one row, because the roll's positions are divided by this number.
    return std::max(THEME->GetMetricF(GROUP, "UnlockTextScrollRows"), 1.0f);
}

// The time in which the roll moves by one row.
float GetSecondsPerRow(float fRollSeconds, int iNumUnlocks)
{
    // Every item needs one row's time to come in, and the last one a screenful more to cross. With
    // 5 rows, 20 unlocks and 10 seconds that makes 10 / 25 = 0.4 seconds a row. When the latest
    // unlocks return, the same time is shared by 3 * 5 + 4 + 20 = 39 rows.
    const float fRows = SCROLL_MODE == SCROLL_TO_RECENT ? 3 * GetNumRows() + 4 : GetNumRows();
    return std::max(fRollSeconds, 0.0f) / (fRows + iNumUnlocks);
}

CStdStr AppearAfter(float fSeconds)
{
    // There is no semicolon at the end: GlideTo and the fade begin with one, so the pieces can be
    // joined in this order.
    return FormatString("diffusealpha,0;sleep,%f;diffusealpha,1", fSeconds);
}

CStdStr GlideTo(float fY, float fSeconds)
{
    // The second glide in GetRollCommands can come out negative when there are many rows. With 8
    // rows and a target row of 0.5 it is 6.5 - 7.5 = -1 row's time, which becomes a move without
    // delay.
    return FormatString(";linear,%f;y,%f", std::max(fSeconds, 0.0f), fY);
}

CStdStr GetRollCommands(int iNumber, int iNumUnlocks)
{
    // The last item is to be gone before the page fades.
    const float fSeconds = TIME_TO_DISPLAY > 2 ? TIME_TO_DISPLAY - 1 : TIME_TO_DISPLAY.GetValue();
    const float fPerRow = GetSecondsPerRow(fSeconds, iNumUnlocks);
    const float fRows = GetNumRows();
    const CStdStr sAppear = AppearAfter(fPerRow * (iNumber - 1));
    const CStdStr sFade = ";linear,0.1;diffusealpha,0";
    // With 5 rows and 20 unlocks, items 1 to 15 cross in one glide. Items 16 to 20 are those still
    // on their way when the last one comes in, and they get two glides.
    if (SCROLL_MODE != SCROLL_TO_RECENT || iNumber + fRows <= iNumUnlocks)
        return sAppear + GlideTo(END_Y, fPerRow * fRows) + sFade;

    // Rows count back from the roll's end, to the middle of a row: item 16 of 20 gets 0.5 and item
    // 20 gets 4.5. Item 16 starts after 15 rows' time and glides for 4.5, item 20 starts after 19
    // and glides for 0.5, so all five reach their rows together at 19.5.
    const float fTargetRow = fRows + iNumber - 0.5f - iNumUnlocks;
    const float fToStop = (fRows - fTargetRow) * fPerRow;
    // The second glide ends target row + 6 rows' time after the item appeared. Item 16 is thus out
    // at 15 + 6.5 = 21.5 and item 20 at 19 + 10.5 = 29.5, one after the other.
    const CStdStr sCommands = sAppear + GlideTo(END_Y - (END_Y - START_Y) / fRows * fTargetRow, fToStop) +
                              GlideTo(END_Y, (fTargetRow + 6) * fPerRow - fToStop) + sFade;
    LOG->Trace("Target Row: %f", fTargetRow);
    LOG->Trace("command for icon %d: %s", iNumber, sCommands.c_str());
    return sCommands;
}

std::unique_ptr<Sprite> MakeIcon(int iNumber)
{
    auto pIcon = std::make_unique<Sprite>();
    pIcon->Load(THEME->GetPathG(FormatString("ScreenUnlock %d icon", iNumber)));
    return pIcon;
}

void ShowTitle(BitmapText& text, const UnlockEntry& entry)
{
    const Song* pSong = entry.m_pSong;
    if (!pSong)
    {
        // The lock is asked about for songs alone, so a course shows its title even while it is
        // locked. An entry with neither song nor course gets an empty text.
        text.SetText(entry.m_pCourse ? entry.m_pCourse->GetDisplayFullTitle() : "");
        text.SetDiffuse(entry.m_pCourse ? CoreColor{0, 1, 0, 1} : CoreColor{0.5f, 0, 0, 1});
    }
    else if (entry.IsLocked())
    {
        text.SetText("???");
        text.SetZoomX(1);
    }
    else
    {
        const CStdStr& sSubTitle = pSong->GetDisplaySubTitle();
        text.SetText(pSong->GetDisplayMainTitle() + (sSubTitle.empty() ? "" : "\n" + sSubTitle));
        text.SetDiffuse(SONGMAN->GetGroupColor(pSong->m_sGroupName));
    }
}
} // namespace

ScreenUnlock::ScreenUnlock(const CStdStr& sName) : ScreenAttract(sName)
{
    LOG->Trace("ScreenUnlock::ScreenUnlock()");
    // The theme can lower the number of unlocks but not raise it, since FindUnlocks uses the
    // numbers to index the entries.
    const int iNumUnlocks = std::min(THEME->GetMetricI(GROUP, "NumUnlocks"), UNLOCKMAN->GetNumUnlocks());
    if (!PREFSMAN->m_bUseUnlockSystem || iNumUnlocks <= 0)
    {
        // No child has been added yet, so the constructor can simply stop after asking the base
        // class to move on.
        ScreenAttract::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }

    const std::vector<Unlock> vUnlocks = FindUnlocks(iNumUnlocks);
    AddIcons(vUnlocks);
    if (SCROLL_MODE != SCROLL_NONE)
        AddRoll(vUnlocks, iNumUnlocks);
    AddPoints();
    ShowFor(TIME_TO_DISPLAY);
}

std::vector<ScreenUnlock::Unlock> ScreenUnlock::FindUnlocks(int iNumUnlocks)
{
    const bool bNamedByFile = THEME->GetMetricI(GROUP, "UseUnlocksDat") == 1;
    std::vector<Unlock> vUnlocks;
    for (int iNumber = 1; iNumber <= iNumUnlocks; ++iNumber)
    {
        const CStdStr sTitle = bNamedByFile ? UNLOCKMAN->GetEntries()[iNumber - 1].m_sSongName
                                            : THEME->GetMetric(GROUP, FormatString("Unlock%dSong", iNumber));
        LOG->Trace("UnlockScreen: Searching for %s", sTitle.c_str());
        // A title that is not found leaves a gap instead of renumbering the rest. If the second of
        // three is missing, the list holds 1 and 3, and item 3 keeps its own icon, metrics and
        // delay.
        if (const UnlockEntry* pEntry = UNLOCKMAN->FindLockEntry(sTitle))
            vUnlocks.push_back({iNumber, pEntry});
        else
            LOG->Trace("Can't find song %s", sTitle.c_str());
    }
    return vUnlocks;
}

void ScreenUnlock::AddIcons(const std::vector<Unlock>& vUnlocks)
{
    for (const Unlock& unlock : vUnlocks)
    {
        if (unlock.pEntry->IsLocked())
            continue;
        Sprite& icon = AddOwnedChild(MakeIcon(unlock.iNumber));
        // The name must be set before SetXYFromMetrics, which has only the icon and the screen's
        // name to find the position by.
        icon.SetName(FormatString("Unlock%d", unlock.iNumber));
        ActorUtil::SetXYFromMetrics(icon, m_sName);
        icon.RunCommands(THEME->GetMetric(GROUP, "UnlockIconCommand"));
    }
}

void ScreenUnlock::AddRoll(const std::vector<Unlock>& vUnlocks, int iNumUnlocks)
{
    // The frames are members, so they are added without handing over ownership. The items inside
    // them belong to the frames.
    AddChild(&m_RollTexts);
    AddChild(&m_RollIcons);
    for (const Unlock& unlock : vUnlocks)
        AddRollItem(unlock, GetRollCommands(unlock.iNumber, iNumUnlocks));
    if (SCROLL_MODE == SCROLL_TO_RECENT)
        AddRecentUnlocks(vUnlocks, iNumUnlocks);
}

void ScreenUnlock::AddRecentUnlocks(const std::vector<Unlock>& vUnlocks, int iNumUnlocks)
{
    const float fRows = GetNumRows();
    const float fPerRow = GetSecondsPerRow(TIME_TO_DISPLAY - 1, iNumUnlocks);
    int iLine = 0;
    for (const Unlock& unlock : std::views::reverse(vUnlocks))
    {
        // The order of the tests matters: a locked entry takes no line, while an unlocked one
        // without a song takes a line and leaves it blank.
        if (unlock.pEntry->IsLocked() || ++iLine > fRows || !unlock.pEntry->m_pSong)
            continue;
        const float fRowsToGo = fRows - iLine + 0.5f;
        AddRollItem(unlock, AppearAfter((iNumUnlocks + 2 * (iLine - 1)) * fPerRow) +
                                GlideTo(START_Y + fRowsToGo * (END_Y - START_Y) / fRows, 2 * fRowsToGo * fPerRow));
    }
}

// Each item goes under the ones before it.
void ScreenUnlock::AddRollItem(const Unlock& unlock, const CStdStr& sCommands)
{
    BitmapText& text = m_RollTexts.AddOwnedChild(std::make_unique<BitmapText>());
    m_RollTexts.MoveToHead(&text);
    text.LoadFromFont(THEME->GetPathF(GROUP, "text"));
    text.SetHorizAlign(HALIGN_LEFT);
    text.SetZoom(THEME->GetMetricF(GROUP, "UnlockTextScrollZoom"));
    text.SetMaxWidth(THEME->GetMetricF(GROUP, "UnlockTextScrollMaxWidth"));
    // The colour has to be set before the commands run, because they hide and show the item
    // through its alpha.
    ShowTitle(text, *unlock.pEntry);
    // The commands name only where a glide ends, so the start must be in place first.
    text.SetXY(THEME->GetMetricF(GROUP, "UnlockTextScrollX"), START_Y);
    text.RunCommands(sCommands);
    if (SCROLL_MODE != SCROLL_WITH_ICONS && SCROLL_MODE != SCROLL_TO_RECENT)
        return;

    const float fSize = THEME->GetMetricF(GROUP, "UnlockTextScrollIconSize");
    Sprite& icon = m_RollIcons.AddOwnedChild(MakeIcon(unlock.iNumber));
    m_RollIcons.MoveToHead(&icon);
    icon.SetXY(THEME->GetMetricF(GROUP, "UnlockTextScrollIconX"), START_Y);
    icon.SetWidth(fSize);
    icon.SetHeight(fSize);
    // Text and icon run the same commands, which keeps them side by side although they live in
    // different frames.
    icon.RunCommands(sCommands);
    LOG->Trace("Added unlock text %d", unlock.iNumber);
}

void ScreenUnlock::AddPoints()
{
    BitmapText& text = AddOwnedChild(std::make_unique<BitmapText>());
    text.SetName("PointsDisplay");
    text.LoadFromFont(THEME->GetPathF("Common normal"));
    text.SetHorizAlign(HALIGN_LEFT);
    if (const auto kind = POINT_KINDS.find(THEME->GetMetric(GROUP, "TypeOfPointsToDisplay")); kind != POINT_KINDS.end())
        text.SetText(FormatString("%d", TruncateToInt(UNLOCKMAN->PointsUntilNextUnlock(kind->second))));
    text.SetZoom(THEME->GetMetricF(GROUP, "PointsZoom"));
    ActorUtil::SetXYFromMetrics(text, m_sName);
}
