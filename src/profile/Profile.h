#pragma once

#include "core/CStdStr.h"
#include "course/CourseID.h"
#include "course/TrailID.h"
#include "profile/DateTime.h"
#include "profile/HighScore.h"
#include "rules/Difficulty.h"
#include "rules/Grade.h"
#include "rules/PlayMode.h"
#include "rules/RankingCategory.h"
#include "rules/SortOrder.h"
#include "rules/StepsType.h"
#include "rules/StyleID.h"
#include "song/SongID.h"
#include "song/StepsUtil.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

class Course;
class Song;
class Steps;
class Trail;
class XmlNode;

// Names within a profile's folder.
inline constexpr const char* STATS_XML = "Stats.xml";
inline constexpr const char* EDITABLE_INI = "Editable.ini";
inline constexpr const char* DONT_SHARE_SIG = "DontShare.sig";
inline constexpr const char* SCREENSHOTS_SUBDIR = "Screenshots/";
inline constexpr const char* EDITS_SUBDIR = "Edits/";

// "1,234 Cal"
CStdStr FormatCalories(float fCalories);

struct HighScoresForASteps
{
    HighScoreList hs;
};
struct HighScoresForASong
{
    std::map<StepsID, HighScoresForASteps> m_StepsHighScores;
};
struct HighScoresForATrail
{
    HighScoreList hs;
};
struct HighScoresForACourse
{
    std::map<TrailID, HighScoresForATrail> m_TrailHighScores;
};

struct HighScoreForASongAndSteps
{
    SongID songID;
    StepsID stepsID;
    HighScore hs;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);
};

struct HighScoreForACourseAndTrail
{
    CourseID courseID;
    TrailID trailID;
    HighScore hs;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);
};

// A profile's identity, last choices and lifetime counters.
struct ProfileGeneralData
{
    // Harder charts are counted with this meter.
    static constexpr int MAX_COUNTED_METER = 13;

    CStdStr m_sGuid;
    bool m_bUsingProfileDefaultModifiers = false;
    CStdStr m_sDefaultModifiers;
    SortOrder m_SortOrder = SORT_INVALID;
    Difficulty m_LastDifficulty = DIFFICULTY_INVALID;
    CourseDifficulty m_LastCourseDifficulty = DIFFICULTY_INVALID;
    SongID m_LastPlayedSong;
    CourseID m_LastPlayedCourse;
    int m_iTotalPlays = 0;
    int m_iTotalPlaySeconds = 0;
    int m_iTotalGameplaySeconds = 0;
    int m_iCurrentCombo = 0;
    float m_fTotalCaloriesBurned = 0;
    int m_iTotalDancePoints = 0;
    int m_iNumExtraStagesPassed = 0;
    int m_iNumExtraStagesFailed = 0;
    int m_iNumToasties = 0;
    int m_iTotalTapsAndHolds = 0;
    int m_iTotalJumps = 0;
    int m_iTotalHolds = 0;
    int m_iTotalMines = 0;
    int m_iTotalHands = 0;
    std::set<int> m_UnlockedSongs;
    CStdStr m_sLastPlayedMachineGuid;
    DateTime m_LastPlayedDate;
    std::array<int, NUM_PLAY_MODES> m_iNumSongsPlayedByPlayMode{};
    std::map<StyleID, int> m_iNumSongsPlayedByStyle;
    std::array<int, NUM_DIFFICULTIES> m_iNumSongsPlayedByDifficulty{};
    std::array<int, MAX_COUNTED_METER + 1> m_iNumSongsPlayedByMeter{};
    std::array<int, NUM_PLAY_MODES> m_iNumStagesPassedByPlayMode{};
    std::array<int, NUM_GRADES> m_iNumStagesPassedByGrade{};
};

// Everything that the game remembers about one player, or about the machine. Songs, charts and courses are named by
// identifier, so the scores of those that are no longer installed are kept.
//
// Profile.cpp holds the records and queries, ProfileFiles.cpp the folder, and ProfileStatsXml.cpp the statistics file.
class Profile : public ProfileGeneralData
{
public:
    Profile() { InitAll(); }

