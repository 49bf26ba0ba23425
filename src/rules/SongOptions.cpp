#include "rules/SongOptions.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "rules/ModifierText.h"
#include "rules/PlayerOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
// What the sound can play.
constexpr float MIN_MUSIC_RATE = 0.1f;
constexpr float MAX_MUSIC_RATE = 2.0f;

constexpr std::pair<const char*, LifeType> LIFE_NAMES[] = {{"bar", LIFE_BAR}, {"battery", LIFE_BATTERY}};

// Where a value has several names, the first is the one that is written.
constexpr std::pair<const char*, DrainType> DRAIN_NAMES[] = {
    {"NoRecover", DRAIN_NO_RECOVER}, {"SuddenDeath", DRAIN_SUDDEN_DEATH}, {"power-drop", DRAIN_NO_RECOVER},
    {"death", DRAIN_SUDDEN_DEATH},   {"normal-drain", DRAIN_NORMAL},
};

constexpr std::pair<const char*, FailType> FAIL_NAMES[] = {
    {"failarcade", FAIL_IMMEDIATE},
    {"failimmediate", FAIL_IMMEDIATE},
    {"Fail30Misses", FAIL_30_MISSES},
    {"FailEndOfSong", FAIL_END_OF_SONG},
    {"FailOff", FAIL_OFF},
};

constexpr std::pair<const char*, bool SongOptions::*> FLAG_NAMES[] = {
    {"assisttick", &SongOptions::m_bAssistTick},
    {"autosync", &SongOptions::m_bAutoSync},
    {"savescore", &SongOptions::m_bSaveScore},
};

template <typename T, std::size_t N>
std::optional<T> FindValue(const std::pair<const char*, T> (&table)[N], const CStdStr& sName)
{
    for (const auto& [szName, value] : table)
    {
        if (sName.EqualsNoCase(szName))
            return value;
    }
    return std::nullopt;
}

template <typename T, std::size_t N>
const char* FindName(const std::pair<const char*, T> (&table)[N], T value)
{
    return std::ranges::find(table, value, &std::pair<const char*, T>::second)->first;
}

void ReadNumbers(SongOptions& options, const CStdStr& sPiece)
{
    static const Regex rate("^([0-9]+(\\.[0-9]+)?)xmusic$");
    static const Regex lives("^([0-9]+) ?(lives|life)$");

    if (rate.IsMatch(sPiece))
        options.m_fMusicRate = std::clamp(std::strtof(sPiece.substr(0, sPiece.find('x')).c_str(), nullptr),
                                          MIN_MUSIC_RATE, MAX_MUSIC_RATE);
    if (lives.IsMatch(sPiece))
        options.m_iBatteryLives = SongOptions::KeepLivesWithinBattery(sPiece, "The modifier");
}

// The preference that "faildefault" refers to is read without that word, or it could refer to itself.
void Read(SongOptions& options, const CStdStr& sText, bool bAllowFailDefault)
{
    for (const CStdStr& sPiece : SplitModifiers(sText))
    {
        ReadNumbers(options, sPiece);

        const std::vector<CStdStr> asWords = SplitString(sPiece, " ");
        const bool bHasPrefix = asWords.size() > 1;
        const CStdStr& sName = asWords[bHasPrefix ? 1 : 0];

        options.m_LifeType = FindValue(LIFE_NAMES, sName).value_or(options.m_LifeType);
        options.m_DrainType = FindValue(DRAIN_NAMES, sName).value_or(options.m_DrainType);
        options.m_FailType = FindValue(FAIL_NAMES, sName).value_or(options.m_FailType);
        if (sName == "faildefault" && bAllowFailDefault)
            options.m_FailType = SongOptions::GetDefaultFailType();
        if (const auto pFlag = FindValue(FLAG_NAMES, sName))
            options.** pFlag = !(bHasPrefix && asWords[0] == "no");
    }
}
} // namespace

int SongOptions::KeepLivesWithinBattery(const CStdStr& sLives, const CStdStr& sWhere)
{
    // Read wide, so that a long row of digits is not taken for what is left of it.
    char* szEnd = nullptr;
    const long long iLives = std::strtoll(sLives.c_str(), &szEnd, 10);
    // "1e39", "0x8" or "2.5" is no count, and its first digits are not what was meant: the entry goes, and -1 is
    // what a course without lives holds.
    if (szEnd == sLives.c_str() || (*szEnd != '\0' && *szEnd != ' ' && *szEnd != 'l'))
    {
        LOG->WarnOnce("%s \"%s\" is no count of lives; it is left out.", sWhere.c_str(), sLives.c_str());
        return -1;
    }
    if (iLives >= FEWEST_BATTERY_LIVES && iLives <= MOST_BATTERY_LIVES)
        return static_cast<int>(iLives);

    // A battery without a life in it would never run out, however the player plays.
    const bool bTooMany = iLives > MOST_BATTERY_LIVES;
    const int iUsed = bTooMany ? MOST_BATTERY_LIVES : FEWEST_BATTERY_LIVES;
    LOG->WarnOnce("%s \"%s\" asks for %s lives than a battery holds; %d %s used.", sWhere.c_str(), sLives.c_str(),
                  bTooMany ? "more" : "fewer", iUsed, iUsed == 1 ? "is" : "are");
    return iUsed;
}

void SongOptions::FromString(const CStdStr& sOptions)
{
    Read(*this, sOptions, true);
}

FailType SongOptions::GetDefaultFailType()
{
    SongOptions defaults;
    Read(defaults, PREFSMAN->m_sDefaultModifiers, false);
    return defaults.m_FailType;
}

CStdStr SongOptions::GetString() const
{
    std::vector<CStdStr> asPieces;
    if (m_LifeType == LIFE_BATTERY)
        asPieces.push_back(FormatString("%dLives", m_iBatteryLives));
    else if (m_DrainType != DRAIN_NORMAL)
        asPieces.push_back(FindName(DRAIN_NAMES, m_DrainType));
    if (m_FailType != FAIL_IMMEDIATE)
        asPieces.push_back(FindName(FAIL_NAMES, m_FailType));
    if (m_fMusicRate != 1)
        asPieces.push_back(FormatMultiplier(m_fMusicRate) + "xMusic");
    if (m_bAutoSync)
        asPieces.push_back("AutoSync");
    return JoinStrings(MODIFIER_SEPARATOR, asPieces);
}

CStdStr SongOptions::GetThemedString() const
{
    SongOptions applied = *this;
    applied.m_FailType = GetAppliedFailType();
    std::vector<CStdStr> asPieces = SplitString(applied.GetString(), MODIFIER_SEPARATOR);
    for (CStdStr& sPiece : asPieces)
    {
        // A number run into its word, as in 4Lives or 1.5xMusic, reads as two words.
        const size_t iWord = sPiece.find_first_not_of("0123456789.x");
        if (iWord != 0 && iWord != CStdStr::npos)
            sPiece = sPiece.substr(0, iWord) + " " + PlayerOptions::ThemeMod(sPiece.substr(iWord));
        else
            sPiece = PlayerOptions::ThemeMod(sPiece);
    }
    return JoinStrings(MODIFIER_SEPARATOR, asPieces);
}
