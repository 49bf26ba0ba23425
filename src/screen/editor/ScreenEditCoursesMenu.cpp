/*
 * Shows the course editor and guards the way out of it, while m_Selector does the editing.
 * MenuBack leaves at once when nothing is unsaved and otherwise opens a prompt. The answer comes
 * back to HandleScreenMessage as MSG_LeavePrompt, and a yes drops the changes and leaves.
 */
#include "screen/editor/ScreenEditCoursesMenu.h"

#include "core/CoreLog.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenPrompt.h"

REGISTER_SCREEN(ScreenEditCoursesMenu);

ScreenEditCoursesMenu::ScreenEditCoursesMenu(const CStdStr& sName) : ScreenRowMenu(sName)
{
    LOG->Trace("ScreenEditCoursesMenu::ScreenEditCoursesMenu()");
    AddChild(&m_Selector);
    SortByDrawOrder();
}

namespace
{
// Past those of the course menu.
constexpr ScreenMessage MSG_LeavePrompt = 110;
} // namespace

void ScreenEditCoursesMenu::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_LeavePrompt && ScreenPrompt::s_LastAnswer == ANSWER_YES)
    {
        m_Selector.DropUnsavedChanges();
        // Calls the base class directly, as this class's own MenuBack is the one that asks. The
        // message names no player, so PLAYER_1 is passed.
        return ScreenRowMenu::MenuBack(PLAYER_1);
    }
    // A prompt answered with no ends up here as well, and the screen stays open.
    m_Selector.HandleScreenMessage(message);
    ScreenRowMenu::HandleScreenMessage(message);
}

void ScreenEditCoursesMenu::MenuBack(PlayerNumber pn)
{
    if (!m_Selector.HasUnsavedChanges())
        return ScreenRowMenu::MenuBack(pn);
    SCREENMAN->Prompt(MSG_LeavePrompt,
                      "Leave without saving?\n\nThe changes to courses since they were saved will be lost.",
                      PROMPT_YES_NO);
}
