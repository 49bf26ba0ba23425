/*
 * Shows a side's running attacks as text, rebuilt by Refresh on the first update and whenever
 * GAMESTATE flags an attack's start or end.
 */
#include "gameplay/ActiveAttackList.h"

#include "core/StringUtil.h"
#include "rules/GameState.h"

void ActiveAttackList::Refresh()
{
    CStdStr sText;
    for (const Attack& attack : GAMESTATE->m_ActiveAttacks[m_PlayerNumber])
    {
        if (!attack.bOn)
            continue;
        for (CStdStr& sPiece : SplitString(attack.sModifiers, ","))
        {
            TrimChars(sPiece);
            // Each piece goes in front, so "a,b" reads b above a; the first one gets no newline.
            sText.insert(0, PlayerOptions::ThemeMod(sPiece) + (sText.empty() ? "" : "\n"));
        }
    }
    SetText(sText);
}

void ActiveAttackList::Update(float fDeltaTime)
{
    const bool bFirstUpdate = IsFirstUpdate();
    BitmapText::Update(fDeltaTime);
    if (m_PlayerNumber == PLAYER_INVALID)
        return;
    if (bFirstUpdate || GAMESTATE->m_bAttackStarted[m_PlayerNumber] || GAMESTATE->m_bAttackEnded[m_PlayerNumber])
        Refresh();
}
