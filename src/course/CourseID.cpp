/*
 * FromCourse fills one of two strings, and the other methods treat both alike: they are saved as
 * XML attributes, compared, and looked up again. A lookup tries the path, then the title by name,
 * and last a scan of the generated courses.
 */
#include "course/CourseID.h"

#include "core/Assert.h"
#include "course/Course.h"
#include "file/XmlNode.h"
#include "song/SongManager.h"

#include <tuple>

void CourseID::FromCourse(const Course* pCourse)
{
    *this = CourseID();
    // The reset comes first, so a null course leaves an ID for which IsValid is false.
    if (!pCourse)
        return;
    if (pCourse->m_bIsAutogen)
        sFullTitle = pCourse->GetTranslitFullTitle();
    else
        sPath = pCourse->m_sPath;
}

Course* CourseID::ToCourse() const
{
    if (Course* pCourse = SONGMAN->GetCourseFromPath(sPath))
        return pCourse;
    if (Course* pCourse = SONGMAN->GetCourseFromName(sFullTitle))
        return pCourse;

    // The stored title is the transliterated one, which is not on display while native titles are shown.
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, true);
    for (Course* pCourse : vpCourses)
    {
        if (pCourse->m_bIsAutogen && pCourse->GetTranslitFullTitle().EqualsNoCase(sFullTitle))
            return pCourse;
    }
    return nullptr;
}

std::unique_ptr<XmlNode> CourseID::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Course");
    if (!sPath.empty())
        pNode->AppendAttr("Path", sPath);
    if (!sFullTitle.empty())
        pNode->AppendAttr("FullTitle", sFullTitle);
    return pNode;
}

void CourseID::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "Course");
    pNode->GetAttrValue("Path", sPath);
    pNode->GetAttrValue("FullTitle", sFullTitle);
}

bool CourseID::operator<(const CourseID& other) const
{
    // The path decides first. Generated courses have none here, so they sort ahead of those from
    // files and among themselves by title.
    return std::tie(sPath, sFullTitle) < std::tie(other.sPath, other.sFullTitle);
}
