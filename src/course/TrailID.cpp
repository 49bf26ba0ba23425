/*
 * Reduces a trail to its steps type and course difficulty, looks the trail up again by that pair
 * in a course the caller supplies, and stores the pair by name in an XML node.
 */
#include "course/TrailID.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "course/Course.h"
#include "file/XmlNode.h"
#include "rules/GameManager.h"

// A null trail gives an ID for which IsValid is false.
void TrailID::FromTrail(const Trail* pTrail)
{
    st = pTrail ? pTrail->m_StepsType : STEPS_TYPE_INVALID;
    cd = pTrail ? pTrail->m_CourseDifficulty : DIFFICULTY_INVALID;
}

Trail* TrailID::ToTrail(const Course* p, bool bAllowNull) const
{
    ASSERT(p);
    // An invalid ID gives null even without bAllowNull; only a valid pair that finds no trail
    // throws.
    if (!IsValid())
        return nullptr;
    Trail* pTrail = p->GetTrail(st, cd);
    if (!pTrail && !bAllowNull)
        CoreException::Throw("%i, %i, \"%s\"", st, cd, p->GetDisplayFullTitle().c_str());
    return pTrail;
}

std::unique_ptr<XmlNode> TrailID::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Trail");
    pNode->AppendAttr("StepsType", GameManager::StepsTypeToString(st));
    pNode->AppendAttr("CourseDifficulty", CourseDifficultyToString(cd));
    return pNode;
}

void TrailID::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "Trail");
    CStdStr sName;
    pNode->GetAttrValue("StepsType", sName);
    st = GameManager::StringToStepsType(sName);
    // A missing attribute leaves the steps type's name here, which names no difficulty.
    pNode->GetAttrValue("CourseDifficulty", sName);
    cd = StringToCourseDifficulty(sName);
}
