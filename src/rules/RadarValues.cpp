/*
 * Adds up chart statistics and converts them to and from XML, with theme metrics choosing which of
 * the two halves gets written.
 */
#include "rules/RadarValues.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "file/XmlNode.h"
#include "theme/ThemeMetric.h"

namespace
{
const ThemeMetric<bool> WRITE_COMPLEX_VALUES("RadarValues", "WriteComplexValues");
const ThemeMetric<bool> WRITE_SIMPLE_VALUES("RadarValues", "WriteSimpleValues");
} // namespace

RadarValues& RadarValues::operator+=(const RadarValues& other)
{
    // UNKNOWN gets no special treatment: -1 plus 5 gives 4, so a running total has to start from
    // Zero().
    for (RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        m_fValues[rc] += other[rc];
    return *this;
}

std::unique_ptr<XmlNode> RadarValues::CreateNode() const
{
    auto pNode = std::make_unique<XmlNode>("RadarValues");
    if (WRITE_COMPLEX_VALUES)
    {
        for (RadarCategory rc : EnumRange(RADAR_STREAM, RADAR_TAPS))
            pNode->AppendChild(RadarCategoryToString(rc), m_fValues[rc]);
    }
    if (WRITE_SIMPLE_VALUES)
    {
        for (RadarCategory rc : EnumRange(RADAR_TAPS, NUM_RADAR_CATEGORIES))
            pNode->AppendChild(RadarCategoryToString(rc), TruncateToInt(m_fValues[rc]));
    }
    return pNode;
}

void RadarValues::LoadFromNode(const XmlNode* pNode)
{
    ASSERT(pNode->m_sName == "RadarValues");
    // The theme may have had CreateNode leave out a half, so values start from 0 here, not from
    // UNKNOWN.
    Zero();
    for (RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        pNode->GetChildValue(RadarCategoryToString(rc), m_fValues[rc]);
}
