/*
 * Runs one player's items in Battle. Load reads the item types from the theme, and Update then
 * watches the combo in the stage statistics each frame. A combo that earns an item puts it as an
 * Attack into a free slot of the game state, where it waits until UseItem takes it out. Using it
 * launches the attack at the opponent, drains life and tells the top screen. Load must come before
 * Update, because it sets the player whose slots and combo are used.
 */
#include "rules/Inventory.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr const char* GROUP = "Inventory";
const ThemeMetric<float> ITEM_DURATION_SECONDS(GROUP, "ItemDurationSeconds");
const ThemeMetric<float> ITEM_USE_RATE_SECONDS(GROUP, "ItemUseRateSeconds");

// The middle slot is filled first, then the left one by index, then the last.
constexpr int SLOT_FILL_ORDER[NUM_INVENTORY_SLOTS] = {1, 0, 2};
constexpr float DAMAGE_PER_LEVEL = 0.1f;
} // namespace

Inventory::Inventory()
{
    ASSERT(GAMESTATE->m_PlayMode == PLAY_MODE_BATTLE);
}

void Inventory::Load(PlayerNumber pn)
{
    m_PlayerNumber = pn;
    m_iLastSeenCombo = 0;

    m_ItemTypes.clear();
    const int iNumItemTypes = THEME->GetCountOfMetrics(GROUP, "NumItemTypes", "Item", "Effect");
    for (int n = 1; n <= iNumItemTypes; ++n)
    {
        // Items are numbered from 1 in the theme but land from index 0 here, so "Item1" is type 0.
        // AwardItem takes the index from 0.
        m_ItemTypes.push_back({ReadItemLevel(n), THEME->GetMetricI(GROUP, FormatString("Item%dCombo", n)),
                               THEME->GetMetric(GROUP, FormatString("Item%dEffect", n))});
    }
    LoadSounds();
}

// Counted from 1 in the theme. An item of no level would do no damage, and one above the top would be taken for every
// level when attacks are removed.
int Inventory::ReadItemLevel(int iItem)
{
    const CStdStr sName = FormatString("Item%dLevel", iItem);
    const int iLevel = THEME->GetMetricI(GROUP, sName);
    const int iClamped = std::clamp(iLevel, 1, NUM_ATTACK_LEVELS);
    if (iClamped != iLevel)
        LOG->Warn("%s::%s is %d; item levels run from 1 to %d, so it is taken as %d", GROUP, sName.c_str(), iLevel,
                  NUM_ATTACK_LEVELS, iClamped);
    return iClamped - 1;
}

void Inventory::LoadSounds()
{
    m_soundAcquireItem.Load(THEME->GetPathS(GROUP, "aquire item"));
    m_soundItemEnding.Load(THEME->GetPathS(GROUP, "item ending"));

    // A theme has at most one sound to an item type, and needs none for a level that no item has.
    int iLevels = 0;
    for (const ItemType& type : m_ItemTypes)
        iLevels = std::max(iLevels, type.level + 1);
    // The smaller of the two numbers is used. A single item type of theme level 3 gives min(3, 1),
    // so just "use item 1" is loaded; UseItem checks the level against the size for this reason.
    m_UseItemSounds = std::vector<CoreSound>(std::min<size_t>(iLevels, m_ItemTypes.size()));
    for (unsigned i = 0; i < m_UseItemSounds.size(); ++i)
        m_UseItemSounds[i].Load(THEME->GetPathS(GROUP, FormatString("use item %u", i + 1)));
}

void Inventory::Update(float fDeltaTime)
{
    if (GAMESTATE->m_bAttackEnded[m_PlayerNumber])
        m_soundItemEnding.Play();

    const int iCombo = g_CurStageStats.iCurCombo[m_PlayerNumber];
    // The exchange stores the new combo and hands over the old one, so each change is looked at
    // once.
    if (iCombo != m_iLastSeenCombo)
        AwardItemForCombo(std::exchange(m_iLastSeenCombo, iCombo), iCombo);

    // Slots are no longer used from here once the song has reached its last beat.
    if (GAMESTATE->m_PlayerControl[m_PlayerNumber] != PC_HUMAN &&
        GAMESTATE->m_fSongBeat < GAMESTATE->m_pCurSong->m_fLastBeat)
        UseItemsAtRandom(fDeltaTime);
}

