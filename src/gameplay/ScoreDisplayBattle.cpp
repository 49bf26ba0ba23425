/*
 * Polls the side's inventory in GAMESTATE on every update and passes each slot's modifiers to its
 * icon, which reacts only when they differ from those it showed last. The constructor places the
 * icons by theme metrics and caches their pictures before the first update.
 */
#include "gameplay/ScoreDisplayBattle.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* GROUP = "ScoreDisplayBattle";
constexpr int NUM_BLINKS = 3;

void CacheIcons()
{
    std::vector<CStdStr> asPaths;
    const CStdStr sThemeDir = ThemeManager::GetThemeDirFromName(THEME->GetCurThemeName());
    ListDirectory(sThemeDir + "Graphic/ScoreDisplayBattle icon*.*", asPaths, false, true);
    for (const CStdStr& sPath : asPaths)
        TEXTUREMAN->CacheTexture(sPath);
}
} // namespace

ScoreDisplayBattle::ScoreDisplayBattle()
{
    m_sprFrame.Load(THEME->GetPathG(GROUP, "frame"));
    AddChild(&m_sprFrame);

    for (int i = 0; i < NUM_INVENTORY_SLOTS; ++i)
    {
        Sprite& icon = m_Slots[i].icon;
        // The name comes before the metrics, which are looked up by it.
        icon.SetName(FormatString("Item%d", i + 1));
        ActorUtil::SetXYFromMetrics(icon, GROUP);
        icon.EnableAnimation(false);
        AddChild(&icon);
    }
    CacheIcons();
}

void ScoreDisplayBattle::Update(float fDeltaTime)
{
    ScoreDisplay::Update(fDeltaTime);
    for (int i = 0; i < NUM_INVENTORY_SLOTS; ++i)
        m_Slots[i].Show(GAMESTATE->m_InventorySlots[m_PlayerNumber][i].sModifiers);
}

void ScoreDisplayBattle::Slot::Show(const CStdStr& sNewModifiers)
{
    // Without this test, each frame would load the icon again and restart its blinking.
    if (sNewModifiers == sModifiers)
        return;
    sModifiers = sNewModifiers;
    if (sModifiers.empty())
        return icon.RunCommands("linear,0.25;zoom,0");

    icon.Load(THEME->GetPathG(GROUP, "icon " + sModifiers));
    // Drops a shrink that is still under way, so that the new item appears at full size.
    icon.StopTweening();
    icon.RunCommands("diffuse,1,1,1,1;zoom,1");
    // Each round takes 0.2 seconds and ends with the icon visible.
    for (int i = 0; i < NUM_BLINKS; ++i)
        icon.RunCommands("sleep,0.1;linear,0;diffusealpha,0;sleep,0.1;linear,0;diffusealpha,1");
}
