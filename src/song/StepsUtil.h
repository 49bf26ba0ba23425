#pragma once

#include "core/CStdStr.h"
#include "rules/Difficulty.h"
#include "rules/ProfileSlot.h"
#include "rules/StepsType.h"

#include <memory>
#include <vector>

class Profile;
class Song;
class Steps;
class XmlNode;

// Orders for lists of charts. Every sort is stable.
namespace StepsUtil
{
bool CompareByRadarValues(const Steps* pA, const Steps* pB); // the number of taps
bool CompareByMeter(const Steps* pA, const Steps* pB);
bool CompareByDifficulty(const Steps* pA, const Steps* pB);
bool CompareByTypeAndDifficulty(const Steps* pA, const Steps* pB);

// By difficulty, then meter, then taps.
void SortNotesArrayByDifficulty(std::vector<Steps*>& vpSteps);
void SortStepsByTypeAndDifficulty(std::vector<Steps*>& vpSteps);
void SortStepsPointerArrayByNumPlays(std::vector<Steps*>& vpSteps, const Profile* pProfile, bool bDescending);
// Does nothing when the slot has no profile.
void SortStepsPointerArrayByNumPlays(std::vector<Steps*>& vpSteps, ProfileSlot slot, bool bDescending);
} // namespace StepsUtil

// Names a chart within its song in a way that outlives a reload: by steps type and difficulty and, for an edit,
// description and hash. Profiles store it.
class StepsID
{
public:
    StepsID() = default;
    explicit StepsID(const Steps* pSteps) { FromSteps(pSteps); }

    void FromSteps(const Steps* pSteps);
    // A chart that the song lacks is a fatal error unless bAllowNull.
    Steps* ToSteps(const Song* pSong, bool bAllowNull, bool bUseCache = true) const;
    // Forgets every answer of ToSteps. Songs call it whenever they gain or lose a chart.
    static void ClearCache();

    bool IsValid() const { return st != STEPS_TYPE_INVALID && dc != DIFFICULTY_INVALID; }
    StepsType GetStepsType() const { return st; }
    Difficulty GetDifficulty() const { return dc; }
    CStdStr ToString() const;

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

    bool operator<(const StepsID& other) const;
    bool operator==(const StepsID&) const = default;

private:
    StepsType st = STEPS_TYPE_INVALID;
    Difficulty dc = DIFFICULTY_INVALID;
    CStdStr sDescription;
    unsigned uHash = 0;
};
