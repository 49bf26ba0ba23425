/*
 * Frees the old actor before the factory makes the new one, so a failed load leaves it null.
 */
#include "actor/AutoActor.h"

#include "actor/ActorFactory.h"
#include "theme/ThemeManager.h"

void AutoActor::Load(const CStdStr& sPath)
{
    Unload();
    m_pActor = ActorUtil::MakeActor(sPath);
}

void AutoActor::LoadFromThemeGraphic(const CStdStr& sGroup, const CStdStr& sElement)
{
    Load(THEME->GetPathG(sGroup, sElement));
    m_pActor->SetName(sElement);
}
