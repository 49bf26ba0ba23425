/*
 * Shows the coin counts of BOOKKEEPER as a title and four columns of text. VIEWS holds a function
 * for each view, which reads its counts and returns them as a Table of finished strings and
 * alignments. ChangeView calls the chosen function and copies the table to the texts, which the
 * constructor has to add first. Nothing is kept between views but the number of the current one.
 */
#include "screen/operator/ScreenBookkeeping.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "profile/Bookkeeper.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <numeric>
#include <span>

REGISTER_SCREEN(ScreenBookkeeping);

namespace
{
constexpr const char* GROUP = "ScreenBookkeeping";
constexpr float FIRST_COLUMN_X = 50;

// The stats file keys the counts by names such as "Day2Ago", which the screen puts in words: the theme's text for the
// name itself, else its pattern for the kind ("%d days ago"), else the name.
CStdStr InWords(const CStdStr& sName, const CStdStr& sPattern, int iNumber)
{
    // A name without a digit has no number to put into a pattern, so it takes the theme's own text
    // or stays as it is.
    const bool bNumbered = sName.find_first_of("0123456789") != CStdStr::npos;
    if (!bNumbered || THEME->HasMetric(GROUP, sName) || !THEME->HasMetric(GROUP, sPattern))
        return THEME->GetMetricOrName(GROUP, sName);
    CStdStr sText = THEME->GetMetric(GROUP, sPattern);
    // The pattern is the theme's, so it is searched and not used as a format: one without "%d" is
    // shown unchanged, and other percent signs stay as they are.
    if (const size_t iAt = sText.find("%d"); iAt != CStdStr::npos)
        sText.replace(iAt, 2, FormatString("%d", iNumber));
    return sText;
}

CStdStr DayInWords(int iDaysAgo)
{
    return InWords(LastDayToString(iDaysAgo), "DaysAgo", iDaysAgo);
}

CStdStr WeekInWords(int iWeeksAgo)
{
    return InWords(LastWeekToString(iWeeksAgo), "WeeksAgo", iWeeksAgo);
}

CStdStr WeekdayInWords(int iDay)
{
    return THEME->GetMetricOrName(GROUP, DayOfWeekToString(iDay));
}

CStdStr HourInWords(int iHour)
{
    return InWords(HourInDayToString(iHour), "Hour", iHour);
}
// Four columns have three gaps, so 430 is split in three: they stand at 50, 193.3, 336.7 and 480.
constexpr float COLUMN_SPACING = 430.0f / 3;

struct Column
{
    CStdStr sLines;
    HorizAlign align = HALIGN_LEFT;
};

struct Table
{
    CStdStr sTitle;
    std::array<Column, ScreenBookkeeping::NUM_COLUMNS> columns{};

    // Names and counts are separate texts that meet only by line number, so a call adds one line
    // to both. A name with a line break would shift the rows below it.
    void AddCount(int iNameColumn, int iCountColumn, const CStdStr& sName, int iCoins)
    {
        columns[iNameColumn].sLines += sName + "\n";
        columns[iCountColumn].sLines += FormatString("%d\n", iCoins);
        columns[iCountColumn].align = HALIGN_RIGHT;
    }

    void AddCounts(std::span<const int> coins, CStdStr (*GetName)(int))
    {
        for (int i = 0; i < std::ssize(coins); ++i)
            AddCount(0, ScreenBookkeeping::NUM_COLUMNS - 1, GetName(i), coins[i]);
    }
};

Table ListLastDays()
{
    int iCoins[NUM_LAST_DAYS];
    BOOKKEEPER->GetCoinsLastDays(iCoins);

    Table table{FormatString("Coin Data of Last %d days", NUM_LAST_DAYS)};
    table.AddCounts(iCoins, DayInWords);
    // The empty line goes into both columns, to keep "Average" beside its number. The sum starts
    // from 0.0 to make the average a double, as "%.1f" needs.
    table.columns.front().sLines += "\nAverage\n";
    table.columns.back().sLines +=
        FormatString("\n%.1f\n", std::accumulate(std::begin(iCoins), std::end(iCoins), 0.0) / NUM_LAST_DAYS);
    return table;
}

Table ListLastWeeks()
{
    int iCoins[NUM_LAST_WEEKS];
    BOOKKEEPER->GetCoinsLastWeeks(iCoins);

    Table table{FormatString("Coin Data of Last %d weeks", NUM_LAST_WEEKS)};
    // Weeks run across the columns: 0 to 3 fill the first line, and week 4 starts the second. Name
    // and count share a column here, so the alignment stays left.
    for (int iWeek = 0; iWeek < NUM_LAST_WEEKS; ++iWeek)
        table.columns[iWeek % table.columns.size()].sLines +=
            WeekInWords(iWeek) + FormatString(": %d\n", iCoins[iWeek]);
    return table;
}

Table ListWeekdays()
{
    int iCoins[DAYS_IN_WEEK];
    BOOKKEEPER->GetCoinsByDayOfWeek(iCoins);

    Table table{"Coin Data by Day of week"};
    table.AddCounts(iCoins, WeekdayInWords);
    return table;
}

Table ListHours()
{
    int iCoins[HOURS_IN_DAY];
    BOOKKEEPER->GetCoinsByHour(iCoins);

    Table table{"Coin Data by Hour of day"};
    for (int iHour = 0; iHour < HOURS_IN_DAY; ++iHour)
    {
        // The first half of the day takes columns 0 and 1, the second half 2 and 3: hour 13 has
        // its name in column 2 and its count in column 3.
        const int iColumn = iHour < HOURS_IN_DAY / 2 ? 0 : 2;
        table.AddCount(iColumn, iColumn + 1, HourInWords(iHour), iCoins[iHour]);
    }
    return table;
}

// The order is the one in which Left and Right step, and NUM_VIEWS follows the length.
constexpr std::array VIEWS = {ListLastDays, ListLastWeeks, ListWeekdays, ListHours};
constexpr int NUM_VIEWS = VIEWS.size();
} // namespace

ScreenBookkeeping::ScreenBookkeeping(const CStdStr& sName) : ScreenOperatorPage(sName)
{
    LOG->Trace("ScreenBookkeeping::ScreenBookkeeping()");
    // Inside the panel, clear of the line where system messages stand.
    AddText(m_textTitle, "Common title", 320, 104, 0.8f);
    for (int i = 0; i < NUM_COLUMNS; ++i)
        AddText(m_textColumns[i], "Common normal", FIRST_COLUMN_X + COLUMN_SPACING * i, 256, 0.6f);
    ChangeView(0);
}

ScreenBookkeeping::~ScreenBookkeeping()
{
    LOG->Trace("ScreenBookkeeping::~ScreenBookkeeping()");
}

void ScreenBookkeeping::ChangeView(int iView)
{
    ASSERT(iView >= 0 && iView < NUM_VIEWS);
    m_iView = iView;

    const Table table = VIEWS[iView]();
    m_textTitle.SetText(table.sTitle);
    for (int i = 0; i < NUM_COLUMNS; ++i)
    {
        // Set anew for each view, since the views share the texts: column 1 is right-aligned for
        // the hours but left-aligned for the weeks.
        m_textColumns[i].SetHorizAlign(table.columns[i].align);
        m_textColumns[i].SetText(table.columns[i].sLines);
    }
}

void ScreenBookkeeping::MenuLeft(PlayerNumber)
{
    ChangeView(std::max(m_iView - 1, 0));
}

void ScreenBookkeeping::MenuRight(PlayerNumber)
{
    ChangeView(std::min(m_iView + 1, NUM_VIEWS - 1));
}
