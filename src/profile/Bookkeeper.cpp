#include "profile/Bookkeeper.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <limits>
#include <numeric>

Bookkeeper* BOOKKEEPER = nullptr;

namespace
{
constexpr const char* COINS_PATH = "Data/Coins.dat";
constexpr int FILE_VERSION = 1;
constexpr int HOURS_IN_RING = DAYS_IN_YEAR * HOURS_IN_DAY;
// Ten coins a second for a whole hour, far beyond any coin slot; and so few that a year of them adds up without
// overflowing.
constexpr int MOST_COINS_IN_AN_HOUR = 36000;
static_assert(std::int64_t{MOST_COINS_IN_AN_HOUR} * HOURS_IN_RING < std::numeric_limits<int>::max());
constexpr int FIRST_COUNT_LINE = 3;

// Numbers the local hours as if every year were as long as the ring.
std::int64_t ToHourNumber(std::time_t time)
{
    const std::tm local = WallClock::ToLocal(time);
    return std::int64_t{local.tm_year} * HOURS_IN_RING + local.tm_yday * HOURS_IN_DAY + local.tm_hour;
}

// Says where the file stops making sense. The counts read before that place stay.
void WarnParseError(int iLine, const CStdStr& sProblem)
{
    LOG->Warn("Error parsing \"%s\" at line %d: %s", COINS_PATH, iLine, sProblem.c_str());
}

// Reads line iLine. A line that isn't there is told of, with what it should have held and what that leaves.
bool ReadLine(CoreFile& file, int iLine, const CStdStr& sShouldHold, const CStdStr& sOutcome, CStdStr& sOut)
{
    const int iResult = file.GetLine(sOut);
    if (iResult > 0)
        return true;
    const CStdStr sWhy = iResult == 0 ? CStdStr("the file ends") : file.GetError();
    WarnParseError(iLine,
                   FormatString("%s where %s should be; %s.", sWhy.c_str(), sShouldHold.c_str(), sOutcome.c_str()));
    return false;
}
} // namespace

Bookkeeper::Bookkeeper()
{
    ClearAll();
    ReadFromDisk();
    UpdateLastSeenTime();
}

Bookkeeper::~Bookkeeper()
{
    WriteToDisk();
}

void Bookkeeper::ClearAll()
{
    m_LastSeenTime = WallClock::Now();
    m_iCoins = {};
}

void Bookkeeper::ReadFromDisk()
{
    CoreFile file;
    if (!file.Open(COINS_PATH))
        return LOG->Trace("Couldn't open file \"%s\": %s", COINS_PATH, file.GetError().c_str());

    constexpr const char* NOTHING_TAKEN = "no count is taken";
    CStdStr sLine;
    if (!ReadLine(file, 1, "the format version", NOTHING_TAKEN, sLine))
        return;
    if (StringToInt(sLine) != FILE_VERSION)
        return WarnParseError(
            1, FormatString("\"%s\" is no format version that this game reads; %s.", sLine.c_str(), NOTHING_TAKEN));
    if (!ReadLine(file, 2, "the time of the last count", NOTHING_TAKEN, sLine))
        return;
    m_LastSeenTime = std::strtoll(sLine.c_str(), nullptr, 10);

    // A count that no hour can hold was edited or damaged; it is told of once, with the first of its kind.
    int iLine = FIRST_COUNT_LINE, iBadCounts = 0;
    CStdStr sFirstBad;
    const auto TellOfBadCounts = [&]
    {
        if (iBadCounts > 0)
            LOG->Warn("%s: %s makes no sense for the coins of one hour; %d such count%s taken as 0.", COINS_PATH,
                      sFirstBad.c_str(), iBadCounts, iBadCounts == 1 ? " is" : "s are");
    };
    for (auto& day : m_iCoins)
        for (int& iCoins : day)
        {
            const int iCount = iLine - FIRST_COUNT_LINE;
            if (!ReadLine(file, iLine,
                          FormatString("the count of day %d, hour %d", iCount / HOURS_IN_DAY, iCount % HOURS_IN_DAY),
                          iCount == 0   ? CStdStr(NOTHING_TAKEN)
                          : iCount == 1 ? CStdStr("the one count before it is kept")
                                        : FormatString("the %d counts before it are kept", iCount),
                          sLine))
                return TellOfBadCounts();
            iCoins = StringToInt(sLine);
            if (iCoins < 0 || iCoins > MOST_COINS_IN_AN_HOUR)
            {
                if (iBadCounts++ == 0)
                    sFirstBad = FormatString("line %d, %s,", iLine, sLine.c_str());
                iCoins = 0;
            }
            ++iLine;
        }
    TellOfBadCounts();
}

