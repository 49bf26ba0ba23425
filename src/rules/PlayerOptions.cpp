#include "rules/PlayerOptions.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "course/Trail.h"
#include "rules/GameState.h"
#include "rules/ModifierText.h"
#include "rules/NoteFieldPositioning.h"
#include "rules/RadarValues.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace
{
constexpr std::array<const char*, NUM_ACCELS> ACCEL_NAMES = {"Boost", "Brake", "Wave", "Expand", "Boomerang"};
constexpr std::array<const char*, NUM_EFFECTS> EFFECT_NAMES = {"Drunk",   "Dizzy", "Mini",  "Flip",
                                                               "Tornado", "Tipsy", "Bumpy", "Beat"};
constexpr std::array<const char*, NUM_APPEARANCES> APPEARANCE_NAMES = {"Hidden", "Sudden", "Stealth", "Blink",
                                                                       "RandomVanish"};
constexpr std::array<const char*, NUM_SCROLLS> SCROLL_NAMES = {"Reverse", "Split", "Alternate", "Cross", "Centered"};
constexpr std::array<const char*, NUM_TURNS> TURN_NAMES = {nullptr, "Mirror",  "Left",
                                                           "Right", "Shuffle", "SuperShuffle"};
constexpr std::array<const char*, NUM_TRANSFORMS> TRANSFORM_NAMES = {
    "NoHolds", "NoMines", "Little",  "Wide",    "Big",     "Quick",   "BMRize",  "Skippy", "Mines",
    "Echo",    "Stomp",   "Planted", "Floored", "Twister", "NoJumps", "NoHands", "NoQuads"};

constexpr std::pair<const char*, const char*> SYNONYMS[] = {
    {"land", "brake"}, {"converge", "centered"}, {"nofreeze", "noholds"}};

struct Perspective
{
    const char* szName;
    float fSkew;
    float fTilt;
};

constexpr Perspective PERSPECTIVES[] = {
    {"Overhead", 0, 0}, {"Incoming", 1, -1}, {"Space", 1, 1}, {"Hallway", 0, -1}, {"Distant", 0, 1}};

template <std::size_t N, typename Visitor, typename... Groups>
void VisitGroup(const std::array<const char*, N>& names, Visitor& visit, Groups&... groups)
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (names[i])
            visit(names[i], groups[i]...);
    }
}

// Calls visit(name, amount...) for each amount that has a name of its own, in the order in which they are written,
// walking all the sets side by side.
template <typename Visitor, typename... Sets>
void VisitNamedAmounts(Visitor visit, Sets&... sets)
{
    VisitGroup(ACCEL_NAMES, visit, sets.m_fAccels...);
    VisitGroup(EFFECT_NAMES, visit, sets.m_fEffects...);
    VisitGroup(APPEARANCE_NAMES, visit, sets.m_fAppearances...);
    VisitGroup(SCROLL_NAMES, visit, sets.m_fScrolls...);
    visit("Dark", sets.m_fDark...);
    visit("Blind", sets.m_fBlind...);
    visit("Cover", sets.m_fCover...);
    visit("Passmark", sets.m_fPassmark...);
}

// Calls visit(amount...) for every amount.
template <typename Visitor, typename... Sets>
void VisitAmounts(Visitor visit, Sets&... sets)
{
    VisitNamedAmounts([&](const char*, auto&... amounts) { visit(amounts...); }, sets...);
    visit(sets.m_fTimeSpacing...);
    visit(sets.m_fScrollSpeed...);
    visit(sets.m_fPerspectiveTilt...);
    visit(sets.m_fSkew...);
}

// Calls visit(name, flag) for each flag that has a name, in the order in which they are written.
template <typename Visitor, typename Options>
void VisitFlags(Visitor visit, Options& options)
{
    VisitGroup(TURN_NAMES, visit, options.m_bTurns);
    VisitGroup(TRANSFORM_NAMES, visit, options.m_bTransforms);
    visit("ProTiming", options.m_bProTiming);
}

