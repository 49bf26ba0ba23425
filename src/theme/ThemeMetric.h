#pragma once

#include "core/CStdStr.h"

#include <utility>

struct CoreColor;

// What the typed metrics share: their address in the theme, and knowing when their value is out of date.
class ThemeMetricBase
{
public:
    // Called by the theme manager whenever it loads a theme.
    static void InvalidateAll() { ++s_iThemeVersion; }

protected:
    ThemeMetricBase(CStdStr sGroup, CStdStr sName) : m_sGroup(std::move(sGroup)), m_sName(std::move(sName)) {}

    bool IsCurrent() const { return m_iReadVersion == s_iThemeVersion; }
    void Read(CStdStr& sOut) const;
    void Read(int& iOut) const;
    void Read(float& fOut) const;
    void Read(bool& bOut) const;
    void Read(CoreColor& colorOut) const;

    CStdStr m_sGroup;

private:
    template <typename T, typename Getter>
    void ReadWith(T& out, Getter getter) const;

    static inline int s_iThemeVersion = 1;
    CStdStr m_sName;
    mutable int m_iReadVersion = 0;
};

// A theme metric (CStdStr, int, float, bool or CoreColor) that is cheap enough to read in every frame. It may be
// declared before main, and always gives the value of the theme now loaded, so it needs no Load:
//
//     const ThemeMetric<float> FADE_SECONDS("FadingBanner", "FadeSeconds");
//     BeginTweening(FADE_SECONDS);
//
// A theme must be loaded by the time it is read. Pass GetValue() to printf-style functions.
template <typename T>
class ThemeMetric : public ThemeMetricBase
{
public:
    ThemeMetric(CStdStr sGroup, CStdStr sName) : ThemeMetricBase(std::move(sGroup), std::move(sName)) {}

    // Reads the value now; from another group, from now on, when one is given.
    void Load(const CStdStr& sGroup = "")
    {
        if (!sGroup.empty())
            m_sGroup = sGroup;
        Read(m_value);
    }

    const T& GetValue() const
    {
        if (!IsCurrent())
            Read(m_value);
        return m_value;
    }

    operator const T&() const { return GetValue(); }

private:
    mutable T m_value{};
};
