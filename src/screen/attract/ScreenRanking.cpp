/*
 * Shows the machine's records page by page. The constructor creates the actors hidden and plans a
 * queue of pages; from then on two delayed messages alternate, one taking the next page from the
 * queue and setting it up, the other sending it off again. The actors are reused between pages,
 * and m_vpShown records which of them the present page uses, so that they can be tweened out and
 * then hidden before the next page is laid out. When the queue is empty the screen fades out.
 */
#include "screen/attract/ScreenRanking.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "profile/ProfileManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <utility>

REGISTER_SCREEN(ScreenRanking);

namespace
{
constexpr ScreenMessage MSG_ShowNextPage = 167;
constexpr ScreenMessage MSG_HidePage = 168;

constexpr const char* GROUP = "ScreenRanking";
// Indexed by PageType, so the order must follow the enum. The names are also part of the graphics'
// file names, as in "PageType Category".
constexpr const char* PageTypeNames[NUM_PAGE_TYPES] = {"Category", "Course", "AllSteps", "AllCourses"};
constexpr float SECONDS_BEFORE_FIRST_PAGE = 0.5f;
constexpr float LIST_WIDTH = 640;
constexpr float NEW_RECORD_BLINK_SECONDS = 0.1f;

float Metric(const CStdStr& sName)
{
    return THEME->GetMetricF(GROUP, sName);
}

// The theme numbers its colors from 1, so colorIndex 0 reads StepsTypeColor1.
CoreColor GetColor(const RankingPage& page)
{
    return THEME->GetMetricC(GROUP, FormatString("StepsTypeColor%d", page.colorIndex + 1));
}

// Keeps the theme's order, drops repeats and leaves out unknown names with a warning.
std::vector<Difficulty> ReadDifficulties()
{
    std::vector<Difficulty> vDifficulties;
    for (const CStdStr& sName : SplitString(THEME->GetMetric(GROUP, "DifficultiesToShow"), ","))
    {
        const Difficulty dc = StringToDifficulty(sName);
        if (dc == DIFFICULTY_INVALID)
            LOG->Warn("%s::DifficultiesToShow: \"%s\" is not a difficulty.", GROUP, sName.c_str());
        else if (std::ranges::count(vDifficulties, dc) == 0)
            vDifficulties.push_back(dc);
    }
    return vDifficulties;
}

// A name that is no steps type hides nothing.
std::vector<StepsType> ReadStepsTypes()
{
    std::vector<StepsType> vTypes = GameManager::GetStepsTypesForGame(GAMESTATE->GetCurrentGame());
    // The theme's names are lowercased and those of StepsTypeToString are compared as they are, so
    // the case used in the metric does not matter for a lowercase type name.
    for (const CStdStr& sName : SplitString(ToLowerCopy(THEME->GetMetric(GROUP, "StepsTypesToHide")), ","))
        std::erase_if(vTypes, [&](StepsType st) { return GameManager::StepsTypeToString(st) == sName; });
    return vTypes;
}

std::vector<Course*> GetWrittenCourses()
{
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    return vpCourses;
}

// Compares addresses, not text: a name counts as new only if the list points at the string inside
// this very record. The record must therefore be reached by reference all the way from the
// profile; a copy would never match.
bool WasJustNamed(const HighScore& hs)
{
    return std::ranges::count(GAMESTATE->m_FilledRankingNames, &hs.sName) > 0;
}
} // namespace

const char* PageTypeToString(PageType type)
{
    ASSERT(type < NUM_PAGE_TYPES);
    return PageTypeNames[type];
}