bool Bookkeeper::WriteToDisk() const
{
    CoreFile file;
    if (!file.Open(COINS_PATH, CoreFile::WRITE))
    {
        LOG->WarnOnce("Couldn't open file \"%s\" for writing: %s", COINS_PATH, file.GetError().c_str());
        return false;
    }

    // After a failed write every other fails too, and closing then keeps the old file.
    file.PutLine(std::to_string(FILE_VERSION));
    file.PutLine(std::to_string(m_LastSeenTime));
    for (const auto& day : m_iCoins)
        for (const int iCoins : day)
            file.PutLine(std::to_string(iCoins));
    if (file.Close())
        return true;
    LOG->Warn("Couldn't write \"%s\": %s", COINS_PATH, file.GetError().c_str());
    return false;
}

void Bookkeeper::UpdateLastSeenTime()
{
    const std::time_t now = WallClock::Now();
    const std::time_t lastSeen = std::exchange(m_LastSeenTime, now);
    if (now < lastSeen)
        return LOG->Warn("The new time is older than the last seen time.  Is someone fiddling with the system clock?");

    const std::int64_t iNow = ToHourNumber(now);
    for (std::int64_t iHour = std::max(ToHourNumber(lastSeen), iNow - HOURS_IN_RING) + 1; iHour <= iNow; ++iHour)
        m_iCoins[iHour / HOURS_IN_DAY % DAYS_IN_YEAR][iHour % HOURS_IN_DAY] = 0;
}

// Brings the counts up to date, and gives the local time that they are now good for.
std::tm Bookkeeper::CatchUp()
{
    UpdateLastSeenTime();
    return WallClock::ToLocal(m_LastSeenTime);
}

void Bookkeeper::CoinInserted()
{
    const std::tm now = CatchUp();
    int& iCoins = m_iCoins[now.tm_yday][now.tm_hour];
    iCoins = std::min(iCoins + 1, MOST_COINS_IN_AN_HOUR);
}

int Bookkeeper::GetCoinsForDay(int iDayOfYear) const
{
    return std::reduce(m_iCoins[iDayOfYear].begin(), m_iCoins[iDayOfYear].end());
}

// Leaves out the rest of today, whose slots still hold last year's coins.
int Bookkeeper::GetCoinsDaysAgo(const std::tm& now, int iDaysAgo) const
{
    if (iDaysAgo > 0)
        return GetCoinsForDay(AddDays(now, -iDaysAgo).tm_yday);
    const auto& today = m_iCoins[now.tm_yday];
    return std::reduce(today.begin(), today.begin() + now.tm_hour + 1);
}

void Bookkeeper::GetCoinsLastDays(int iCoinsOut[NUM_LAST_DAYS])
{
    const std::tm now = CatchUp();
    for (int iDaysAgo = 0; iDaysAgo < NUM_LAST_DAYS; ++iDaysAgo)
        iCoinsOut[iDaysAgo] = GetCoinsDaysAgo(now, iDaysAgo);
}

void Bookkeeper::GetCoinsLastWeeks(int iCoinsOut[NUM_LAST_WEEKS])
{
    const std::tm now = CatchUp();
    const int iDaysToCome = DAYS_IN_WEEK - 1 - GetDayOfWeek(now);
    std::fill_n(iCoinsOut, NUM_LAST_WEEKS, 0);
    for (int iDay = iDaysToCome; iDay < NUM_LAST_WEEKS * DAYS_IN_WEEK; ++iDay)
        iCoinsOut[iDay / DAYS_IN_WEEK] += GetCoinsDaysAgo(now, iDay - iDaysToCome);
}

void Bookkeeper::GetCoinsByDayOfWeek(int iCoinsOut[DAYS_IN_WEEK])
{
    std::fill_n(iCoinsOut, DAYS_IN_WEEK, 0);

    // Going back through a year of 365 days ends on today's slot again.
    std::bitset<DAYS_IN_YEAR> counted;
    std::tm day = CatchUp();
    for (int i = 0; i < DAYS_IN_YEAR; ++i, day = GetYesterday(day))
    {
        if (!counted[day.tm_yday])
            iCoinsOut[GetDayOfWeek(day)] += GetCoinsForDay(day.tm_yday);
        counted.set(day.tm_yday);
    }
}

void Bookkeeper::GetCoinsByHour(int iCoinsOut[HOURS_IN_DAY])
{
    UpdateLastSeenTime();
    std::fill_n(iCoinsOut, HOURS_IN_DAY, 0);
    for (const auto& day : m_iCoins)
        for (int iHour = 0; iHour < HOURS_IN_DAY; ++iHour)
            iCoinsOut[iHour] += day[iHour];
}