// A piece such as "*2 50% drunk".
struct Modifier
{
    CStdStr sName;
    float fLevel = 1;
    float fApproachSpeed = 1;

    bool IsOn() const { return fLevel > 0.5f; }
    bool Is(const char* szName) const { return sName.EqualsNoCase(szName); }
};

std::optional<Modifier> ParseModifier(const CStdStr& sPiece)
{
    std::vector<CStdStr> asWords = SplitString(sPiece, " ");
    Modifier mod{asWords.back()};
    asWords.pop_back();

    for (const auto& [szSynonym, szName] : SYNONYMS)
    {
        if (mod.sName == szSynonym)
            mod.sName = szName;
    }

    for (const CStdStr& sWord : asWords)
    {
        const bool bNumber = std::isdigit(static_cast<unsigned char>(sWord.front()));
        float fSpeed = 0;
        if (bNumber && sWord.ends_with('*'))
        {
            const int iNumber = std::atoi(sWord.c_str());
            LOG->Warn("Invalid player options '%i*'; did you mean '*%i'?", iNumber, iNumber);
            return std::nullopt;
        }
        if (bNumber)
            mod.fLevel = std::strtof(sWord.c_str(), nullptr) / 100;
        else if (sWord == "no")
            mod.fLevel = 0;
        else if (std::sscanf(sWord.c_str(), "*%f", &fSpeed) == 1 && fSpeed >= 0 && std::isfinite(fSpeed))
            mod.fApproachSpeed = fSpeed;
    }
    return mod;
}

bool ApplyScrollSpeed(PlayerOptions& options, const CStdStr& sPiece)
{
    static const Regex multiplier("^([0-9]+(\\.[0-9]+)?)x$");
    if (multiplier.IsMatch(sPiece))
    {
        options.m_fTimeSpacing = 0;
        options.m_fScrollSpeed = std::strtof(sPiece.c_str(), nullptr);
        return true;
    }

    int iBpm = 0;
    if (std::sscanf(sPiece.c_str(), "c%d", &iBpm) != 1)
        return false;
    options.m_fTimeSpacing = 1;
    options.m_fScrollBPM = static_cast<float>(iBpm);
    return true;
}

bool ApplyAmountOrFlag(PlayerOptions& options, const Modifier& mod)
{
    bool bFound = false;
    VisitNamedAmounts(
        [&](const char* szName, float& fAmount, float& fApproachSpeed)
        {
            if (!mod.Is(szName))
                return;
            fAmount = mod.fLevel;
            fApproachSpeed = mod.fApproachSpeed;
            bFound = true;
        },
        options, options.m_ApproachSpeeds);
    VisitFlags(
        [&](const char* szName, bool& bFlag)
        {
            if (!mod.Is(szName))
                return;
            bFlag = mod.IsOn();
            bFound = true;
        },
        options);
    return bFound;
}

bool ApplyPerspective(PlayerOptions& options, const Modifier& mod)
{
    for (const Perspective& perspective : PERSPECTIVES)
    {
        if (!mod.Is(perspective.szName))
            continue;
        options.m_fSkew = perspective.fSkew * mod.fLevel;
        options.m_fPerspectiveTilt = perspective.fTilt * mod.fLevel;
        options.m_ApproachSpeeds.m_fSkew = mod.fApproachSpeed;
        options.m_ApproachSpeeds.m_fPerspectiveTilt = mod.fApproachSpeed;
        return true;
    }
    return false;
}

bool IsPositioningMode(const CStdStr& sName)
{
    // Songs and courses are loaded before the game state's first reset.
    return GAMESTATE->m_pPositioning && GAMESTATE->m_pPositioning->IsValidModeForAnyStyle(sName);
}

