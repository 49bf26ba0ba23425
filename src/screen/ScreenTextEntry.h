#pragma once

#include "screen/ScreenPopUp.h"

#include <functional>
#include <string>

// A line of text typed on the keyboard; menu buttons do nothing. See ScreenManager::TextEntry.
class ScreenTextEntry : public ScreenPopUp
{
public:
    // Either function may be empty. OnOK gets the answer with its character markers replaced.
    ScreenTextEntry(const CStdStr& sName, const CStdStr& sQuestion, const CStdStr& sInitialAnswer,
                    std::function<void(const CStdStr&)> OnOK, std::function<void()> OnCancel);

    void Input(const ScreenInput& input) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

    // The character that a key types with the shift keys as they were when it went down; 0 when it types none.
    static char GetTypedChar(const ScreenInput& input);

    static inline bool s_bCancelledLast = false;
    static inline CStdStr s_sLastAnswer; // as typed; empty when cancelled

private:
    CStdStr GetShownAnswer() const;

    std::u16string m_sAnswer;
    BitmapText m_textAnswer;
    std::function<void(const CStdStr&)> m_pOnOK;
    std::function<void()> m_pOnCancel;
    bool m_bCancelled = false;
};
