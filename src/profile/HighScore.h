#pragma once

#include "core/CStdStr.h"
#include "profile/DateTime.h"
#include "rules/Grade.h"
#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"
#include "rules/RadarValues.h"

#include <array>
#include <memory>
#include <vector>

class XmlNode;

// The name that a player's new record carries until the real one is entered.
inline constexpr const char* NAME_FILL_IN_MARKER[NUM_PLAYERS] = {"#P1#", "#P2#"};

// One recorded result of one player on a chart, a course or a ranking category.
struct HighScore
{
    CStdStr sName;
    Grade grade = GRADE_NO_DATA;
    int iScore = 0;
    float fPercentDP = 0;
    float fSurviveSeconds = 0;
    CStdStr sModifiers;
    DateTime dateTime;
    CStdStr sPlayerGuid; // empty when the player used no profile
    CStdStr sMachineGuid;
    int iProductID = 0;
    std::array<int, NUM_TAP_NOTE_SCORES> iTapNoteScores{};
    std::array<int, NUM_HOLD_NOTE_SCORES> iHoldNoteScores{};
    RadarValues radarValues;

    void Unset() { *this = HighScore(); }

    // Whether the name is a placeholder. Placeholders are saved as an empty name.
    bool IsRankingToFillIn() const;
    // The name, or the theme's text for a nameless record.
    CStdStr GetDisplayName() const;

    bool operator==(const HighScore& other) const = default;
    // The ranking order: by score or by percentage, as the preferences say. On a tie the worse grade ranks higher.
    bool operator>=(const HighScore& other) const;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);
};

// The records of one chart, trail or ranking category, best first, and how often it was played.
struct HighScoreList
{
    int iNumTimesPlayed = 0;
    std::vector<HighScore> vHighScores;

    void Init() { *this = HighScoreList(); }

    // Inserts the score above those it ties with and cuts the list to the length that the preferences allow.
    // iIndexOut takes its place, or is left alone when the score does not make the list.
    void AddHighScore(const HighScore& hs, int& iIndexOut, bool bIsMachine);
    // An unset score when the list is empty.
    const HighScore& GetTopScore() const;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);
};

// A picture in a profile's screenshot folder, and the score that it shows.
struct Screenshot
{
    CStdStr sFileName;
    CStdStr sMD5;
    HighScore highScore;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);
};
