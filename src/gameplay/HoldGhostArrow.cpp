/*
 * Shows the explosion of a held note; the active flag is cleared after each update, so it must be
 * set again for every frame.
 */
#include "gameplay/HoldGhostArrow.h"

#include "theme/NoteSkinManager.h"

void HoldGhostArrow::LoadFromNoteSkin(const CStdStr& sNoteSkin, const CStdStr& sButton, const CStdStr& sElement)
{
    Load(NOTESKIN->GetPathTo(sNoteSkin, sButton, sElement));
    RunCommands(NOTESKIN->GetMetric(sNoteSkin, "HoldGhostArrow", "OnCommand"));
}

void HoldGhostArrow::Update(float fDeltaTime)
{
    Sprite::Update(fDeltaTime);
    m_bHoldIsActive = false;
}
