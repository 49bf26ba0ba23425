// What a stage or a game came to: the winner, the extra stage, and the records that wait for a name.
#include "rules/GameState.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/Trail.h"
#include "file/CoreFile.h"
#include "profile/ProfileManager.h"
#include "rules/RankingFeat.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr const char* NAMES_BLACKLIST_FILE = "Data/NamesBlacklist.dat";
constexpr int MAX_NORMAL_STAGES_IN_FINAL_STATS = 3;
// Half-width of the band around the middle that counts as a draw, since the position is a float
// that may not land exactly on 0.5.
constexpr float TUG_DRAW_MARGIN = 0.0001f;

// Collects the entries of high-score lists that still carry one player's placeholder name.
class FeatFinder
{
public:
    // The machine's records come first, so they lead the feats for each chart, course or category.
    // A player without a profile is looked up in the machine's alone.
    explicit FeatFinder(PlayerNumber pn) : m_pn(pn)
    {
        m_Books.push_back({PROFILEMAN->GetMachineProfile(), true});
        if (Profile* pProfile = PROFILEMAN->GetProfile(pn))
            m_Books.push_back({pProfile, false});
    }

    void SearchCourse(Course* pCourse, const Trail* pTrail)
    {
        ASSERT(pCourse);
        ASSERT(pTrail);
        RankingFeat feat;
        feat.Type = RankingFeat::COURSE;
        feat.pCourse = pCourse;
        if (pCourse->HasBanner())
            feat.Banner = pCourse->m_sBannerPath;

        CStdStr sWhere = pCourse->GetDisplayFullTitle();
        if (pTrail->m_CourseDifficulty != COURSE_DIFFICULTY_REGULAR)
            sWhere += " " + CourseDifficultyToThemedString(pTrail->m_CourseDifficulty);

        for (const RecordBook& book : m_Books)
            SearchList(book, book.pProfile->GetCourseHighScoreList(pCourse, pTrail), feat, sWhere);
    }

    // A chart played more than once is searched once; otherwise its entries would be listed again
    // for every time it was played. The set orders by address, so the feats do not follow the
    // order of play.
    void SearchPlayedSongs()
    {
        std::set<std::pair<Song*, Steps*>> played;
        for (const StageStats& ss : g_vPlayedStageStats)
        {
            ASSERT(!ss.vpSongs.empty() && !ss.vpSteps[m_pn].empty());
            played.emplace(ss.vpSongs.front(), ss.vpSteps[m_pn].front());
        }
        for (const auto& [pSong, pSteps] : played)
            SearchSong(pSong, pSteps);
    }

    // Goes through every category, whatever the average meter, which appears only in the text.
    // Category 0 with an average of 7 reads "Type A (7)".
    void SearchCategories(StepsType st, int iAverageMeter)
    {
        RankingFeat feat;
        feat.Type = RankingFeat::CATEGORY;
        for (RankingCategory rc : EnumRange(NUM_RANKING_CATEGORIES))
        {
            const CStdStr sWhere = FormatString("Type %c (%d)", 'A' + rc, iAverageMeter);
            for (const RecordBook& book : m_Books)
                SearchList(book, book.pProfile->GetCategoryHighScoreList(st, rc), feat, sWhere);
        }
    }

    std::vector<RankingFeat> TakeFeats() { return std::move(m_Feats); }

private:
    struct RecordBook
    {
        Profile* pProfile;
        bool bIsMachine;
    };

    void SearchSong(Song* pSong, Steps* pSteps)
    {
        const CStdStr sWhere = pSong->GetTranslitMainTitle() + " " + DifficultyToString(pSteps->GetDifficulty());
        for (const RecordBook& book : m_Books)
        {
            RankingFeat feat;
            feat.pSong = pSong;
            feat.pSteps = pSteps;
            // The picture tells the two kinds of record apart: banner for the machine's,
            // background for the player's own. Without that picture the field is left as it was.
            if (book.bIsMachine && pSong->HasBanner())
                feat.Banner = pSong->GetBannerPath();
            else if (!book.bIsMachine && pSong->HasBackground())
                feat.Banner = pSong->GetBackgroundPath();
            SearchList(book, book.pProfile->GetStepsHighScoreList(pSong, pSteps), feat, sWhere);
        }
    }

    // The feat comes in by value as a template: each match fills in its own results and a copy is
    // stored.
    void SearchList(const RecordBook& book, HighScoreList& list, RankingFeat feat, const CStdStr& sWhere)
    {
        int iPlace = 0;
        for (HighScore& hs : list.vHighScores)
        {
            // Counted before the name is checked, so that entries of others still take up a place:
            // a match in third position reads "#3".
            ++iPlace;
            // The marker differs by player, which keeps the other player's new records out.
            if (hs.sName != NAME_FILL_IN_MARKER[m_pn])
                continue;
            feat.Grade = feat.Type == RankingFeat::SONG ? hs.grade : GRADE_NO_DATA;
            feat.iScore = hs.iScore;
            feat.fPercentDP = hs.fPercentDP;
            feat.Feat = FormatString(book.bIsMachine ? "MR #%d in %s" : "PR #%d in %s", iPlace, sWhere.c_str());
            // Points into the profile's own list, so it must be used before that list is reordered
            // or changes size.
            feat.pStringToFill = &hs.sName;
            m_Feats.push_back(feat);
        }
    }

    PlayerNumber m_pn;
    std::vector<RecordBook> m_Books;
    std::vector<RankingFeat> m_Feats;
};