// The built-in names come first, so that a note skin or a positioning mode can't take one over.
void ApplyModifier(PlayerOptions& options, const Modifier& mod)
{
    if (ApplyAmountOrFlag(options, mod) || ApplyPerspective(options, mod))
        return;

    if (mod.Is("clearall"))
        options.Init();
    else if (mod.Is("turn") && !mod.IsOn())
        options.m_bTurns.fill(false);
    else if (IsPositioningMode(mod.sName))
        options.m_sPositioning = mod.sName;
    else if (mod.Is("nopositioning"))
        options.m_sPositioning.clear();
    else if (NOTESKIN->DoesNoteSkinExist(mod.sName))
        options.m_sNoteSkin = mod.sName;
    else if (mod.Is("noteskin") && !mod.IsOn())
        options.m_sNoteSkin = PlayerOptions::DEFAULT_NOTE_SKIN;
}

CStdStr FormatScrollSpeed(float fSpeed)
{
    CStdStr sText = FormatMultiplier(fSpeed);
    if (sText.ends_with(".0"))
        sText.resize(sText.size() - 2);
    return sText + "x";
}

template <typename T, std::size_t N>
int FindFirstOn(const std::array<T, N>& group)
{
    const auto it = std::ranges::find(group, T(1));
    return it == group.end() ? -1 : static_cast<int>(it - group.begin());
}

// An index past the end leaves the whole group off.
template <typename T, std::size_t N>
void SetOnly(std::array<T, N>& group, std::size_t iIndex)
{
    group.fill(T(0));
    if (iIndex < N)
        group[iIndex] = T(1);
}

template <typename T, std::size_t N>
void SetNext(std::array<T, N>& group)
{
    SetOnly(group, FindFirstOn(group) + 1);
}
} // namespace

ModifierAmounts ModifierAmounts::Uniform(float fValue)
{
    ModifierAmounts amounts;
    VisitAmounts([=](float& fAmount) { fAmount = fValue; }, amounts);
    return amounts;
}

void PlayerOptions::FromString(const CStdStr& sOptions)
{
    ASSERT(NOTESKIN);
    for (const CStdStr& sPiece : SplitModifiers(sOptions))
    {
        if (ApplyScrollSpeed(*this, sPiece))
            continue;
        if (const std::optional<Modifier> mod = ParseModifier(sPiece))
            ApplyModifier(*this, *mod);
    }
}

CStdStr PlayerOptions::GetString() const
{
    std::vector<CStdStr> asPieces;
    if (m_fTimeSpacing != 0)
        asPieces.push_back(FormatString("C%.0f", m_fScrollBPM));
    else if (m_fScrollSpeed != 1)
        asPieces.push_back(FormatScrollSpeed(m_fScrollSpeed));

    VisitNamedAmounts(
        [&](const char* szName, float fAmount)
        {
            if (fAmount == 1)
                asPieces.push_back(szName);
            else if (fAmount != 0)
                asPieces.push_back(FormatString("%i%% %s", RoundToInt(fAmount * 100), szName));
        },
        *this);
    VisitFlags(
        [&](const char* szName, bool bFlag)
        {
            if (bFlag)
                asPieces.push_back(szName);
        },
        *this);

    for (const Perspective& perspective : PERSPECTIVES)
    {
        const bool bIsDefault = perspective.fTilt == 0;
        if (!bIsDefault && perspective.fSkew == m_fSkew && perspective.fTilt == m_fPerspectiveTilt)
            asPieces.push_back(perspective.szName);
    }
    if (!m_sPositioning.empty())
        asPieces.push_back(m_sPositioning);
    if (!m_sNoteSkin.empty() && !m_sNoteSkin.EqualsNoCase(DEFAULT_NOTE_SKIN))
        asPieces.push_back(m_sNoteSkin);
    return JoinStrings(MODIFIER_SEPARATOR, asPieces);
}

CStdStr PlayerOptions::GetThemedString() const
{
    std::vector<CStdStr> asPieces = SplitString(GetString(), MODIFIER_SEPARATOR);
    std::ranges::transform(asPieces, asPieces.begin(), ThemeMod);
    return JoinStrings(MODIFIER_SEPARATOR, asPieces);
}

