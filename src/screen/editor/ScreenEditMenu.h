#pragma once

#include "screen/editor/EditMenu.h"
#include "screen/editor/ScreenRowMenu.h"

// The way into the step editor. Charts are created and deleted here, and the song is saved at once.
class ScreenEditMenu : public ScreenRowMenu
{
public:
    explicit ScreenEditMenu(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;

private:
    RowMenu& GetActiveMenu() override { return m_Selector; }
    void CreateSteps(Song& song);
    void DeleteCurrentSteps();

    EditMenu m_Selector;
};
