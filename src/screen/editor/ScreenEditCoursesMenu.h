#pragma once

#include "screen/editor/EditCoursesMenu.h"
#include "screen/editor/ScreenRowMenu.h"

// The course editor. The work is EditCoursesMenu's.
class ScreenEditCoursesMenu : public ScreenRowMenu
{
public:
    explicit ScreenEditCoursesMenu(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber) override { m_Selector.Start(); }
    // Asks first when a course has changes that were not saved, and drops them on leaving.
    void MenuBack(PlayerNumber pn) override;
    // An entry being edited counts too, as its choices reach the course only on Start.
    bool HasUnsavedChanges() const override { return m_Selector.HasUnsavedChanges() || m_Selector.IsEditingEntry(); }
    bool CountsScreensAboveAsWork() const override { return true; }

private:
    RowMenu& GetActiveMenu() override { return m_Selector.GetActiveMenu(); }

    EditCoursesMenu m_Selector;
};
