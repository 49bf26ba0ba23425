#pragma once

#include "actor/Actor.h"
#include "core/CStdStr.h"
#include "rules/PlayerNumber.h"
#include "sound/CoreSound.h"

#include <vector>

// In Battle, hands a player items for combos and fires them at the opponent. The items wait in the game state's
// inventory slots; the theme's group "Inventory" defines their types.
class Inventory : public Actor
{
public:
    Inventory();

    void Load(PlayerNumber pn);
    // Watches the combo, and uses the items of a side that no person controls.
    void Update(float fDeltaTime) override;

    // The item is lost when all slots are full. The computer opponent gets none.
    void AwardItem(int iItemType);
    void UseItem(int iSlot);

private:
    struct ItemType
    {
        int level;
        int combo;
        CStdStr effect;
    };

    static int ReadItemLevel(int iItem);
    void LoadSounds();
    void AwardItemForCombo(int iOldCombo, int iNewCombo);
    void UseItemsAtRandom(float fDeltaTime);

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    int m_iLastSeenCombo = 0;
    std::vector<ItemType> m_ItemTypes;

    CoreSound m_soundAcquireItem;
    std::vector<CoreSound> m_UseItemSounds; // by level
    CoreSound m_soundItemEnding;
};
