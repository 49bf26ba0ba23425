/*
 * Fetches a metric's value with the theme manager's getter for its type and stamps it with the
 * current theme version, so that ThemeMetric can keep it until the next InvalidateAll.
 */
#include "theme/ThemeMetric.h"

#include "core/Assert.h"
#include "core/CoreColor.h"
#include "theme/ThemeManager.h"

template <typename T, typename Getter>
void ThemeMetricBase::ReadWith(T& out, Getter getter) const
{
    ASSERT_M(THEME && !THEME->GetCurThemeName().empty(),
             "The metric '" + m_sGroup + " : " + m_sName + "' was read before a theme was loaded");
    out = (THEME->*getter)(m_sGroup, m_sName);
    // Stamped last: when the getter throws, a stale value stays stale and is read again next time.
    m_iReadVersion = s_iThemeVersion;
}

void ThemeMetricBase::Read(CStdStr& sOut) const
{
    ReadWith(sOut, &ThemeManager::GetMetric);
}

void ThemeMetricBase::Read(int& iOut) const
{
    ReadWith(iOut, &ThemeManager::GetMetricI);
}

void ThemeMetricBase::Read(float& fOut) const
{
    ReadWith(fOut, &ThemeManager::GetMetricF);
}

void ThemeMetricBase::Read(bool& bOut) const
{
    ReadWith(bOut, &ThemeManager::GetMetricB);
}

void ThemeMetricBase::Read(CoreColor& colorOut) const
{
    ReadWith(colorOut, &ThemeManager::GetMetricC);
}
