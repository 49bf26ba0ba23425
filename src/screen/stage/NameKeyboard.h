#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"

class BitmapText;

// A ring of letters that slides under a cursor. After the theme's letters come a backspace and an OK.
class NameKeyboard : public ActorFrame
{
public:
    static constexpr int CODE_OK = -1;
    static constexpr int CODE_BACKSPACE = -2;

    // Once only. The first entry is selected.
    void Load(const CStdStr& sScreen, PlayerNumber pn);
    // A character, or one of the codes above.
    int GetSelectedCode() const { return m_AlphabetCodes[m_SelectedChar]; }
    void MoveSelection(int iEntries);
    // The code must be on the keyboard.
    void SelectChar(int iCode);
    void FinishSliding();
    void TweenOffScreen();

private:
    void AddEntry(const CStdStr& sText, int iCode, const char* szInitMetric);
    void PositionCharsAndCursor();

    CStdStr m_sScreen;
    PlayerNumber m_PlayerNumber = PLAYER_1;
    Sprite m_sprCursor;
    std::vector<BitmapText*> m_textAlphabet; // owned as children
    std::vector<int> m_AlphabetCodes;
    int m_SelectedChar = 0;
};