CStdStr PlayerOptions::ThemeMod(const CStdStr& sPiece)
{
    std::vector<CStdStr> asWords = SplitString(sPiece, " ");
    if (asWords.size() > 1 && sPiece.starts_with('*'))
        asWords.erase(asWords.begin());
    if (asWords.size() > 1 && asWords.front() == "100%")
        asWords.erase(asWords.begin());

    for (CStdStr& sWord : asWords)
        sWord = CapitalizeFirst(sWord);
    if (!asWords.empty() && THEME->HasMetric("OptionNames", asWords.back()))
        asWords.back() = THEME->GetMetric("OptionNames", asWords.back());
    return JoinStrings(" ", asWords);
}

CStdStr PlayerOptions::GetSavedPrefsString() const
{
    PlayerOptions saved;
    saved.m_fTimeSpacing = m_fTimeSpacing;
    saved.m_fScrollSpeed = m_fScrollSpeed;
    saved.m_fScrollBPM = m_fScrollBPM;
    saved.m_fScrolls[SCROLL_REVERSE] = m_fScrolls[SCROLL_REVERSE];
    saved.m_fPerspectiveTilt = m_fPerspectiveTilt;
    for (Transform transform :
         {TRANSFORM_NOHOLDS, TRANSFORM_NOMINES, TRANSFORM_NOJUMPS, TRANSFORM_NOHANDS, TRANSFORM_NOQUADS})
        saved.m_bTransforms[transform] = m_bTransforms[transform];
    saved.m_sNoteSkin = m_sNoteSkin;
    return saved.GetString();
}

void PlayerOptions::Approach(const PlayerOptions& target, float fDeltaSeconds)
{
    VisitAmounts([=](float& fAmount, float fTarget, float fSpeed)
                 { ApproachValue(fAmount, fTarget, fSpeed * fDeltaSeconds); },
                 *this, target, target.m_ApproachSpeeds);
}

void PlayerOptions::NextAccel()
{
    SetNext(m_fAccels);
}

void PlayerOptions::NextEffect()
{
    SetNext(m_fEffects);
}

void PlayerOptions::NextAppearance()
{
    SetNext(m_fAppearances);
}

void PlayerOptions::NextScroll()
{
    SetNext(m_fScrolls);
}

void PlayerOptions::NextTurn()
{
    SetNext(m_bTurns);
}

void PlayerOptions::NextTransform()
{
    SetNext(m_bTransforms);
}

void PlayerOptions::NextPerspective()
{
    switch (TruncateToInt(m_fPerspectiveTilt))
    {
    case -1: m_fPerspectiveTilt = 0; break;
    case 0: m_fPerspectiveTilt = 1; break;
    default: m_fPerspectiveTilt = -1; break;
    }
}

void PlayerOptions::SetOneAccel(Accel accel)
{
    SetOnly(m_fAccels, accel);
}

void PlayerOptions::SetOneEffect(Effect effect)
{
    SetOnly(m_fEffects, effect);
}

void PlayerOptions::SetOneAppearance(Appearance appearance)
{
    SetOnly(m_fAppearances, appearance);
}

void PlayerOptions::SetOneScroll(Scroll scroll)
{
    SetOnly(m_fScrolls, scroll);
}

void PlayerOptions::ToggleOneTurn(Turn turn)
{
    const bool bWasOn = m_bTurns[turn];
    m_bTurns.fill(false);
    m_bTurns[turn] = !bWasOn;
}

int PlayerOptions::GetFirstAccel() const
{
    return FindFirstOn(m_fAccels);
}

int PlayerOptions::GetFirstEffect() const
{
    return FindFirstOn(m_fEffects);
}

int PlayerOptions::GetFirstAppearance() const
{
    return FindFirstOn(m_fAppearances);
}

int PlayerOptions::GetFirstScroll() const
{
    return FindFirstOn(m_fScrolls);
}

