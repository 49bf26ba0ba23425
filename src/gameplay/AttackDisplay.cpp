/*
 * Turns the attacks running against one side into a picture on screen. Init must come first, since
 * Update shows nothing until the side is known, and it also has the pictures cached. From then on
 * Update watches GAMESTATE and hands the newest attack's modifiers to SetAttack, which loads the
 * picture and runs the theme's commands on it. An attack without a picture leaves the sprite as it
 * was.
 */
#include "gameplay/AttackDisplay.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "display/CoreTextureManager.h"
#include "rules/GameState.h"
#include "song/Character.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <set>

namespace
{
// Picture names have underscores for dots: "1.5x" gives "AttackDisplay attack 1_5x".
CStdStr GetElementName(CStdStr sModifiers)
{
    StringReplaceAll(sModifiers, ".", "_");
    return "AttackDisplay attack " + sModifiers;
}

CStdStr FindPicture(const CStdStr& sModifiers)
{
    return sModifiers.empty() ? "" : THEME->GetPathByFileName(EC_GRAPHICS, GetElementName(sModifiers), true);
}
} // namespace

AttackDisplay::AttackDisplay()
{
    if (!GAMESTATE->IsBattleOrRave())
        return;
    m_sprAttack.SetDiffuseAlpha(0);
    AddChild(&m_sprAttack);
}

void AttackDisplay::Init(PlayerNumber pn)
{
    m_PlayerNumber = pn;
    if (!GAMESTATE->IsBattleOrRave())
        return;
    m_sprAttack.SetName(FormatString("TextP%d", pn + 1));

    const Character* ch = GAMESTATE->m_pCurCharacters[pn];
    ASSERT(ch);
    // Levels may share an attack; the set has each one looked up once.
    std::set<CStdStr> asAttacks;
    for (const auto& asOfLevel : ch->m_sAttacks)
        asAttacks.insert(std::begin(asOfLevel), std::end(asOfLevel));

    for (const CStdStr& sAttack : asAttacks)
    {
        if (const CStdStr sPath = FindPicture(sAttack); !sPath.empty())
            TEXTUREMAN->CacheTexture(sPath);
        else
            LOG->Trace("Couldn't find \"%s\"", GetElementName(sAttack).c_str());
    }
}

void AttackDisplay::SetAttack(const CStdStr& sModifiers)
{
    const CStdStr sPath = FindPicture(sModifiers);
    if (sPath.empty())
        return;

    m_sprAttack.SetDiffuseAlpha(1);
    m_sprAttack.Load(sPath);
    // Unlike the picture's name, the metric's keeps the dots: "1.5x" on the first side reads
    // "1.5xP1OnCommand".
    const CStdStr sMetric = sModifiers + FormatString("P%iOnCommand", m_PlayerNumber + 1);
    m_sprAttack.RunCommands(THEME->GetMetric("AttackDisplay", sMetric));
}

void AttackDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_PlayerNumber == PLAYER_INVALID || !GAMESTATE->IsBattleOrRave() ||
        !GAMESTATE->m_bAttackStarted[m_PlayerNumber])
        return;

    const AttackArray& attacks = GAMESTATE->m_ActiveAttacks[m_PlayerNumber];
    const auto IsShowable = [](const Attack& a) { return a.bOn && a.fSecsRemaining > 0 && !a.sModifiers.empty(); };
    // Searched from the back, so with two showable attacks followed by an expired one, the second
    // is shown.
    if (const auto itNewest = std::find_if(attacks.rbegin(), attacks.rend(), IsShowable); itNewest != attacks.rend())
        SetAttack(itNewest->sModifiers);
}