ScreenRanking::ScreenRanking(const CStdStr& sName) : ScreenAttract(sName)
{
    // The theme's list is stored in the preference itself, which is where PlanPages reads it. A
    // preference that already has a value is left alone.
    if (PREFSMAN->m_sCoursesToShowRanking.empty())
        PREFSMAN->m_sCoursesToShowRanking = THEME->GetMetric(GROUP, "CoursesToShow");

    AddHidden(m_Banner, "Banner");
    AddHidden(m_sprBannerFrame, "BannerFrame");
    AddText(m_textCourseTitle, "CourseTitle", "course title");
    AddText(m_textCategory, "Category", "category");
    AddText(m_textStepsType, "StepsType", "steps type");
    AddText(m_textNoRecord, "NoRecord", "name");
    m_textNoRecord.SetText(THEME->GetMetric(GROUP, "NoRecordText"));
    AddPlaces();
    // A large library makes its rows costly.
    if (THEME->GetMetricB(GROUP, "ShowAllStepsScores"))
        AddSongList();
    if (THEME->GetMetricB(GROUP, "ShowAllCourseScores"))
        AddCourseList();
    PlanPages();

    // Takes out any fade-out that is already queued, so that the screen lasts until ShowNextPage
    // runs out of pages instead of ending at a set time.
    ClearMessageQueue(MSG_BeginFadingOut);
    PostScreenMessage(MSG_ShowNextPage, SECONDS_BEFORE_FIRST_PAGE);
}

// The name matters beyond this point, because the theme's positions and commands are looked up by
// it when the actor is shown.
void ScreenRanking::AddHidden(Actor& actor, const CStdStr& sName)
{
    actor.SetName(sName);
    actor.SetHidden(true);
    AddChild(&actor);
}

void ScreenRanking::AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sFont)
{
    text.LoadFromFont(THEME->GetPathF(GROUP, sFont));
    text.SetShadowLength(0);
    AddHidden(text, sName);
}

void ScreenRanking::AddPlaces()
{
    for (int i = 0; i < NUM_PLACES; ++i)
    {
        Place& place = m_Places[i];
        const CStdStr sNumber = std::to_string(i + 1);
        // One sheet serves all places, "bullets 1x5" for five of them; ShowPlaces picks the frame.
        place.sprBullet.Load(THEME->GetPathG(GROUP, FormatString("bullets 1x%d", NUM_PLACES)));
        AddHidden(place.sprBullet, "Bullet" + sNumber);
        AddText(place.textName, "Name" + sNumber, "name");
        AddText(place.textScore, "Score" + sNumber, "score");
        AddText(place.textPoints, "Points" + sNumber, "points");
        AddText(place.textTime, "Time" + sNumber, "time");
    }
}

void ScreenRanking::AddSongList()
{
    const std::vector<Difficulty> vDifficulties = ReadDifficulties();
    for (Difficulty dc : vDifficulties)
    {
        // Indexing the map creates the entry, so the icons that ShowList later walks through are
        // exactly those of the difficulties chosen here.
        m_Songs.icons[dc].Load(THEME->GetPathG(m_sName, "difficulty " + DifficultyToString(dc)));
        AddHidden(*m_Songs.icons[dc], FormatString("Difficulty%d", dc));
    }
    // The rows are built once and used again by the page of each steps type. Whether a song is
    // locked is decided here, so an unlock while the screen is up does not add a row.
    for (const Song* pSong : SONGMAN->GetAllSongs())
        if (!UNLOCKMAN->SongIsLocked(pSong) && pSong->IsDemonstrationCandidate())
            m_Songs.rows.push_back(std::make_unique<SongScoreRowItem>(*pSong, vDifficulties));
    AddHidden(m_Songs.scroller, "ListScoreRowItems");
}

void ScreenRanking::AddCourseList()
{
    const std::set<CourseDifficulty> shown = GAMESTATE->GetCourseDifficultiesToShow();
    // The set hands over its difficulties in ascending order and without repeats.
    const std::vector<CourseDifficulty> vDifficulties(shown.begin(), shown.end());
    for (CourseDifficulty cd : vDifficulties)
    {
        m_Courses.icons[cd].Load(THEME->GetPathG(m_sName, "CourseDifficulty " + CourseDifficultyToString(cd)));
        AddHidden(*m_Courses.icons[cd], "CourseDifficulty" + CourseDifficultyToString(cd));
    }

    const std::vector<Course*> vpCourses = GetWrittenCourses();
    LOG->Trace("rankings: adding %u courses", static_cast<unsigned>(vpCourses.size()));
    for (const Course* pCourse : vpCourses)
        if (!UNLOCKMAN->CourseIsLocked(pCourse))
            m_Courses.rows.push_back(std::make_unique<CourseScoreRowItem>(*pCourse, vDifficulties));
    AddHidden(m_Courses.scroller, "ListCourseRowItems");
}

