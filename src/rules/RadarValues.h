#pragma once

#include "rules/RadarCategory.h"

#include <array>
#include <memory>

class XmlNode;

// The ten numbers that describe a chart, or what a player achieved on one, indexed by RadarCategory.
// They start out unknown.
class RadarValues
{
public:
    static constexpr float UNKNOWN = -1;

    RadarValues() { MakeUnknown(); }

    void MakeUnknown() { m_fValues.fill(UNKNOWN); }
    void Zero() { m_fValues.fill(0); }

    float& operator[](int iCategory) { return m_fValues[iCategory]; }
    float operator[](int iCategory) const { return m_fValues[iCategory]; }
    RadarValues& operator+=(const RadarValues& other);
    bool operator==(const RadarValues&) const = default;

    // The theme decides whether the radar axes, the counts or both are written.
    std::unique_ptr<XmlNode> CreateNode() const;
    void LoadFromNode(const XmlNode* pNode);

private:
    std::array<float, NUM_RADAR_CATEGORIES> m_fValues;
};
