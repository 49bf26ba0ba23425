#pragma once

#include "profile/DateTime.h"

#include <array>
#include <ctime>

// Counts a cabinet's coins by the hour over the last year, and keeps the counts in Data/Coins.dat. The table is a
// ring: each hour's slot is cleared when that hour comes round again. Main thread only.
class Bookkeeper
{
public:
    Bookkeeper();  // reads the file
    ~Bookkeeper(); // writes it
    Bookkeeper(const Bookkeeper&) = delete;
    Bookkeeper& operator=(const Bookkeeper&) = delete;

    void ClearAll();
    void ReadFromDisk();
    // False, with a warning, when the file was not written; the old one then stays.
    bool WriteToDisk() const;
    // How a message names the file.
    static constexpr const char* COINS_NAME = "coin counts";

    // Clears the hours that have begun since the last call.
    void UpdateLastSeenTime();
    void CoinInserted();

    int GetCoinsForDay(int iDayOfYear) const;
    void GetCoinsLastDays(int iCoinsOut[NUM_LAST_DAYS]);   // today first
    void GetCoinsLastWeeks(int iCoinsOut[NUM_LAST_WEEKS]); // this week first; weeks begin on Sunday
    void GetCoinsByDayOfWeek(int iCoinsOut[DAYS_IN_WEEK]); // Sunday first
    void GetCoinsByHour(int iCoinsOut[HOURS_IN_DAY]);

private:
    std::tm CatchUp();
    int GetCoinsDaysAgo(const std::tm& now, int iDaysAgo) const;

    std::time_t m_LastSeenTime = 0;
    std::array<std::array<int, HOURS_IN_DAY>, DAYS_IN_YEAR> m_iCoins{};
};

extern Bookkeeper* BOOKKEEPER;
