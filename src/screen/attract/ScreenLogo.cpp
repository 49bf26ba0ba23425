/*
 * Adds the current game's logo to an attract page, leaving timing, input and transitions to the
 * base.
 */
#include "screen/attract/ScreenLogo.h"

#include "actor/ActorUtil.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenLogo);

ScreenLogo::ScreenLogo(const CStdStr& sName) : ScreenAttract(sName)
{
    // Named first, since OnCommand finds its metrics by the name.
    m_sprLogo.SetName("Logo");
    m_sprLogo.Load(GetLogoPath());
    ActorUtil::OnCommand(m_sprLogo, m_sName);
    AddChild(&m_sprLogo);
    SortByDrawOrder();
}

CStdStr ScreenLogo::GetLogoPath()
{
    return THEME->GetPathG("ScreenLogo", GAMESTATE->GetCurrentGame()->m_szName);
}