// Finds the first item type, in theme order, that this change of combo earns, so one change gives
// at most one item even if it passes several thresholds. Normally a threshold of 10 is met on
// going from 9 to 10. With m_bBreakComboToGetItem it is met when the combo drops, for example from
// 12 to 0, because 12 >= 10.
void Inventory::AwardItemForCombo(int iOldCombo, int iNewCombo)
{
    const auto IsEarned = [=](const ItemType& type)
    {
        if (PREFSMAN->m_bBreakComboToGetItem)
            return iNewCombo < iOldCombo && iOldCombo >= type.combo;
        return iOldCombo < type.combo && type.combo <= iNewCombo;
    };
    const auto it = std::ranges::find_if(m_ItemTypes, IsEarned);
    if (it != m_ItemTypes.end())
        AwardItem(static_cast<int>(it - m_ItemTypes.begin()));
}

// Each item gets one chance a second, whatever the frame rate.
void Inventory::UseItemsAtRandom(float fDeltaTime)
{
    const float fNow = CoreTimer::GetTimeSinceStart();
    // True in the frame where the clock passes a whole second. At 12.01 with a frame of 0.02
    // seconds, 12 is compared with 11 and the chances are drawn; at 12.03 both sides are 12.
    if (std::trunc(fNow) == std::trunc(fNow - fDeltaTime))
        return;

    for (int iSlot = 0; iSlot < NUM_INVENTORY_SLOTS; ++iSlot)
    {
        // The metric works as an average wait in seconds: a value of 4 makes the threshold 0.25.
        if (RandomFloat() < 1 / ITEM_USE_RATE_SECONDS)
            UseItem(iSlot);
    }
}

void Inventory::AwardItem(int iItemType)
{
    if (GAMESTATE->IsCpuPlayer(m_PlayerNumber))
        return;

    const ItemType& type = m_ItemTypes[iItemType];
    for (int iSlot : SLOT_FILL_ORDER)
    {
        Attack& slot = GAMESTATE->m_InventorySlots[m_PlayerNumber][iSlot];
        // A slot counts as free when its modifiers are empty; there is no separate flag.
        if (!slot.sModifiers.empty())
            continue;
        slot = {.level = type.level, .fSecsRemaining = ITEM_DURATION_SECONDS, .sModifiers = type.effect};
        m_soundAcquireItem.Play();
        return;
    }
}

void Inventory::UseItem(int iSlot)
{
    // Emptied as it is read, so the same item can't be used twice. Using an empty slot does
    // nothing.
    const Attack attack = std::exchange(GAMESTATE->m_InventorySlots[m_PlayerNumber][iSlot], {});
    if (attack.sModifiers.empty())
        return;

    if (attack.level >= 0 && attack.level < std::ssize(m_UseItemSounds))
        m_UseItemSounds[attack.level].Play();
    GAMESTATE->LaunchAttack(OpponentOf(m_PlayerNumber), attack);

    // Levels are stored from 0, so level 0 drains 0.1 of the life bar and level 2 drains 0.3. The
    // clamp stops the life at 0.
    const float fPercentHealthToDrain = static_cast<float>(attack.level + 1) * DAMAGE_PER_LEVEL;
    ASSERT(fPercentHealthToDrain > 0);
    GAMESTATE->m_fOpponentLife = std::clamp(GAMESTATE->m_fOpponentLife - fPercentHealthToDrain, 0.f, 1.f);
    if (SCREENMAN)
        SCREENMAN->SendMessageToTopScreen(MSG_BattleDamageLevel1 + static_cast<int>(attack.level));
}
