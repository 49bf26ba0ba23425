#pragma once

#include "screen/select/ScreenSelect.h"
#include "sound/CoreSound.h"
#include "widget/ScrollingList.h"

class Character;

// Shows its choices as a carousel that all players share; the theme may ask for a second Start to confirm, and may let
// each player pick a dancer with Up and Down. Its look is that of the group "ScreenSelectMode", whatever its name.
class ScreenSelectMode : public ScreenSelect
{
public:
    // Throws CoreException when the theme lists more choices than the carousel takes.
    explicit ScreenSelectMode(const CStdStr& sName);
    ~ScreenSelectMode() override;

    void HandleScreenMessage(ScreenMessage message) override;
    void MenuLeft(PlayerNumber) override { Move(&ScrollingList::Left); }
    void MenuRight(PlayerNumber) override { Move(&ScrollingList::Right); }
    void MenuUp(PlayerNumber pn) override { ChangeCharacter(pn, -1); }
    void MenuDown(PlayerNumber pn) override { ChangeCharacter(pn, +1); }
    void MenuStart(PlayerNumber pn) override;
    void Update(float fDeltaTime) override;

protected:
    int GetSelectionIndex(PlayerNumber) const override { return m_aiListedChoices.at(m_Carousel.GetSelection()); }
    void UpdateSelectableChoices() override;
    bool IsChoiceFinal() const override { return m_bFinal; }

private:
    void AddOnCarousel(Sprite& sprite, const char* szElement, const char* szID);
    void LoadCharacters();
    bool IsSelectionPlayable() const;
    void CancelConfirm();
    void Move(void (ScrollingList::*pMove)());
    void ChangeCharacter(PlayerNumber pn, int iStep);
    void ShowCharacter(PlayerNumber pn);
    void ApplyCharacters() const;

    std::vector<int> m_aiListedChoices;              // for each place of the carousel; never empty
    std::vector<Character*> m_vpCharacters{nullptr}; // null stands for none, and comes first
    PerPlayer<int> m_iCharacter{};
    bool m_bConfirmPending = false;
    bool m_bFinal = false;

    ScrollingList m_Carousel;
    Sprite m_sprListFrame;
    Sprite m_sprListHighlight;
    Sprite m_sprGuide;
    PerPlayer<Sprite> m_sprCharacterIcons;
    CoreSound m_soundChange;
    CoreSound m_soundConfirm;
    CoreSound m_soundStart;
};
