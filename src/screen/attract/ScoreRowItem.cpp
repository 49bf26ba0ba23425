/*
 * Builds one row of a ranking, with a frame, a title and a score text for each difficulty, and
 * fills it from the machine profile. The constructor loads the parts; Show then places and colours
 * them for a steps type and asks the derived class through GetScores for each column's list.
 * Positions come from the metrics of GROUP, but the on commands from the screen passed in.
 */
#include "screen/attract/ScoreRowItem.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <utility>

namespace
{
// Whatever the screen is called.
constexpr const char* GROUP = "ScreenRanking";

void ShowPart(Actor& part, const CStdStr& sScreen, float fX, float fY, const CoreColor& color = {1, 1, 1, 1})
{
    // Reset goes first, as it would undo the settings below; it also lets Show run again on the
    // same row.
    part.Reset();
    part.SetXY(fX, fY);
    // The scroller cuts its window out with the depth buffer.
    part.SetUseZBuffer(true);
    part.SetDiffuse(color);
    ActorUtil::OnCommand(part, sScreen);
}

// Empty while nobody holds a record: a column of placeholders would say nothing.
CStdStr DescribeBest(const HighScoreList& list)
{
    if (list.vHighScores.empty())
        return "";
    const HighScore& best = list.GetTopScore();
    // The metrics give the least width and the decimals, and zeros fill the width: with 5 and 2,
    // an fPercentDP of 0.0712 gives "07.12%" on the line below the name.
    return best.GetDisplayName() + FormatString("\n%0*.*f%%", THEME->GetMetricI(GROUP, "PercentTotalSize"),
                                                THEME->GetMetricI(GROUP, "PercentDecimalPlaces"),
                                                best.fPercentDP * 100);
}

const Profile& GetMachine()
{
    return *PROFILEMAN->GetMachineProfile();
}
} // namespace

ScoreRowItem::ScoreRowItem(const Elements& elements, const CStdStr& sTitle,
                           const std::vector<Difficulty>& vDifficulties)
{
    m_sprFrame.SetName(elements.szFrame);
    m_sprFrame.Load(THEME->GetPathG(GROUP, elements.szFrameGraphic));
    AddChild(&m_sprFrame);

    m_textTitle.SetName(elements.szTitle);
    m_textTitle.LoadFromFont(THEME->GetPathF(GROUP, elements.szTitleFont));
    m_textTitle.SetText(sTitle);
    AddChild(&m_textTitle);

    // The scores are not looked up here: GetScores belongs to the derived class, which is not yet
    // constructed at this point.
    for (Difficulty dc : vDifficulties)
    {
        BitmapText& score = m_textScores[dc];
        score.SetName(elements.szScore);
        score.LoadFromFont(THEME->GetPathF(GROUP, elements.szScoreFont));
        AddChild(&score);
    }
}

void ScoreRowItem::Show(const CStdStr& sScreen, StepsType st, const CoreColor& scoreColor)
{
    const auto Metric = [](const CStdStr& sName) { return THEME->GetMetricF(GROUP, sName); };
    ShowPart(m_sprFrame, sScreen, Metric("SongFrameOffsetX"), Metric("SongFrameOffsetY"));
    ShowPart(m_textTitle, sScreen, Metric("SongTitleOffsetX"), Metric("SongTitleOffsetY"));

    for (auto& [dc, score] : m_textScores)
    {
        // The column follows the difficulty's value, not its place in the list, so one left out
        // leaves a gap: a start of 100 and a spacing of 60 put value 2 at 220.
        const float fX = Metric(score.GetName() + "OffsetStartX") + Metric("ColSpacingX") * static_cast<int>(dc);
        ShowPart(score, sScreen, fX, Metric(score.GetName() + "OffsetY"), scoreColor);
        // An empty list leaves an empty text; no list at all hides it.
        if (const HighScoreList* pList = GetScores(st, dc))
            score.SetText(DescribeBest(*pList));
        else
            score.SetHidden(true);
    }
}

// The first three strings name the actors, the last three the theme's graphic and fonts.
SongScoreRowItem::SongScoreRowItem(const Song& song, const std::vector<Difficulty>& vDifficulties)
    : ScoreRowItem({"SongFrame", "SongTitle", "StepsScore", "song frame", "song title", "steps score"},
                   song.GetDisplayFullTitle(), vDifficulties),
      m_Song(song)
{
}

const HighScoreList* SongScoreRowItem::GetScores(StepsType st, Difficulty dc) const
{
    const Steps* pSteps = m_Song.GetStepsByDifficulty(st, dc, false);
    return pSteps ? &GetMachine().GetStepsHighScoreList(&m_Song, pSteps) : nullptr;
}

CourseScoreRowItem::CourseScoreRowItem(const Course& course, const std::vector<CourseDifficulty>& vDifficulties)
    : ScoreRowItem({"CourseListFrame", "CourseListTitle", "CourseListScore", "course frame", "course list title",
                    "course list score"},
                   course.GetDisplayFullTitle(), vDifficulties),
      m_Course(course)
{
}

const HighScoreList* CourseScoreRowItem::GetScores(StepsType st, CourseDifficulty cd) const
{
    const Trail* pTrail = m_Course.GetTrail(st, cd);
    // Null, for a course without this trail, makes Show hide the score.
    return pTrail ? &GetMachine().GetCourseHighScoreList(&m_Course, pTrail) : nullptr;
}
