#pragma once

#include "rules/Difficulty.h"
#include "rules/StepsType.h"

#include <memory>

class Course;
class Trail;
class XmlNode;

// Names one of the trails of some course.
class TrailID
{
public:
    void FromTrail(const Trail* pTrail);
    // A course without this trail is a fatal error unless bAllowNull is set.
    Trail* ToTrail(const Course* p, bool bAllowNull) const;

    bool IsValid() const { return st != STEPS_TYPE_INVALID && cd != DIFFICULTY_INVALID; }
    StepsType GetStepsType() const { return st; }
    CourseDifficulty GetCourseDifficulty() const { return cd; }

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

    bool operator<(const TrailID& other) const { return st != other.st ? st < other.st : cd < other.cd; }
    bool operator==(const TrailID& other) const = default;

private:
    StepsType st = STEPS_TYPE_INVALID;
    CourseDifficulty cd = DIFFICULTY_INVALID;
};