// Expects the name in upper case and raises each item to match. An item matches anywhere inside
// the name: "abc" blocks "XABCY". If the file can't be opened, no name is blocked.
bool IsBlacklisted(const CStdStr& sUpperCaseName)
{
    CoreFile file;
    if (!file.Open(NAMES_BLACKLIST_FILE))
        return false;

    CStdStr sItem;
    int iResult = 0;
    while ((iResult = file.GetLine(sItem)) > 0)
    {
        // Blank lines are skipped, since an empty item would be found in any name.
        if (!sItem.empty() && sUpperCaseName.Find(sItem.ToUpper()) >= 0)
        {
            LOG->Trace("entered '%s' matches blacklisted item '%s'", sUpperCaseName.c_str(), sItem.c_str());
            return true;
        }
    }
    if (iResult < 0)
        LOG->Warn("Error reading \"%s\": %s", NAMES_BLACKLIST_FILE, file.GetError().c_str());
    return false;
}
} // namespace

bool GameState::HasEarnedExtraStage() const
{
    if (PREFSMAN->m_bEventMode || !PREFSMAN->m_bAllowExtraStage || m_PlayMode != PLAY_MODE_REGULAR)
        return false;
    // The extra stage is let through as well, because it can earn a second one.
    if (!IsFinalStage() && !IsExtraStage())
        return false;
    if (PREFSMAN->m_bPickExtraStage && IsExtraStage() && !m_bPickedExtraStageSong)
        return false;

    const auto Qualifies = [this](PlayerNumber pn)
    {
        // Without a chart the difficulty is invalid, and the player can't qualify. One qualifying
        // player is enough for both.
        const Difficulty dc = m_pCurSteps[pn] ? m_pCurSteps[pn]->GetDifficulty() : DIFFICULTY_INVALID;
        return (dc == DIFFICULTY_HARD || dc == DIFFICULTY_CHALLENGE) && g_CurStageStats.GetGrade(pn) <= GRADE_TIER03;
    };
    return std::ranges::any_of(EnabledPlayers(), Qualifies);
}

StageResult GameState::GetStageResult(PlayerNumber pn) const
{
    if (IsBattleOrRave())
    {
        if (std::abs(m_fTugPosition - 0.5f) < TUG_DRAW_MARGIN)
            return RESULT_DRAW;
        // The position is player 1's share, so 0.6 is a win for player 1 and a loss for player 2.
        const PlayerNumber winner = m_fTugPosition >= 0.5f ? PLAYER_1 : PLAYER_2;
        return pn == winner ? RESULT_WIN : RESULT_LOSE;
    }

    const int iOwnPoints = g_CurStageStats.iActualDancePoints[pn];
    const int iOtherPoints = g_CurStageStats.iActualDancePoints[OpponentOf(pn)];
    if (iOwnPoints == iOtherPoints)
        return RESULT_DRAW;
    return iOwnPoints > iOtherPoints ? RESULT_WIN : RESULT_LOSE;
}

PlayerNumber GameState::GetWinner() const
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (GetStageResult(pn) == RESULT_WIN)
            return pn;
    }
    // Neither side won, which means a draw.
    return PLAYER_INVALID;
}

// Walks back from the newest stage; failed stages are skipped without using up one of the three
// places. After four passed normal stages and an extra one, it adds the extra stage and normal
// stages 4, 3 and 2, then stops at 1.
StageStats GameState::GetFinalEvalStats() const
{
    StageStats sum;
    int iNormalStages = 0;
    for (auto it = g_vPlayedStageStats.rbegin(); it != g_vPlayedStageStats.rend(); ++it)
    {
        if (!it->OnePassed())
            continue;
        // The order of the tests matters: the counter goes up for normal stages only.
        if (it->StageType == STAGE_NORMAL && ++iNormalStages > MAX_NORMAL_STAGES_IN_FINAL_STATS)
            break;
        sum.AddStats(*it);
    }
    // With nothing passed there is no number of songs to divide by.
    if (sum.vpSongs.empty())
        return sum;

    // The axes of the groove radar are averaged; the counts stay totals.
    const auto fNumSongs = static_cast<float>(sum.vpSongs.size());
    for (PlayerNumber pn : EnabledPlayers())
    {
        for (RadarCategory rc : EnumRange(RADAR_STREAM, RADAR_TAPS))
        {
            sum.radarPossible[pn][rc] /= fNumSongs;
            sum.radarActual[pn][rc] /= fNumSongs;
        }
    }
    return sum;
}

// Searches the lists afresh on each call and finds only records that still await a name, so it has
// to be called before StoreRankingName signs them. In course mode the course and the player's
// trail must still be set, otherwise the style.
std::vector<RankingFeat> GameState::GetRankingFeats(PlayerNumber pn) const
{
    if (!IsHumanPlayer(pn) || IsBattleOrRave())
        return {};

    FeatFinder finder(pn);
    if (IsCourseMode())
    {
        finder.SearchCourse(m_pCurCourse, m_pCurTrail[pn]);
    }
    else
    {
        ASSERT(m_PlayMode == PLAY_MODE_REGULAR);
        finder.SearchPlayedSongs();
        finder.SearchCategories(m_pCurStyle->m_StepsType, GetFinalEvalStats().GetAverageMeter(pn));
    }
    return finder.TakeFeats();
}

void GameState::StoreRankingName(PlayerNumber pn, CStdStr sName)
{
    if (IsBlacklisted(sName.ToUpper()))
        sName.clear();

    // The feats are all gathered before the first name is written, so signing one can't hide
    // another from the search.
    for (const RankingFeat& feat : GetRankingFeats(pn))
    {
        *feat.pStringToFill = sName;
        m_FilledRankingNames.push_back(feat.pStringToFill);
    }
}
