#pragma once

#include "course/CourseEntry.h"
#include "screen/editor/RowMenu.h"

// Chooses the song and chart of one course entry. Only the rows that apply to the entry's type can be selected.
class EditCoursesSongMenu : public RowMenu
{
public:
    enum Row
    {
        ROW_GROUP,
        ROW_SONG,
        ROW_TYPE,
        ROW_DIFFICULTY,
        ROW_LOW_METER,
        ROW_HIGH_METER,
        ROW_BEST_WORST_VALUE,
        NUM_ROWS
    };

    EditCoursesSongMenu();

    void LoadFromCourseEntry(const CourseEntry& entry);
    // A new entry made of the rows that apply, without modifiers or attacks.
    CourseEntry MakeCourseEntry() const;

private:
    int GetNumChoices(int iRow) const override;
    bool CanSelectRow(int iRow) const override;
    CStdStr RefreshRow(int iRow) override;

    CourseEntryType GetSelectedType() const { return static_cast<CourseEntryType>(m_iSelection[ROW_TYPE]); }

    std::vector<CStdStr> m_sGroups;
    std::vector<Song*> m_pSongs;
};