    void InitAll();
    void InitEditableData();
    void InitGeneralData(); // gives the profile a new identity
    void InitSongScores();
    void InitCourseScores();
    void InitCategoryScores();
    void InitScreenshotData();
    void InitCalorieData();
    void InitRecentSongScores();
    void InitRecentCourseScores();

    bool IsMachine() const;
    // A display name of nothing but blanks counts as none: the last high-score name, or "NoName", shows instead.
    CStdStr GetDisplayName() const;
    static bool IsBlankName(const CStdStr& sName);
    CStdStr GetDisplayTotalCaloriesBurned() const;
    CStdStr GetDisplayTotalCaloriesBurnedToday() const;
    float GetCaloriesBurnedForDay(const DateTime& day) const;

    // A chart or trail that was never played has an empty list, which the non-const forms create.
    HighScoreList& GetStepsHighScoreList(const Song* pSong, const Steps* pSteps);
    const HighScoreList& GetStepsHighScoreList(const Song* pSong, const Steps* pSteps) const;
    void IncrementStepsPlayCount(const Song* pSong, const Steps* pSteps);
    int GetStepsNumTimesPlayed(const Song* pSong, const Steps* pSteps) const;
    void AddStepsHighScore(const Song* pSong, const Steps* pSteps, const HighScore& hs, int& iIndexOut);
    const HighScoresForASong* GetHighScoresForASong(const SongID& songID) const; // null when there are none
    int GetSongNumTimesPlayed(const Song* pSong) const;
    int GetSongNumTimesPlayed(const SongID& songID) const;

    HighScoreList& GetCourseHighScoreList(const Course* pCourse, const Trail* pTrail);
    const HighScoreList& GetCourseHighScoreList(const Course* pCourse, const Trail* pTrail) const;
    void IncrementCoursePlayCount(const Course* pCourse, const Trail* pTrail);
    void AddCourseHighScore(const Course* pCourse, const Trail* pTrail, const HighScore& hs, int& iIndexOut);
    const HighScoresForACourse* GetHighScoresForACourse(const CourseID& courseID) const; // null when there are none
    int GetCourseNumTimesPlayed(const Course* pCourse) const;
    int GetCourseNumTimesPlayed(const CourseID& courseID) const;

    HighScoreList& GetCategoryHighScoreList(StepsType st, RankingCategory rc);
    const HighScoreList& GetCategoryHighScoreList(StepsType st, RankingCategory rc) const;
    void IncrementCategoryPlayCount(StepsType st, RankingCategory rc);
    void AddCategoryHighScore(StepsType st, RankingCategory rc, const HighScore& hs, int& iIndexOut);
    int GetCategoryNumTimesPlayed(StepsType st) const;

    void AddScreenshot(const Screenshot& screenshot);
    void AddStepsRecentScore(const Song* pSong, const Steps* pSteps, const HighScore& hs);
    void AddCourseRecentScore(const Course* pCourse, const Trail* pTrail, const HighScore& hs);
    // Also counts the calories that these steps burned, when the player's weight is known.
    void AddStepTotals(int iTapsAndHolds, int iJumps, int iHolds, int iMines, int iHands);

    int GetTotalNumSongsPlayed() const;
    int GetTotalNumSongsPassed() const;

    // Each installed chart or trail is worth 1; the player has earned the percentage of its top score.
    float GetSongsPossible(StepsType st, Difficulty dc) const;
    float GetSongsActual(StepsType st, Difficulty dc) const;
    float GetSongsPercentComplete(StepsType st, Difficulty dc) const;
    float GetCoursesPossible(StepsType st, CourseDifficulty cd) const;
    float GetCoursesActual(StepsType st, CourseDifficulty cd) const;
    float GetCoursesPercentComplete(StepsType st, CourseDifficulty cd) const;
    // How many of the song's charts have a top score of each grade.
    void GetGrades(const Song* pSong, StepsType st, int iCountsOut[NUM_GRADES]) const;

