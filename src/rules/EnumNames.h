#pragma once

#include "core/Assert.h"
#include "core/CStdStr.h"

#include <array>
#include <cstddef>

// The name of each value of an enumeration. As everywhere, the invalid value is the count plus one.
template <typename Enum, Enum Count>
class EnumNames
{
public:
    template <typename... Names>
    requires(sizeof...(Names) == static_cast<std::size_t>(Count)) explicit EnumNames(Names... names)
        : m_asNames{names...}
    {
    }

    // The invalid value has the empty name.
    const CStdStr& ToString(Enum x) const
    {
        static const CStdStr sNoName;
        if (x == INVALID)
            return sNoName;
        ASSERT(unsigned(x) < m_asNames.size());
        return m_asNames[x];
    }

    // Ignores case; gives the invalid value for an unknown name.
    Enum FromString(const CStdStr& sName) const
    {
        for (int i = 0; i < Count; ++i)
        {
            if (m_asNames[i].EqualsNoCase(sName))
                return static_cast<Enum>(i);
        }
        return INVALID;
    }

private:
    static constexpr Enum INVALID = static_cast<Enum>(Count + 1);

    std::array<CStdStr, Count> m_asNames;
};
