/*
 * Writes one XML file that lists songs and courses together with the names under which the theme
 * shows difficulties, grades, modifiers and the like. Save drives the work: it reads the theme's
 * choice of charts into one Shown, streams a node for each song and course, then adds the Types
 * element and a few theme texts. The helpers before it only build nodes in memory and leave the
 * writing to Save. THEME, GAMESTATE, SONGMAN and PREFSMAN are used without a check, so they must
 * be set up before Save is called.
 */
#include "song/CatalogXml.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/CourseID.h"
#include "course/TrailID.h"
#include "file/XmlNode.h"
#include "file/XmlStreamWriter.h"
#include "profile/Profile.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Grade.h"
#include "rules/NoteScore.h"
#include "rules/PlayerOptions.h"
#include "rules/Style.h"
#include "rules/StyleID.h"
#include "song/Song.h"
#include "song/SongID.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* METRIC_GROUP = "CatalogXml";
constexpr const char* THEME_TEXTS[] = {"InternetRankingHomeUrl",
                                       "InternetRankingUploadUrl",
                                       "InternetRankingViewGuidUrl",
                                       "ProductTitle",
                                       "FooterText",
                                       "FooterLink"};

// The theme must answer each switch as a boolean metric of the group above, so adding an entry
// here also means adding a metric there.
bool IsShown(const CStdStr& sSwitch)
{
    return THEME->GetMetricB(METRIC_GROUP, sSwitch);
}

// The metric's name is built from the type's own name with its first letter raised: a type called
// "abc" would ask for "ShowStepsTypeAbc".
bool IsShown(StepsType st)
{
    return IsShown("ShowStepsType" + CapitalizeFirst(GameManager::StepsTypeToString(st)));
}

// The theme's choice of charts and trails, read once for the whole library.
struct Shown
{
    Shown()
    {
        for (StepsType st : EnumRange(NUM_STEPS_TYPES))
        {
            if (IsShown(st))
                stepsTypes.push_back(st);
        }
    }

    // Filled in enum order, which is therefore the order of the charts in each song and course.
    std::vector<StepsType> stepsTypes;
    // The sets are sorted by enum value. They are filled before the constructor's body runs.
    std::set<Difficulty> difficulties = GAMESTATE->GetDifficultiesToShow();
    std::set<CourseDifficulty> courseDifficulties = GAMESTATE->GetCourseDifficultiesToShow();
};

// Takes over the identifier node, so meter and radar values have to go in before the move; after
// it the pointer is null.
void AppendRating(XmlNode& parent, std::unique_ptr<XmlNode> pIdentifier, int iMeter, const RadarValues& radar)
{
    pIdentifier->AppendChild("Meter", iMeter);
    pIdentifier->AppendChild(radar.CreateNode());
    parent.AppendChild(std::move(pIdentifier));
}

// The song's identifier serves as the outer node. The titles come first, then one identifier for
// each chart that the theme shows, with its meter and radar values inside.
std::unique_ptr<XmlNode> MakeSongNode(const Song& song, const Shown& shown)
{
    SongID songID;
    songID.FromSong(&song);
    std::unique_ptr<XmlNode> pNode = songID.CreateNode();
    XmlNode& node = *pNode;
    node.AppendChild("MainTitle", song.GetDisplayMainTitle());
    node.AppendChild("SubTitle", song.GetDisplaySubTitle());

    for (StepsType st : shown.stepsTypes)
    {
        for (Difficulty dc : shown.difficulties)
        {
            // Not every song has a chart for each pair of type and difficulty; a missing one adds
            // nothing to the node.
            const Steps* pSteps = song.GetStepsByDifficulty(st, dc, false);
            if (!pSteps)
                continue;
            StepsID stepsID;
            stepsID.FromSteps(pSteps);
            AppendRating(node, stepsID.CreateNode(), pSteps->GetMeter(), pSteps->GetRadarValues());
        }
    }
    return pNode;
}

// Built in the same shape as a song's node, with trails in the place of charts and the extra
// HasMods.
std::unique_ptr<XmlNode> MakeCourseNode(const Course& course, const Shown& shown)
{
    CourseID courseID;
    courseID.FromCourse(&course);
    std::unique_ptr<XmlNode> pNode = courseID.CreateNode();
    XmlNode& node = *pNode;
    node.AppendChild("MainTitle", course.GetDisplayMainTitle());
    node.AppendChild("SubTitle", course.GetDisplaySubTitle());
    node.AppendChild("HasMods", course.HasMods());

    for (StepsType st : shown.stepsTypes)
    {
        for (CourseDifficulty cd : shown.courseDifficulties)
        {
            const Trail* pTrail = course.GetTrail(st, cd);
            if (!pTrail)
                continue;
            TrailID trailID;
            trailID.FromTrail(pTrail);
            // A trail fills in radar values that the caller provides, so a fresh object is made
            // for each trail.
            RadarValues radar;
            pTrail->GetRadarValues(radar);
            AppendRating(node, trailID.CreateNode(), pTrail->GetMeter(), radar);
        }
    }
    return pNode;
}

// The attribute is set on the child that AppendChild gives back, not on the parent. Called with
// "Meter", "Meter5" and "5", it adds a Meter element that holds Meter5 and has DisplayAs="5".
void AppendType(XmlNode& types, const char* szElement, const CStdStr& sName, const CStdStr& sDisplayAs)
{
    types.AppendChild(szElement, sName)->AppendAttr("DisplayAs", sDisplayAs);
}

