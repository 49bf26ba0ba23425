/*
 * Turns enumeration values into fixed names and back, and looks up the wording that a theme shows
 * for them. Each table pairs a name with a value purely by position. The plain functions pass
 * straight to a table, and the themed ones use the plain name as the key of a theme metric. The
 * tables are filled at run time during static initialization, so no other source file's static
 * initializer may count on them.
 */
#include "rules/EnumNames.h"

#include "rules/Awards.h"
#include "rules/CoinMode.h"
#include "rules/MemoryCardState.h"
#include "rules/NoteScore.h"
#include "rules/PlayMode.h"
#include "rules/RadarCategory.h"
#include "rules/RankingCategory.h"
#include "rules/SortOrder.h"
#include "theme/ThemeManager.h"

// Profiles, courses and themes are written in these names, so none of them may change.
namespace
{
// Position is the value, so "Stream" is 0 and "Hands" is 9. A wrong number of names doesn't
// compile, but names in the wrong order do, so a new value needs its name at the same place.
const EnumNames<RadarCategory, NUM_RADAR_CATEGORIES> RadarCategoryNames("Stream", "Voltage", "Air", "Freeze", "Chaos",
                                                                        "Taps", "Jumps", "Holds", "Mines", "Hands");
const EnumNames<PlayMode, NUM_PLAY_MODES> PlayModeNames("Regular", "Nonstop", "Oni", "Endless", "Battle", "Rave");
const EnumNames<RankingCategory, NUM_RANKING_CATEGORIES> RankingCategoryNames("a", "b", "c", "d");
const EnumNames<CoinMode, NUM_COIN_MODES> CoinModeNames("home", "pay", "free");
// GameState::SaveCurrentSettingsToProfile relies on this order too: it saves the orders from
// "PREFERRED" (0) to "CHALLENGE METER" (10). Lookups ignore case but not spaces, so "players best"
// matches and "PlayersBest" doesn't.
const EnumNames<SortOrder, NUM_SORT_ORDERS> SortOrderNames("PREFERRED", "GROUP", "TITLE", "BPM", "PLAYERS BEST",
                                                           "TOP GRADE", "ARTIST", "EASY METER", "MEDIUM METER",
                                                           "HARD METER", "CHALLENGE METER", "SORT", "MODE", "COURSES",
                                                           "NONSTOP", "ONI", "ENDLESS", "ROULETTE");
// Game::MapJudgment counts down from Marvelous (7) to Boo (3), so these five must stay adjacent
// and in this order.
const EnumNames<TapNoteScore, NUM_TAP_NOTE_SCORES> TapNoteScoreNames("None", "HitMine", "Miss", "Boo", "Good", "Great",
                                                                     "Perfect", "Marvelous");
// "None" is a real value here, 0. The invalid value is 4 and has the empty name instead.
const EnumNames<HoldNoteScore, NUM_HOLD_NOTE_SCORES> HoldNoteScoreNames("None", "NG", "OK");
const EnumNames<MemoryCardState, NUM_MEMORY_CARD_STATES> MemoryCardStateNames("ready", "late", "error", "none");
const EnumNames<PerDifficultyAward, NUM_PER_DIFFICULTY_AWARDS>
    PerDifficultyAwardNames("FullComboGreats", "SingleDigitGreats", "OneGreat", "FullComboPerfects",
                            "SingleDigitPerfects", "OnePerfect", "FullComboMarvelouses", "Greats80Percent",
                            "Greats90Percent", "Greats100Percent");
// The value at place n is the combo of (n + 1) * 1000, from 0 for 1000 to 9 for 10000.
const EnumNames<PeakComboAward, NUM_PEAK_COMBO_AWARDS>
    PeakComboAwardNames("Peak1000Combo", "Peak2000Combo", "Peak3000Combo", "Peak4000Combo", "Peak5000Combo",
                        "Peak6000Combo", "Peak7000Combo", "Peak8000Combo", "Peak9000Combo", "Peak10000Combo");
} // namespace

