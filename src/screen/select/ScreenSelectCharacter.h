#pragma once

#include "actor/Banner.h"
#include "screen/ScreenWithMenuElements.h"
#include "song/Character.h"
#include "sound/RandomSample.h"
#include "widget/OptionIcon.h"

// Each player picks a dancer, and then the computer opponent's if there is one. In battle and rave it also shows the
// dancers' attacks. It is never shown when there are no characters, nor in other modes unless the preference
// ShowDancingCharacters leaves the choice to the players.
class ScreenSelectCharacter : public ScreenWithMenuElements
{
public:
    explicit ScreenSelectCharacter(const CStdStr& sName);
    ~ScreenSelectCharacter() override;

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuUp(PlayerNumber pn) override { Move(pn, -1); }
    void MenuLeft(PlayerNumber pn) override { Move(pn, -1); }
    void MenuDown(PlayerNumber pn) override { Move(pn, +1); }
    void MenuRight(PlayerNumber pn) override { Move(pn, +1); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber) override { Back(MSG_GoToPrevScreen); }

private:
    static constexpr int NUM_ICONS = 11;

    enum SelectionRow
    {
        CHOOSING_OWN,
        CHOOSING_OPPONENT,
        DONE
    };

    // What one side of the screen shows.
    struct Column
    {
        int iCharacter = 0;
        Sprite title;
        std::array<Banner, NUM_ICONS> icons;
        Sprite card;
        Sprite cardArrows;
        Sprite attackFrame;
        std::array<OptionIcon, NUM_ATTACK_LEVELS * Character::ATTACKS_PER_LEVEL> attackIcons;
    };

    void LoadColumn(PlayerNumber side);
    void LoadAttacks(PlayerNumber side);
    // Whose column the player's buttons act on.
    PlayerNumber GetAffectedPlayer(PlayerNumber pn) const;
    // PLAYER_INVALID when all are done.
    PlayerNumber GetFirstPlayerChoosing() const;
    void EnterRow(PlayerNumber pn, SelectionRow row);
    void Move(PlayerNumber pn, int iStep);
    void Refresh(PlayerNumber side);
    void Finish();
    void TweenOffScreen();

    const std::vector<Character*> m_vpCharacters;
    PerPlayer<SelectionRow> m_Rows{DONE, DONE}; // only humans ever choose
    PerPlayer<Column> m_Columns;
    Sprite m_sprExplanation;
    RandomSample m_soundChange;
};
