/*
 * Turns high scores, lists of them and screenshots into XML nodes and back, and puts new scores in
 * their place. The nodes nest as the types do: a list or a screenshot calls on HighScore for the
 * scores inside it. AddHighScore searches from the front and relies on the list being ordered best
 * first, while loading keeps the order of the file.
 */
#include "profile/HighScore.h"

#include "core/Assert.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/XmlNode.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
const ThemeMetric<CStdStr> EMPTY_NAME("HighScore", "EmptyName");

// The values that are stored as they are, in the file's order.
void VisitPlainValues(auto& hs, auto visit)
{
    // CreateNode passes a const score and LoadFromNode one it can change, so this one list serves
    // both directions and the element names can't drift apart. A new plain value needs only a line
    // here.
    visit("Score", hs.iScore);
    visit("PercentDP", hs.fPercentDP);
    visit("SurviveSeconds", hs.fSurviveSeconds);
    visit("Modifiers", hs.sModifiers);
    visit("DateTime", hs.dateTime);
    visit("PlayerGuid", hs.sPlayerGuid);
    visit("MachineGuid", hs.sMachineGuid);
    visit("ProductID", hs.iProductID);
}

// The first count, that of notes without a judgment, is not saved.
template <class Judgment>
void SaveCounts(XmlNode* pNode, std::span<const int> counts, const CStdStr& (*ToString)(Judgment))
{
    for (size_t i = 1; i < counts.size(); ++i)
        pNode->AppendChild(ToString(static_cast<Judgment>(i)), counts[i]);
}

// A missing group arrives as null and leaves the counts as they were. Unlike SaveCounts this
// starts at 0, so a first count is still taken from a file that has one.
template <class Judgment>
void LoadCounts(const XmlNode* pNode, std::span<int> counts, const CStdStr& (*ToString)(Judgment))
{
    for (size_t i = 0; pNode && i < counts.size(); ++i)
        pNode->GetChildValue(ToString(static_cast<Judgment>(i)), counts[i]);
}
} // namespace

// CreateNode writes such a name as empty, so the marker doesn't reach the file.
bool HighScore::IsRankingToFillIn() const
{
    return sName.starts_with('#');
}

CStdStr HighScore::GetDisplayName() const
{
    return sName.empty() ? EMPTY_NAME.GetValue() : sName;
}

bool HighScore::operator>=(const HighScore& other) const
{
    // The float comparison gives a partial ordering, and the one of ints converts to it, so both
    // branches share a type. A percentage that is NaN is neither equal nor greater, which makes
    // the result false.
    const std::partial_ordering order =
        PREFSMAN->m_bPercentageScoring ? fPercentDP <=> other.fPercentDP : iScore <=> other.iScore;
    return std::is_eq(order) ? grade >= other.grade : std::is_gt(order);
}

std::unique_ptr<XmlNode> HighScore::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("HighScore");
    pNode->AppendChild("Name", IsRankingToFillIn() ? CStdStr() : sName);
    pNode->AppendChild("Grade", GradeToString(grade));
    VisitPlainValues(*this, [&](const char* szName, const auto& value) { pNode->AppendChild(szName, value); });
    SaveCounts(pNode->AppendChild("TapNoteScores"), iTapNoteScores, TapNoteScoreToString);
    SaveCounts(pNode->AppendChild("HoldNoteScores"), iHoldNoteScores, HoldNoteScoreToString);
    pNode->AppendChild(radarValues.CreateNode());
    return pNode;
}

// Doesn't reset the score first, and a missing radar group leaves the old values, so give it a
// fresh object, as HighScoreList does.
void HighScore::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "HighScore");
    pNode->GetChildValue("Name", sName);
    // The grade may be a name or a bare number, which is taken as the enum value itself.
    if (CStdStr sGrade; pNode->GetChildValue("Grade", sGrade))
        grade = IsUnsignedInteger(sGrade) ? static_cast<Grade>(StringToInt(sGrade)) : StringToGrade(sGrade);
    // A number can lie outside the enum: 99 would become GRADE_FAILED if that is lower. This also
    // applies to a node without a grade.
    grade = std::clamp(grade, GRADE_TIER01, GRADE_FAILED);

    VisitPlainValues(*this, [&](const char* szName, auto& value) { pNode->GetChildValue(szName, value); });
    LoadCounts(pNode->GetChild("TapNoteScores"), iTapNoteScores, TapNoteScoreToString);
    LoadCounts(pNode->GetChild("HoldNoteScores"), iHoldNoteScores, HoldNoteScoreToString);
    if (const XmlNode* pRadarValues = pNode->GetChild("RadarValues"))
        radarValues.LoadFromNode(pRadarValues);
}

// Leaves iIndexOut alone when the score doesn't make the list, so the caller must set it
// beforehand.
void HighScoreList::AddHighScore(const HighScore& hs, int& iIndexOut, bool bIsMachine)
{
    const int iLimit =
        bIsMachine ? PREFSMAN->m_iMaxHighScoresPerListForMachine : PREFSMAN->m_iMaxHighScoresPerListForPlayer;
    // The first entry that the new score equals or beats gives the place, so a full tie goes above
    // the older entry. With 900, 700, 500 and a limit of 3, a new 800 gets index 1 and the 500
    // drops out.
    const auto place = std::ranges::find_if(vHighScores, [&](const HighScore& entry) { return hs >= entry; });
    const int iIndex = static_cast<int>(place - vHighScores.begin());
    // Tested before inserting, so a score past the limit changes nothing; a limit of 0 refuses
    // every score.
    if (iIndex >= iLimit)
        return;

    vHighScores.insert(place, hs);
    iIndexOut = iIndex;
    if (std::ssize(vHighScores) > iLimit)
        vHighScores.resize(iLimit);
}

const HighScore& HighScoreList::GetTopScore() const
{
    // Static, because a reference to it is returned. A reference to a real entry lasts only until
    // the list changes.
    static const HighScore UNSET;
    return vHighScores.empty() ? UNSET : vHighScores.front();
}

std::unique_ptr<XmlNode> HighScoreList::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("HighScoreList");
    pNode->AppendChild("NumTimesPlayed", iNumTimesPlayed);
    for (const HighScore& hs : vHighScores)
        pNode->AppendChild(hs.CreateNode());
    return pNode;
}

void HighScoreList::LoadFromNode(const XmlNode* pNode)
{
    Init();
    ASSERT(pNode->m_sName == "HighScoreList");
    for (const XmlNode* pChild : pNode->GetChildren())
    {
        if (pChild->m_sName == "NumTimesPlayed")
            pChild->GetValue(iNumTimesPlayed);
        else if (pChild->m_sName == "HighScore")
            vHighScores.emplace_back().LoadFromNode(pChild);
    }
    // Judged by iScore even when percentages rank the list.
    std::erase_if(vHighScores, [](const HighScore& hs) { return hs.iScore == 0; });
}

std::unique_ptr<XmlNode> Screenshot::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Screenshot");
    pNode->AppendChild("FileName", sFileName);
    pNode->AppendChild("MD5", sMD5);
    pNode->AppendChild(highScore.CreateNode());
    return pNode;
}

// Without a HighScore child the score keeps what it held before.
void Screenshot::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "Screenshot");
    pNode->GetChildValue("FileName", sFileName);
    pNode->GetChildValue("MD5", sMD5);
    if (const XmlNode* pHighScore = pNode->GetChild("HighScore"))
        highScore.LoadFromNode(pHighScore);
}