// Works for the sorted sets of Shown as well as for an EnumRange. The two functions get the same
// value: the first gives the stable name, the second the text that players read.
void AppendEach(XmlNode& types, const char* szElement, const auto& values, auto toName, auto toThemedName)
{
    for (const auto value : values)
        AppendType(types, szElement, toName(value), toThemedName(value));
}

// Steps types and styles are limited to those of the current game, while all play modes are gone
// through. Each still needs its own switch in the theme.
void AppendWaysToPlay(XmlNode& types)
{
    const Game* pGame = GAMESTATE->GetCurrentGame();
    for (StepsType st : GameManager::GetStepsTypesForGame(pGame))
    {
        if (IsShown(st))
            AppendType(types, "StepsType", GameManager::StepsTypeToString(st),
                       GameManager::StepsTypeToThemedString(st));
    }
    for (PlayMode mode : EnumRange(NUM_PLAY_MODES))
    {
        if (IsShown("ShowPlayMode" + PlayModeToString(mode)))
            AppendType(types, "PlayMode", PlayModeToString(mode), PlayModeToThemedString(mode));
    }
    for (const Style* pStyle : GameManager::GetStylesForGame(pGame))
    {
        if (!IsShown("ShowStyle" + CapitalizeFirst(pStyle->m_szName)))
            continue;
        // A style is written as its identifier node instead of plain text, which is why it does
        // not go through AppendType.
        StyleID styleID;
        styleID.FromStyle(pStyle);
        types.AppendChild(styleID.CreateNode())->AppendAttr("DisplayAs", GameManager::StyleToThemedString(pStyle));
    }
}

void AppendTypes(XmlNode& types, const Shown& shown)
{
    AppendEach(types, "Difficulty", shown.difficulties, DifficultyToString, DifficultyToThemedString);
    AppendEach(types, "CourseDifficulty", shown.courseDifficulties, CourseDifficultyToString,
               CourseDifficultyToThemedString);
    AppendWaysToPlay(types);
    // Meters start at 1 and the highest counted one is included. The stable name has a prefix, the
    // shown text is the bare number.
    for (int iMeter = 1; iMeter <= Profile::MAX_COUNTED_METER; ++iMeter)
        AppendType(types, "Meter", FormatString("Meter%d", iMeter), FormatString("%d", iMeter));

    // The preference can hold any number, so it is held between 0 and NUM_GRADES before it becomes
    // the end of an enum range. With 7 the first seven grades are listed, with 0 none.
    const auto gradesUsed = static_cast<Grade>(std::clamp<int>(PREFSMAN->m_iNumGradeTiersUsed, 0, NUM_GRADES));
    AppendEach(types, "Grade", EnumRange(gradesUsed), GradeToString, GradeToThemedString);
    AppendEach(types, "TapNoteScore", EnumRange(NUM_TAP_NOTE_SCORES), TapNoteScoreToString, TapNoteScoreToThemedString);
    AppendEach(types, "HoldNoteScore", EnumRange(NUM_HOLD_NOTE_SCORES), HoldNoteScoreToString,
               HoldNoteScoreToThemedString);
    AppendEach(types, "RadarValue", EnumRange(NUM_RADAR_CATEGORIES), RadarCategoryToString,
               RadarCategoryToThemedString);
    for (const CStdStr& sOption : THEME->GetOptionNames())
        AppendType(types, "Modifier", sOption, PlayerOptions::ThemeMod(sOption));
}
} // namespace

// Each song's part is written as soon as it is made: a large library's catalog would not fit in memory as a whole.
void CatalogXml::Save()
{
    LOG->Trace("Writing %s ...", PATH);
    // Read before the loops, so that songs, courses and types all follow the same choice.
    const Shown shown;
    XmlWriteOptions options;
    options.sStyleSheet = STYLE_SHEET;
    options.bTabs = false;
    XmlStreamWriter writer(PATH, options);
    // Everything that follows is nested in Catalog. Songs and Courses are each closed before the
    // next element starts, so that they stand side by side; Catalog stays open until the writer is
    // closed.
    writer.OpenElement("Catalog");

    writer.OpenElement("Songs");
    for (const Song* pSong : SONGMAN->GetAllSongs())
    {
        // A song whose charts are all for beginners is left out of the catalog.
        if (!pSong->AllStepsAreBeginner())
            writer.Write(*MakeSongNode(*pSong, shown));
    }
    writer.CloseElement();

    writer.OpenElement("Courses");
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    for (const Course* pCourse : vpCourses)
        writer.Write(*MakeCourseNode(*pCourse, shown));
    writer.CloseElement();

    // This part does not grow with the number of songs, so it can be built whole before it is
    // written.
    XmlNode types("Types");
    AppendTypes(types, shown);
    writer.Write(types);
    // Each entry serves twice, as the name of the element and as the name of the metric that fills
    // it.
    for (const char* szText : THEME_TEXTS)
    {
        XmlNode text(szText);
        text.SetValue(THEME->GetMetric(METRIC_GROUP, szText));
        writer.Write(text);
    }

    writer.Close();
    LOG->Trace("Done.");
}
