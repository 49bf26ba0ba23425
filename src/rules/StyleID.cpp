/*
 * Identifies a style by the names of its game and itself, so that it can be saved to XML and found
 * again later.
 */
#include "rules/StyleID.h"

#include "core/Assert.h"
#include "file/XmlNode.h"
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/Style.h"

void StyleID::FromStyle(const Style* pStyle)
{
    m_sGame = pStyle ? pStyle->m_pGame->m_szName : "";
    m_sStyle = pStyle ? pStyle->m_szName : "";
}

// The game comes first because a style is looked up within it; an unknown game gives null.
const Style* StyleID::ToStyle() const
{
    const Game* pGame = GameManager::StringToGameType(m_sGame);
    return pGame ? GameManager::GameAndStringToStyle(pGame, m_sStyle) : nullptr;
}

std::unique_ptr<XmlNode> StyleID::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("Style");
    pNode->AppendAttr("Game", m_sGame);
    pNode->AppendAttr("Style", m_sStyle);
    return pNode;
}

void StyleID::LoadFromNode(const XmlNode* pNode)
{
    *this = StyleID();
    ASSERT(pNode->m_sName == "Style");
    pNode->GetAttrValue("Game", m_sGame);
    pNode->GetAttrValue("Style", m_sStyle);
}

// Orders by game, then by style within the same game.
bool StyleID::operator<(const StyleID& other) const
{
    return m_sGame != other.m_sGame ? m_sGame < other.m_sGame : m_sStyle < other.m_sStyle;
}