// Fills the queue one steps type at a time and then regroups it by kind of page. A kind that is
// switched off, or has nothing in the library to show, gets no pages.
void ScreenRanking::PlanPages()
{
    const bool bCategories = THEME->GetMetricB(GROUP, "ShowCategories");
    const bool bSongList = THEME->GetMetricB(GROUP, "ShowAllStepsScores") && SONGMAN->GetNumSongs() > 0;
    const bool bCourseList = THEME->GetMetricB(GROUP, "ShowAllCourseScores") && !GetWrittenCourses().empty();

    int iColor = 0;
    for (StepsType st : ReadStepsTypes())
    {
        if (bCategories)
            for (RankingCategory rc : EnumRange(NUM_RANKING_CATEGORIES))
                m_PagesToShow.push_back({PAGE_TYPE_CATEGORY, iColor, st, rc});
        for (const CStdStr& sPath : SplitString(PREFSMAN->m_sCoursesToShowRanking, ","))
        {
            const Course* pCourse = SONGMAN->GetCourseFromPath(sPath);
            // A path that finds no course, or a course without a regular trail for this steps
            // type, is passed over without a page.
            if (const Trail* pTrail = pCourse ? pCourse->GetTrail(st, COURSE_DIFFICULTY_REGULAR) : nullptr)
                m_PagesToShow.push_back({PAGE_TYPE_COURSE, iColor, st, RANKING_INVALID, pCourse, pTrail});
        }
        if (bSongList)
            m_PagesToShow.push_back({PAGE_TYPE_ALL_STEPS, iColor, st});
        if (bCourseList)
            m_PagesToShow.push_back({PAGE_TYPE_ALL_COURSES, iColor, st});
        // Counts a steps type even if it added no page, so the color depends on its place among
        // the shown types and not on what the library holds.
        ++iColor;
    }
    // The sort has to be stable to keep the steps types in order within each kind. With types X
    // and Y, the pages category X, songs X, category Y, songs Y become category X, category Y,
    // songs X, songs Y.
    std::ranges::stable_sort(m_PagesToShow, {}, &RankingPage::type);
}

void ScreenRanking::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_ShowNextPage)
    {
        ShowNextPage();
    }
    else if (message == MSG_HidePage)
    {
        TweenPageOffScreen();
        // SetPage hides the old actors at once, so the next page waits until the off commands have
        // had their time. A negative metric counts as 0.
        PostScreenMessage(MSG_ShowNextPage, std::max(Metric("PageFadeSeconds"), 0.0f));
    }
    ScreenAttract::HandleScreenMessage(message);
}

void ScreenRanking::ShowNextPage()
{
    // Ends the cycle, as no further page message is posted. This is also the way out when
    // PlanPages found nothing to show.
    if (m_PagesToShow.empty())
        return m_Out.StartTransitioning(MSG_GoToNextScreen);

    const float fSeconds = SetPage(m_PagesToShow.front());
    // Removed only now, because SetPage works on a reference to the front element.
    m_PagesToShow.pop_front();
    // SetPage has just added a new page type graphic at the end of the children, so the draw order
    // must be restored.
    SortByDrawOrder();
    // The fade is part of the page's time: a page of 10 seconds with a fade of 1 starts to leave
    // after 9. If the fade is longer than the page, it leaves at once.
    PostScreenMessage(MSG_HidePage, std::max(fSeconds - Metric("PageFadeSeconds"), 0.0f));
}

