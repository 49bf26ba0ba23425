#pragma once

#include "actor/Banner.h"
#include "screen/ScreenMessage.h"
#include "screen/editor/EditCoursesSongMenu.h"
#include "screen/editor/RowMenu.h"
#include "screen/options/Menu.h"

#include <optional>
#include <set>

class Course;

// Edits the courses that came from files. Changes are made in the course itself and last until the courses are
// read again; only the action "Save Current Course" writes the file.
class EditCoursesMenu : public RowMenu
{
public:
    EditCoursesMenu();

    void Start();
    // For the answers of the pop-ups and options screens that Start opens.
    void HandleScreenMessage(ScreenMessage message);
    // The entry editor takes this menu's place while it is open.
    RowMenu& GetActiveMenu() { return m_bInSongMenu ? static_cast<RowMenu&>(m_SongMenu) : *this; }
    // Some course has changed since it was read or saved.
    bool HasUnsavedChanges() const { return !m_pUnsaved.empty(); }
    bool IsEditingEntry() const { return m_bInSongMenu; }
    // Reads those courses from their files again.
    void DropUnsavedChanges();

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    int GetNumChoices(int iRow) const override;
    CStdStr RefreshRow(int iRow) override;
    void OnValueChosen(int iRow) override;

    // Null when there are no courses.
    Course* GetSelectedCourse() const;
    // There must be a course. The selected one always has an entry.
    CourseEntry& GetSelectedEntry() const;
    void ShowCourse(Course& course);
    void OnCourseEdited(int iFirstRow);

    void OpenCourseOptions();
    void OpenEntryOptions(const CStdStr& sScreen);
    void SaveCourse();
    void DuplicateEntry();
    void DeleteEntry();

    Banner m_CourseBanner;
    std::vector<Course*> m_pCourses;
    RandomSample m_soundSave;
    EditCoursesSongMenu m_SongMenu;
    bool m_bInSongMenu = false;
    std::set<Course*> m_pUnsaved;
    std::optional<Menu> m_CourseOptions; // as last opened
};