void PlayerOptions::ChooseRandomModifiers()
{
    if (RandomFloat() > 0.8f)
        m_fScrollSpeed = 1.5f;
    if (RandomFloat() > 0.8f)
        m_fScrolls[SCROLL_REVERSE] = 1;
    if (RandomFloat() > 0.9f)
        m_fDark = 1;

    const float fMotion = RandomFloat();
    if (fMotion > 0.66f)
        m_fAccels[SharedRandom.NextInt(NUM_ACCELS)] = 1;
    else if (fMotion > 0.33f)
        m_fEffects[SharedRandom.NextInt(NUM_EFFECTS)] = 1;

    const float fAppearance = RandomFloat();
    if (fAppearance > 0.95f)
        m_fAppearances[APPEARANCE_HIDDEN] = 1;
    else if (fAppearance > 0.9f)
        m_fAppearances[APPEARANCE_SUDDEN] = 1;
}

bool PlayerOptions::ContainsTransformOrTurn() const
{
    return FindFirstOn(m_bTurns) >= 0 || FindFirstOn(m_bTransforms) >= 0;
}

float PlayerOptions::GetReversePercentForColumn(int iCol) const
{
    const int iNumCols = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer;

    float fSum = m_fScrolls[SCROLL_REVERSE];
    if (iCol >= iNumCols / 2)
        fSum += m_fScrolls[SCROLL_SPLIT];
    if (iCol % 2 == 1)
        fSum += m_fScrolls[SCROLL_ALTERNATE];
    if (iCol >= iNumCols / 4 && iCol < iNumCols - iNumCols / 4)
        fSum += m_fScrolls[SCROLL_CROSS];

    // Reversing twice is not reversing.
    if (fSum > 2)
        fSum = std::fmod(fSum, 2.f);
    return fSum <= 1 ? fSum : 2 - fSum;
}

bool PlayerOptions::IsEasierForSongAndSteps(const Song* pSong, const Steps* pSteps) const
{
    static constexpr std::pair<Transform, RadarCategory> REMOVES[] = {
        {TRANSFORM_NOHOLDS, RADAR_HOLDS}, {TRANSFORM_NOMINES, RADAR_MINES}, {TRANSFORM_NOHANDS, RADAR_HANDS},
        {TRANSFORM_NOQUADS, RADAR_HANDS}, {TRANSFORM_NOJUMPS, RADAR_JUMPS},
    };

    if (m_fTimeSpacing != 0 && pSong->HasSignificantBpmChangesOrStops())
        return true;

    const RadarValues& radar = pSteps->GetRadarValues();
    for (const auto& [transform, category] : REMOVES)
    {
        if (m_bTransforms[transform] && radar[category] > 0)
            return true;
    }

    return m_bTransforms[TRANSFORM_PLANTED] || m_bTransforms[TRANSFORM_FLOORED] || m_bTransforms[TRANSFORM_TWISTER] ||
           m_bTransforms[TRANSFORM_ECHO] || m_fCover != 0;
}

bool PlayerOptions::IsEasierForCourseAndTrail(const Course* pCourse, const Trail* pTrail) const
{
    ASSERT(pCourse);
    ASSERT(pTrail);
    return std::ranges::any_of(pTrail->m_vEntries, [this](const TrailEntry& entry)
                               { return entry.pSong && IsEasierForSongAndSteps(entry.pSong, entry.pSteps); });
}

bool PlayerOptions::operator==(const PlayerOptions& other) const
{
    ModifierAmounts amounts = *this;
    amounts.m_fPassmark = other.m_fPassmark;
    return amounts == static_cast<const ModifierAmounts&>(other) && m_fScrollBPM == other.m_fScrollBPM &&
           m_bTurns == other.m_bTurns && m_bTransforms == other.m_bTransforms && m_bProTiming == other.m_bProTiming &&
           m_sPositioning == other.m_sPositioning && m_sNoteSkin == other.m_sNoteSkin;
}
