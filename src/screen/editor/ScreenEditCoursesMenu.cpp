#include "screen/editor/ScreenEditCoursesMenu.h"

#include "core/CoreLog.h"

REGISTER_SCREEN(ScreenEditCoursesMenu);

ScreenEditCoursesMenu::ScreenEditCoursesMenu(const CStdStr& sName) : ScreenRowMenu(sName)
{
    LOG->Trace("ScreenEditCoursesMenu::ScreenEditCoursesMenu()");
    AddChild(&m_Selector);
    SortByDrawOrder();
}

void ScreenEditCoursesMenu::HandleScreenMessage(ScreenMessage message)
{
    m_Selector.HandleScreenMessage(message);
    ScreenRowMenu::HandleScreenMessage(message);
}