float ScreenRanking::SetPage(const RankingPage& page)
{
    LOG->Trace("Ranking page: %s, %s", PageTypeToString(page.type),
               GameManager::StepsTypeToString(page.stepsType).c_str());
    // The list is emptied as it is walked through, so the Show methods start afresh. It must
    // happen before m_sprPageType is loaded again, while the pointer to the old graphic still
    // holds.
    for (Actor* pActor : std::exchange(m_vpShown, {}))
        pActor->SetHidden(true);

    // There is none before the first page. Later the old graphic has to leave the children before
    // Load puts another in its place.
    if (m_sprPageType)
        RemoveChild(m_sprPageType);
    m_sprPageType.Load(THEME->GetPathG(m_sName, CStdStr("PageType ") + PageTypeToString(page.type)));
    AddChild(m_sprPageType);
    ActorUtil::SetXYAndOnCommand(*m_sprPageType, m_sName, "PageType");
    m_vpShown.push_back(m_sprPageType);

    m_textStepsType.SetText(GameManager::StepsTypeToThemedString(page.stepsType));
    Show(m_textStepsType);

    switch (page.type)
    {
    case PAGE_TYPE_CATEGORY: return ShowCategory(page);
    case PAGE_TYPE_COURSE: return ShowCourse(page);
    case PAGE_TYPE_ALL_STEPS: return ShowList(m_Songs, "Difficulty", page);
    default: return ShowList(m_Courses, "CourseDifficulty", page);
    }
}

float ScreenRanking::ShowCategory(const RankingPage& page)
{
    // The theme may say which songs a category holds.
    const CStdStr sCategory = FormatString("Type%c", 'A' + page.category);
    // Category 0 reads the metric "TypeA", category 1 "TypeB"; if the theme has no such metric,
    // the plain text "Type A" is shown.
    m_textCategory.SetText(THEME->HasMetric(GROUP, sCategory) ? THEME->GetMetric(GROUP, sCategory)
                                                              : FormatString("Type %c", 'A' + page.category));
    Show(m_textCategory);

    const Profile& machine = *PROFILEMAN->GetMachineProfile();
    ShowPlaces(machine.GetCategoryHighScoreList(page.stepsType, page.category), false, page);
    return Metric("SecondsPerPage");
}

float ScreenRanking::ShowCourse(const RankingPage& page)
{
    m_Banner.LoadFromCourse(page.course);
    Show(m_Banner);
    Show(m_sprBannerFrame);
    m_textCourseTitle.SetText(page.course->GetDisplayFullTitle());
    Show(m_textCourseTitle);

    const Profile& machine = *PROFILEMAN->GetMachineProfile();
    // Oni courses are listed with points and the time survived, other courses with a score.
    const bool bOni = page.course->GetPlayMode() == PLAY_MODE_ONI;
    ShowPlaces(machine.GetCourseHighScoreList(page.course, page.trail), bOni, page);
    return Metric("SecondsPerPage");
}

