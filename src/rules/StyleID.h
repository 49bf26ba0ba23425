#pragma once

#include "core/CStdStr.h"

#include <memory>

class XmlNode;
struct Style;

// A style named by its game and its own name, which is how profiles refer to one.
class StyleID
{
public:
    void FromStyle(const Style* pStyle);
    // Null when this program has no such style.
    const Style* ToStyle() const;
    bool IsValid() const { return !m_sGame.empty() && !m_sStyle.empty(); }

    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

    bool operator<(const StyleID& other) const;
    bool operator==(const StyleID&) const = default;

private:
    CStdStr m_sGame;
    CStdStr m_sStyle;
};
