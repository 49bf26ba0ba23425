#pragma once

#include "actor/BitmapText.h"
#include "screen/ScreenWithMenuElements.h"
#include "screen/stage/NameKeyboard.h"
#include "screen/stage/ResultsLayout.h"
#include "sound/CoreSound.h"

#include <string>

class HighScoreWheel;
struct StageStats;

// Players who set a record pick its name letter by letter, while the stages that they played are shown in turn, each
// beside its ranking list. When the timer runs out, the names count as they stand.
class ScreenNameEntryTraditional : public ScreenWithMenuElements
{
public:
    explicit ScreenNameEntryTraditional(const CStdStr& sName);
    ~ScreenNameEntryTraditional() override;

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuLeft(PlayerNumber pn, InputEventType) override { MoveSelection(pn, -1); }
    void MenuRight(PlayerNumber pn, InputEventType) override { MoveSelection(pn, +1); }
    void MenuStart(PlayerNumber pn, InputEventType type) override;

private:
    // The children that show one stage.
    using FeatDisplay = std::vector<Actor*>;

    size_t GetMaxNameLength() const;
    void AddKeyboard(PlayerNumber pn);
    void AddFeat(PlayerNumber pn, const StageStats& stats);
    void AddFeatElement(PlayerNumber pn, std::unique_ptr<Actor> pActor, const CStdStr& sName);
    void PostFeatChange();
    void ChangeDisplayedFeat();

    void MoveSelection(PlayerNumber pn, int iEntries);
    void TypeLetter(PlayerNumber pn, char16_t cLetter);
    void DeleteLetter(PlayerNumber pn);
    void UpdateSelectionText(PlayerNumber pn);
    // In place of the player's placeholder, wherever a ranking list shows it.
    void ShowNameInWheels(PlayerNumber pn, const CStdStr& sName);
    void Finish(PlayerNumber pn);
    bool AnyStillEntering() const;
    void AllFinished();

    ResultsLayout m_Layout{*this}; // of what stays until everyone has finished
    PerPlayer<NameKeyboard> m_Keyboard;
    PerPlayer<BitmapText> m_textSelection;
    PerPlayer<std::vector<FeatDisplay>> m_FeatDisplay;
    std::vector<HighScoreWheel*> m_vpWheels; // children, of every player's stages
    PerPlayer<size_t> m_CurFeat{};
    PerPlayer<std::u16string> m_sSelection;
    PerPlayer<bool> m_bStillEnteringName{};
    const float m_fFieldOfView;

    CoreSound m_soundChange;
    CoreSound m_soundKey;
    CoreSound m_soundInvalid;
};
