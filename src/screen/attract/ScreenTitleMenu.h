#pragma once

#include "actor/BitmapText.h"
#include "screen/select/ScreenSelect.h"
#include "sound/CoreSound.h"

// Where a game starts. In home mode it lists the theme's choices; a cabinet shows none, and Start takes the first.
// Left alone it returns to the attract loop, unless a credit is waiting.
class ScreenTitleMenu : public ScreenSelect
{
public:
    explicit ScreenTitleMenu(const CStdStr& sName);
    ~ScreenTitleMenu() override;

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

protected:
    int GetSelectionIndex(PlayerNumber) const override { return m_Choice; }
    void UpdateSelectableChoices() override {}

private:
    void AddLogoAndBanners();
    void AddFacts();
    void AddFact(BitmapText& text, const CStdStr& sFontPath, const char* szCommand, const CStdStr& sText);
    void AddHelpLine();
    void AddChoices();

    void GainChoiceFocus();
    void LoseChoiceFocus();
    void MoveCursor(int iDirection);
    // False when the choice cannot be played.
    bool TryToStart(const ScreenInput& input);
    void StartChosenScreen();

    int m_Choice = 0;
    Sprite m_sprLogo;
    BGAnimation m_Premium;
    BGAnimation m_CoinMode;
    BitmapText m_textVersion;
    BitmapText m_textSongs;
    BitmapText m_textMaxStages;
    BitmapText m_textLifeDifficulty;
    BitmapText m_textCoinModeHelp;
    Sprite m_sprCursor;
    std::vector<BitmapText> m_textChoice; // empty but in home mode
    CoreSound m_soundChange;
    CoreTimer m_AttractTimer;
};
