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

private:
    RowMenu& GetActiveMenu() override { return m_Selector.GetActiveMenu(); }

    EditCoursesMenu m_Selector;
};
