#pragma once

#include "rules/CodeDetector.h"
#include "rules/ModeChoice.h"
#include "screen/ScreenWithMenuElements.h"

#include <memory>
#include <vector>

// The base of the screens on which players pick one of a few choices that the theme defines. It owns the choices,
// the hidden codes, the music and the way out; the derived screen shows the choices and moves the cursors, and posts
// MSG_ChoicesMade when every player is done.
//
// The master player's choice has a background of its own, drawn under the screen's.
class ScreenSelect : public ScreenWithMenuElements
{
public:
    // Throws CoreException when the theme gives no choices.
    explicit ScreenSelect(const CStdStr& sName);
    ~ScreenSelect() override;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuBack(PlayerNumber pn) override;

protected:
    // An index into m_aModeChoices.
    virtual int GetSelectionIndex(PlayerNumber pn) const = 0;
    // Called when a coin or a new player may have changed what can be played, but never once IsChoiceFinal.
    virtual void UpdateSelectableChoices() = 0;
    // True from MSG_ChoicesMade on. A screen that posts it with a delay overrides this to cover the wait.
    virtual bool IsChoiceFinal() const { return m_bChoicesMade; }

    void SetStyleFromChoices();

    std::vector<ModeChoice> m_aModeChoices; // never empty

private:
    struct HiddenCode
    {
        CodeItem code;
        CStdStr sAction;
        ModeChoice choice;
    };

    void LoadChoices();
    void LoadCodes();
    void HandleCodes(const ScreenInput& input);
    void CommitChoices();
    BGAnimation* GetChoiceBackground() const;

    std::vector<std::unique_ptr<BGAnimation>> m_apChoiceBackgrounds;
    std::vector<HiddenCode> m_aCodes;
    bool m_bChoicesMade = false;
};