    // Folders end in "/". Loading changes no file and always succeeds: statistics that are too large, damaged or not
    // rightly signed are warned about and start afresh.
    bool LoadAllFromDir(const CStdStr& sDir, bool bRequireSignature);
    // False when the settings, the statistics or a signature could not be written, with the first reason in
    // pError. Statistics that the load rejected are first copied within the folder, as "Rejected1.Stats.xml" and
    // so on.
    bool SaveAllToDir(const CStdStr& sDir, bool bSignData, CStdStr* pError = nullptr);
    void LoadEditableDataFromDir(const CStdStr& sDir);
    bool SaveEditableDataToDir(const CStdStr& sDir, CStdStr* pError = nullptr) const;
    void SaveStatsWebPageToDir(const CStdStr& sDir) const;
    void SavePublicKeyToDir(const CStdStr& sDir) const;
    static CStdStr GetProfileDisplayNameFromDir(const CStdStr& sDir);

    std::unique_ptr<XmlNode> SaveStatsXmlCreateNode() const;
    // Reads into a profile that has just been reset; the warnings name the file by sPath. False when the tree is of
    // another kind or lacks a section.
    bool LoadStatsXmlFromNode(const XmlNode* pRoot, const CStdStr& sPath);

    // What the player may edit.
    CStdStr m_sDisplayName;
    CStdStr m_sLastUsedHighScoreName;
    int m_iWeightPounds = 0; // 0 when not set

    std::map<SongID, HighScoresForASong> m_SongHighScores;
    std::map<CourseID, HighScoresForACourse> m_CourseHighScores;
    HighScoreList m_CategoryHighScores[NUM_STEPS_TYPES][NUM_RANKING_CATEGORIES];
    std::vector<Screenshot> m_vScreenshots;
    std::map<DateTime, float> m_mapDayToCaloriesBurned;
    std::vector<HighScoreForASongAndSteps> m_vRecentStepsScores;    // oldest first
    std::vector<HighScoreForACourseAndTrail> m_vRecentCourseScores; // oldest first

private:
    bool LoadStatsFromDir(const CStdStr& sDir, bool bRequireSignature);
    bool SaveStatsToDir(const CStdStr& sDir, bool bSignData, CStdStr* pError);

    std::unique_ptr<XmlNode> SaveGeneralDataCreateNode() const;
    std::unique_ptr<XmlNode> SaveSongScoresCreateNode() const;
    std::unique_ptr<XmlNode> SaveCourseScoresCreateNode() const;
    std::unique_ptr<XmlNode> SaveCategoryScoresCreateNode() const;
    std::unique_ptr<XmlNode> SaveScreenshotDataCreateNode() const;
    std::unique_ptr<XmlNode> SaveCalorieDataCreateNode() const;
    std::unique_ptr<XmlNode> SaveRecentSongScoresCreateNode() const;
    std::unique_ptr<XmlNode> SaveRecentCourseScoresCreateNode() const;
    std::unique_ptr<XmlNode> SaveCoinDataCreateNode() const;

    void LoadGeneralDataFromNode(const XmlNode* pNode);
    void LoadSongScoresFromNode(const XmlNode* pNode);
    void LoadCourseScoresFromNode(const XmlNode* pNode);
    void LoadCategoryScoresFromNode(const XmlNode* pNode);
    void LoadScreenshotDataFromNode(const XmlNode* pNode);
    void LoadCalorieDataFromNode(const XmlNode* pNode);
    void LoadRecentSongScoresFromNode(const XmlNode* pNode);
    void LoadRecentCourseScoresFromNode(const XmlNode* pNode);

    // The folder whose statistics the last load could not take in, until a save has set them aside.
    CStdStr m_sRejectedStatsDir;
};
