#pragma once

#include "core/CStdStr.h"

#include <memory>

class Course;
class XmlNode;

// Names a course across reloads and runs: by its file, or by its title when it is generated.
class CourseID
{
public:
    void FromCourse(const Course* pCourse);
    // Null when the course has gone.
    Course* ToCourse() const;

    bool IsValid() const { return !sPath.empty() || !sFullTitle.empty(); }

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

    bool operator<(const CourseID& other) const;
    bool operator==(const CourseID& other) const = default;

private:
    CStdStr sPath;
    CStdStr sFullTitle;
};
