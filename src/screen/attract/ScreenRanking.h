#pragma once

#include "actor/AutoActor.h"
#include "actor/Banner.h"
#include "actor/BitmapText.h"
#include "rules/RankingCategory.h"
#include "screen/attract/ScoreRowItem.h"
#include "screen/attract/ScreenAttract.h"
#include "widget/RankingListScroller.h"

#include <deque>

class Trail;

enum PageType
{
    PAGE_TYPE_CATEGORY,    // the best games of one band of meters
    PAGE_TYPE_COURSE,      // the best results of one course
    PAGE_TYPE_ALL_STEPS,   // a scrolling list of the songs
    PAGE_TYPE_ALL_COURSES, // and of the courses
    NUM_PAGE_TYPES
};

const char* PageTypeToString(PageType type);

struct RankingPage
{
    PageType type;
    int colorIndex; // the place of the steps type among those shown
    StepsType stepsType;
    RankingCategory category = RANKING_INVALID;
    const Course* course = nullptr;
    const Trail* trail = nullptr;
};

// The machine's records, as a sequence of timed pages of the attract loop. Which pages there are, and their columns,
// comes from the group "ScreenRanking" whatever the screen is called.
class ScreenRanking : public ScreenAttract
{
public:
    explicit ScreenRanking(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;

private:
    static constexpr int NUM_PLACES = 5;

    struct Place
    {
        Sprite sprBullet;
        BitmapText textName;
        BitmapText textScore;
        BitmapText textPoints;
        BitmapText textTime;
    };

    // A scrolling list, with an icon over each of its columns.
    struct ScoreList
    {
        std::map<Difficulty, AutoActor> icons;
        std::vector<std::unique_ptr<ScoreRowItem>> rows;
        RankingListScroller scroller;
    };

    void AddHidden(Actor& actor, const CStdStr& sName);
    void AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sFont);
    void AddPlaces();
    void AddSongList();
    void AddCourseList();
    void PlanPages();

    void ShowNextPage();
    // These give the seconds that the page is to stay.
    float SetPage(const RankingPage& page);
    float ShowCategory(const RankingPage& page);
    float ShowCourse(const RankingPage& page);
    float ShowList(ScoreList& list, const CStdStr& sIconMetric, const RankingPage& page);
    void ShowPlaces(const HighScoreList& list, bool bSurvival, const RankingPage& page);
    void Show(Actor& actor);
    void ShowAt(Actor& actor, float fX, float fY, const CoreColor& color = {1, 1, 1, 1});
    void TweenPageOffScreen();

    Banner m_Banner;
    Sprite m_sprBannerFrame;
    BitmapText m_textCourseTitle;
    BitmapText m_textCategory;
    BitmapText m_textStepsType;
    BitmapText m_textNoRecord; // in place of the places, while a page has none filled
    AutoActor m_sprPageType;
    std::array<Place, NUM_PLACES> m_Places;
    ScoreList m_Songs;
    ScoreList m_Courses;

    std::deque<RankingPage> m_PagesToShow;
    std::vector<Actor*> m_vpShown; // on the present page
};