const CStdStr& RadarCategoryToString(RadarCategory rc)
{
    return RadarCategoryNames.ToString(rc);
}

CStdStr RadarCategoryToThemedString(RadarCategory rc)
{
    // The key is the unthemed name, so renaming an entry in the table would also break the theme's
    // metrics.
    return THEME->GetMetric("RadarCategory", RadarCategoryToString(rc));
}

const CStdStr& PlayModeToString(PlayMode pm)
{
    return PlayModeNames.ToString(pm);
}

CStdStr PlayModeToThemedString(PlayMode pm)
{
    return THEME->GetMetric("PlayMode", PlayModeToString(pm));
}

PlayMode StringToPlayMode(const CStdStr& sName)
{
    // With six names the invalid value is 7, so "oni" gives 2 and an unknown mode gives 7. Callers
    // have to test for that before they use the result as an index.
    return PlayModeNames.FromString(sName);
}

const CStdStr& RankingCategoryToString(RankingCategory rc)
{
    return RankingCategoryNames.ToString(rc);
}

RankingCategory StringToRankingCategory(const CStdStr& sName)
{
    return RankingCategoryNames.FromString(sName);
}

RankingCategory AverageMeterToRankingCategory(int iAverageMeter)
{
    // The bounds are inclusive: 3 gives A, 4 to 6 give B, 7 to 9 give C and 10 or more gives D.
    // Zero and negative averages fall into A.
    if (iAverageMeter <= 3)
        return RANKING_A;
    if (iAverageMeter <= 6)
        return RANKING_B;
    return iAverageMeter <= 9 ? RANKING_C : RANKING_D;
}

const CStdStr& CoinModeToString(CoinMode cm)
{
    return CoinModeNames.ToString(cm);
}

const CStdStr& SortOrderToString(SortOrder so)
{
    return SortOrderNames.ToString(so);
}

SortOrder StringToSortOrder(const CStdStr& sName)
{
    return SortOrderNames.FromString(sName);
}

const CStdStr& TapNoteScoreToString(TapNoteScore tns)
{
    return TapNoteScoreNames.ToString(tns);
}

CStdStr TapNoteScoreToThemedString(TapNoteScore tns)
{
    return THEME->GetMetric("TapNoteScore", TapNoteScoreToString(tns));
}

TapNoteScore StringToTapNoteScore(const CStdStr& sName)
{
    return TapNoteScoreNames.FromString(sName);
}

const CStdStr& HoldNoteScoreToString(HoldNoteScore hns)
{
    return HoldNoteScoreNames.ToString(hns);
}

CStdStr HoldNoteScoreToThemedString(HoldNoteScore hns)
{
    return THEME->GetMetric("HoldNoteScore", HoldNoteScoreToString(hns));
}

HoldNoteScore StringToHoldNoteScore(const CStdStr& sName)
{
    return HoldNoteScoreNames.FromString(sName);
}

const CStdStr& MemoryCardStateToString(MemoryCardState mcs)
{
    return MemoryCardStateNames.ToString(mcs);
}

const CStdStr& PerDifficultyAwardToString(PerDifficultyAward award)
{
    return PerDifficultyAwardNames.ToString(award);
}

CStdStr PerDifficultyAwardToThemedString(PerDifficultyAward award)
{
    return THEME->GetMetric("PerDifficultyAward", PerDifficultyAwardToString(award));
}

PerDifficultyAward StringToPerDifficultyAward(const CStdStr& sName)
{
    return PerDifficultyAwardNames.FromString(sName);
}

const CStdStr& PeakComboAwardToString(PeakComboAward award)
{
    return PeakComboAwardNames.ToString(award);
}

CStdStr PeakComboAwardToThemedString(PeakComboAward award)
{
    return THEME->GetMetric("PeakComboAward", PeakComboAwardToString(award));
}

PeakComboAward StringToPeakComboAward(const CStdStr& sName)
{
    return PeakComboAwardNames.FromString(sName);
}
