/*
 * Coins are inserted at chosen moments of a frozen clock, and the totals by day, week, weekday and
 * hour are checked against hand-counted figures. The clock must be set before a Bookkeeper is
 * created or asked, because the results depend on the current time. Counts are kept by the hour
 * for about a year and stored in Data/Coins.dat, which a new Bookkeeper reads. Some tests write
 * that file themselves to see what is kept of damaged contents and which warnings come of it.
 */
#include "profile/Bookkeeper.h"

#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
struct BookkeeperTest : testing::Test
{
    BookkeeperTest()
    {
        // A zone with summer time.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library takes up a changed TZ only when tzset is called, so the call has to follow
        // setenv, and again unsetenv at the end.
        tzset();
        SetClock("2021-01-01");
    }
    // Clock and time zone belong to the whole process, so they are put back for the tests that
    // follow.
    ~BookkeeperTest() override
    {
        WallClock::Release();
        unsetenv("TZ");
        tzset();
    }

    // The function returns void because a failed ASSERT leaves it with a plain return.
    static void SetClock(const char* szTime)
    {
        DateTime t;
        ASSERT_TRUE(t.FromString(szTime));
        // The fields are filled by position. The -1 is tm_isdst and lets mktime work out whether
        // summer time applies at that moment. With a fixed 0, times in summer would come out an
        // hour off.
        std::tm local{t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday, t.tm_mon, t.tm_year, 0, 0, -1, 0, nullptr};
        WallClock::Freeze(std::mktime(&local));
    }

    static void Insert(Bookkeeper& books, const char* szTime, int iCoins)
    {
        SetClock(szTime);
        while (iCoins-- > 0)
            books.CoinInserted();
    }

    // Adding up all hours of the day gives all coins that still count, whatever day they fell on.
    static int Total(Bookkeeper& books)
    {
        int iHours[HOURS_IN_DAY];
        books.GetCoinsByHour(iHours);
        return std::reduce(std::begin(iHours), std::end(iHours));
    }

    // The root is a member, so it exists before the constructor's body runs and outlasts any
    // Bookkeeper made in a test.
    GameRoot root;
    int iDays[NUM_LAST_DAYS];
    int iWeeks[NUM_LAST_WEEKS];
    int iWeekdays[DAYS_IN_WEEK];
};
} // namespace

TEST_F(BookkeeperTest, SummariesSurviveARestartAndTheNewYear)
{
    {
        // The inner block ends the first Bookkeeper, so the second has only the file to go by.
        Bookkeeper books;
        Insert(books, "2021-12-31 23:30:00", 1); // Friday
        Insert(books, "2022-01-01 00:10:00", 2);
        Insert(books, "2022-01-02 12:00:00", 4);
    }
    // 366 days of 24 hours are 8784 counts. With the format version and the time of the last count
    // before them, that makes 8786 lines, each ending in a carriage return.
    EXPECT_EQ(root.Run("grep -c '\r$' Data/Coins.dat").sOutput, "8786\n");

    SetClock("2022-01-03 09:00:00");
    Bookkeeper books;
    books.GetCoinsLastDays(iDays);
    books.GetCoinsLastWeeks(iWeeks);
    books.GetCoinsByDayOfWeek(iWeekdays);
    // Index 0 is today, January 3, which has no coins yet. Weeks and weekdays begin with Sunday:
    // January 2 was one, so its 4 coins are in the current week and the 1 + 2 before it in the
    // last.
    EXPECT_THAT(iDays, ElementsAre(0, 4, 2, 1, 0, 0, 0));
    EXPECT_THAT(std::vector(iWeeks, iWeeks + 3), ElementsAre(4, 3, 0));
    EXPECT_THAT(iWeekdays, ElementsAre(4, 0, 0, 0, 0, 1, 2));
}

TEST_F(BookkeeperTest, LastYearsCoinsAreNotTodays)
{
    Bookkeeper books;
    Insert(books, "2021-06-01 20:00:00", 10);
    Insert(books, "2021-06-03 12:00:00", 100);
    Insert(books, "2022-06-01 09:00:00", 1); // Wednesday

    // At 09:00 the coins from 20:00 a year before are not yet a year old. They still belong to the
    // sum, 10 + 100 + 1 = 111, but must not show up as today's or this week's.
    books.GetCoinsLastDays(iDays);
    books.GetCoinsLastWeeks(iWeeks);
    books.GetCoinsByDayOfWeek(iWeekdays);
    EXPECT_EQ(iDays[0], 1);
    EXPECT_EQ(iWeeks[0], 1);
    EXPECT_EQ(std::reduce(std::begin(iWeekdays), std::end(iWeekdays)), 111);

    // By now the 10 coins of June 1 are more than a year old and drop out, which leaves 100 + 1.
    // Years later nothing is left.
    SetClock("2022-06-02");
    EXPECT_EQ(Total(books), 101);
    SetClock("2026-01-01");
    EXPECT_EQ(Total(books), 0);
}