// Only the places that are held; with none, one line says so.
void ScreenRanking::ShowPlaces(const HighScoreList& list, bool bSurvival, const RankingPage& page)
{
    // A list may hold more records than there are places, and the rest are not shown.
    const int iHeld = std::min(static_cast<int>(list.vHighScores.size()), NUM_PLACES);
    if (iHeld == 0)
        Show(m_textNoRecord);

    for (int i = 0; i < iHeld; ++i)
    {
        // Both spacings apply to each column, so the rows may also be slanted. With a start of 100
        // and a spacing of 40, the third place (i = 2) lies at 100 + 40 * 2 = 180.
        const auto ShowCell = [&](Actor& actor, const CStdStr& sColumn, const CoreColor& color)
        {
            ShowAt(actor, Metric(sColumn + "StartX") + Metric("RowSpacingX") * i,
                   Metric(sColumn + "StartY") + Metric("RowSpacingY") * i, color);
        };
        const auto ShowText = [&](BitmapText& text, const CStdStr& sColumn, const CStdStr& sText)
        {
            text.SetText(sText);
            ShowCell(text, sColumn, GetColor(page));
        };

        Place& place = m_Places[i];
        ShowCell(place.sprBullet, "Bullet", {1, 1, 1, 1});
        // The frames are the bullets of the different places, not an animation, so the sprite is
        // held still on frame i.
        place.sprBullet.EnableAnimation(false);
        place.sprBullet.SetState(i);

        // Must stay a reference, since WasJustNamed looks at the address of the name.
        const HighScore& hs = list.vHighScores[i];
        ShowText(place.textName, "Name", hs.GetDisplayName());
        if (bSurvival)
        {
            ShowText(place.textPoints, "Points", FormatString("%04d", hs.iScore));
            ShowText(place.textTime, "Time", FormatMinSecCentis(hs.fSurviveSeconds));
        }
        else
        {
            ShowText(place.textScore, "Score", FormatString("%09d", hs.iScore));
        }

        // The same texts serve page after page, so a record without a new name has the blink of an
        // earlier one stopped explicitly.
        for (BitmapText* pText : {&place.textName, &place.textScore})
        {
            if (WasJustNamed(hs))
                pText->SetEffectGlowBlink(NEW_RECORD_BLINK_SECONDS);
            else
                pText->StopEffect();
        }
    }
}

float ScreenRanking::ShowList(ScoreList& list, const CStdStr& sIconMetric, const RankingPage& page)
{
    // The column comes from the difficulty's own value, not from its position among those shown.
    // With a start of 200 and a spacing of 60, value 2 lies at 320, and a difficulty that is left
    // out leaves a gap.
    for (auto& [dc, icon] : list.icons)
        ShowAt(*icon, Metric(sIconMetric + "StartX") + Metric("ColSpacingX") * static_cast<int>(dc),
               Metric(sIconMetric + "Y"));

    std::vector<Actor*> vpRows;
    for (const std::unique_ptr<ScoreRowItem>& pRow : list.rows)
    {
        // The rows are shared by all pages of this list, so their steps type and color are set
        // anew for each page. The scroller gets plain pointers; list.rows keeps the ownership.
        pRow->Show(m_sName, page.stepsType, GetColor(page));
        vpRows.push_back(pRow.get());
    }

    list.scroller.Reset();
    ActorUtil::SetXYAndOnCommand(list.scroller, m_sName);
    m_vpShown.push_back(&list.scroller);
    // The list of courses uses the SongScore metrics too.
    list.scroller.Load(vpRows, THEME->GetMetricI(GROUP, "SongScoreRowsToShow"), LIST_WIDTH, Metric("RowSpacingY"),
                       false, Metric("SongScoreSecondsPerRow"), 0, false);
    // Asked only after Load, because the time depends on the rows just given; a longer list thus
    // keeps its page up longer.
    return list.scroller.GetSecondsForCompleteScrollThrough();
}

void ScreenRanking::Show(Actor& actor)
{
    // Positions of single actors are read under the screen's own name, unlike the columns, which
    // come from GROUP.
    ShowAt(actor, THEME->GetMetricF(m_sName, actor.GetID() + "X"), THEME->GetMetricF(m_sName, actor.GetID() + "Y"));
}

// The order matters: Reset clears what the previous page left behind, then come position and
// color, and the on command runs last so that it can start from them. Entering the actor in
// m_vpShown is what gets it hidden later.
void ScreenRanking::ShowAt(Actor& actor, float fX, float fY, const CoreColor& color)
{
    actor.Reset();
    actor.SetXY(fX, fY);
    actor.SetDiffuse(color);
    ActorUtil::OnCommand(actor, m_sName);
    m_vpShown.push_back(&actor);
}

// Leaves m_vpShown as it is, since SetPage still needs it to hide these actors once the tweens
// have had their time.
void ScreenRanking::TweenPageOffScreen()
{
    // The list of courses stays until the next page hides it.
    for (Actor* pActor : m_vpShown)
        if (pActor != &m_Courses.scroller)
            ActorUtil::OffCommand(*pActor, m_sName);
}
