#pragma once

#include "actor/BGAnimation.h"
#include "actor/BitmapText.h"
#include "actor/Transition.h"
#include "screen/Screen.h"
#include "screen/options/Menu.h"

#include <array>

inline constexpr int MAX_MENU_ROWS = 40;

// A small menu over the screen below; see ScreenManager::MiniMenu. Start closes it with the OK message, after which
// the owner reads the two statics. Back closes it with the cancel message and leaves them as they were.
class ScreenMiniMenu : public Screen
{
public:
    using Answers = std::array<int, MAX_MENU_ROWS>;

    // The definition is copied. A row whose default is not among its choices opens on its first.
    ScreenMiniMenu(const Menu& def, ScreenMessage msgOnOK, ScreenMessage msgOnCancel);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuUp(PlayerNumber pn, InputEventType type) override;
    void MenuDown(PlayerNumber pn, InputEventType type) override;
    void MenuLeft(PlayerNumber pn, InputEventType type) override;
    void MenuRight(PlayerNumber pn, InputEventType type) override;
    void MenuStart(PlayerNumber pn, InputEventType type) override;
    void MenuBack(PlayerNumber pn) override;

    static inline int s_iLastRowCode = 0;   // the row that was highlighted
    static inline Answers s_iLastAnswers{}; // the index of each row's choice

private:
    int GetNumRows() const { return static_cast<int>(m_Def.rows.size()); }
    void AddText(BitmapText& text, const CStdStr& sText, float fY, float fZoom);
    void AddRow(int iRow, float fY);
    void SpreadColumns();
    void ShowAnswer(int iRow);
    void SetHighlight(bool bOn);
    // Wraps around, so it may come back to the row itself. -1 when no row is enabled.
    int FindEnabledRow(int iFrom, int iDirection) const;
    void MoveHighlight(int iDirection);
    void ChangeAnswer(int iDelta);

    BGAnimation m_Background;
    Menu m_Def;
    BitmapText m_textTitle;
    std::array<BitmapText, MAX_MENU_ROWS> m_textLabel;
    std::array<BitmapText, MAX_MENU_ROWS> m_textAnswer;
    int m_iCurLine = 0;
    Answers m_iCurAnswers{};
    ScreenMessage m_msgOnOK;
    ScreenMessage m_msgOnCancel;
    Transition m_In;
    Transition m_Out;
};