TEST_F(BookkeeperTest, TheShortDayOfSummerTimeIsNotSkipped)
{
    Bookkeeper books;
    // March 28 has 23 hours in this zone. Going back 24 hours from 00:30 on the 29th leads to
    // 23:30 on the 27th, so stepping by 86400 seconds would miss the day with the coins.
    Insert(books, "2021-03-28 12:00:00", 5);
    SetClock("2021-03-29 00:30:00");
    books.GetCoinsLastDays(iDays);
    EXPECT_THAT(iDays, ElementsAre(0, 5, 0, 0, 0, 0, 0));
}

TEST_F(BookkeeperTest, AClockSetBackLosesNothing)
{
    Bookkeeper books;
    // The second insertion is four days earlier than the first. Its coin is counted all the same,
    // and a warning tells of the clock.
    Insert(books, "2021-05-05 10:00:00", 3);
    Insert(books, "2021-05-01 10:00:00", 1);
    EXPECT_EQ(Total(books), 4);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("fiddling with the system clock"));
}

TEST_F(BookkeeperTest, DamagedFilesGiveWhatCanBeRead)
{
    // The file starts with the format version and the time of the last count, and then has one
    // count a line from January 1 on. The clock stands on that day, so the first lines are today's
    // hours.
    const std::string sNow = std::to_string(WallClock::Now());
    // An unreadable line counts as zero but keeps its place: 3, junk and 4 give 7, and the next
    // hour expected is 3. In the fourth case the count is read, but the absurd time before it
    // keeps it out of the total.
    const std::tuple<std::string, int, std::string> CASES[] = {
        {"1\n" + sNow + "\n3\njunk\n4", 7,
         "at line 6: the file ends where the count of day 0, hour 3 should be; the 3 counts before it are kept."},
        {"1\n" + sNow + "\n3", 3,
         "at line 4: the file ends where the count of day 0, hour 1 should be; the one count before it is kept."},
        {"2\n" + sNow + "\n3\n", 0, "at line 1: \"2\" is no format version that this game reads; no count is taken."},
        {"1\n-99999999999999999999\n3\n", 0,
         "at line 4: the file ends where the count of day 0, hour 1 should be; the one count before it is kept."},
        {"1\n", 0, "at line 2: the file ends where the time of the last count should be; no count is taken."},
        {"", 0, "at line 1: the file ends where the format version should be; no count is taken."},
    };
    for (const auto& [sFile, iTotal, sWarning] : CASES)
    {
        root.WriteFile("Data/Coins.dat", sFile);
        // Warnings pile up over the cases, so only the text added since this point is searched.
        // Otherwise an earlier case could satisfy a later one.
        const size_t iToldBefore = root.GetWarnings().size();
        Bookkeeper books;
        EXPECT_EQ(Total(books), iTotal) << sFile;
        EXPECT_THAT(root.GetWarnings().substr(iToldBefore), HasSubstr("Error parsing \"Data/Coins.dat\" " + sWarning))
            << sFile;
    }
}

TEST_F(BookkeeperTest, CountsNoHourCanHoldAreTakenAsNoneAndToldOfOnce)
{
    // Yesterday's first hours, as a hand at the file left them.
    SetClock("2021-01-02 09:00:00");
    const std::string sNow = std::to_string(WallClock::Now());
    const struct
    {
        const char* szCounts;
        int iYesterday;
        const char* szWarning;
    } CASES[] = {
        {"2147483647\n2147483647\n2147483647\n5\n", 5, "line 3, 2147483647, makes no sense"},
        {"-5\n7\n", 7, "line 3, -5, makes no sense"},
        {"9\n36000\n", 36009, nullptr},
    };
    for (const auto& test : CASES)
    {
        const size_t iWarningsBefore = root.GetWarnings().size();
        root.WriteFile("Data/Coins.dat", "1\n" + sNow + "\n" + test.szCounts);
        Bookkeeper books;
        books.GetCoinsLastDays(iDays);
        EXPECT_EQ(iDays[1], test.iYesterday) << test.szCounts;
        // The start value 0.0 makes the sum a double. The comparison also shows that no other day
        // of the seven received coins.
        EXPECT_EQ(std::reduce(std::begin(iDays), std::end(iDays), 0.0) / NUM_LAST_DAYS, test.iYesterday / 7.0);

        // The file ends early, which is told of too.
        const std::string sWarnings = root.GetWarnings().substr(iWarningsBefore);
        const size_t iFirst = sWarnings.find("makes no sense");
        EXPECT_EQ(iFirst != std::string::npos, test.szWarning != nullptr) << sWarnings;
        if (test.szWarning)
        {
            EXPECT_THAT(sWarnings, HasSubstr(test.szWarning));
            EXPECT_EQ(sWarnings.find("makes no sense", iFirst + 1), std::string::npos) << sWarnings;
        }
    }

    // Coins beyond what an hour holds are not counted round into a debt.
    Bookkeeper books;
    // The file of the last case still holds yesterday's 36009 coins. Of the 36005 inserted within
    // this hour, 36000 are kept, the most that an hour takes.
    Insert(books, "2021-01-02 09:30:00", 36005);
    EXPECT_EQ(Total(books), 36000 + 36009);
}
