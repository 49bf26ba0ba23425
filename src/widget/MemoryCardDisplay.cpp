/*
 * Loads a sprite for each card state and, at every update, hides all but the one for the state
 * that the manager reports. Load must come first, since it sets the player whose card Update asks
 * about.
 */
#include "widget/MemoryCardDisplay.h"

#include "core/StringUtil.h"
#include "profile/MemoryCardManager.h"
#include "theme/ThemeManager.h"

void MemoryCardDisplay::Load(PlayerNumber pn)
{
    m_PlayerNumber = pn;
    for (int i = 0; i < NUM_MEMORY_CARD_STATES; ++i)
    {
        const CStdStr& sState = MemoryCardStateToString(static_cast<MemoryCardState>(i));
        m_sprStates[i].Load(THEME->GetPathG(FormatString("MemoryCardDisplay %s p%d", sState.c_str(), pn + 1)));
        m_sprStates[i].SetHidden(true);
        AddChild(&m_sprStates[i]);
    }
}

void MemoryCardDisplay::Update(float fDeltaTime)
{
    const MemoryCardState state = MEMCARDMAN->GetCardState(m_PlayerNumber);
    for (int i = 0; i < NUM_MEMORY_CARD_STATES; ++i)
        m_sprStates[i].SetHidden(i != state);
    ActorFrame::Update(fDeltaTime);
}
