#pragma once

// The values of an enumeration, from the first up to but not including the end, for a range-for:
//
//     for (Difficulty dc : EnumRange(NUM_DIFFICULTIES))
//     for (TapNoteScore tns : EnumRange(TNS_MISS, NUM_TAP_NOTE_SCORES))
template <typename Enum>
class EnumRange
{
public:
    struct Iterator
    {
        int iValue;

        constexpr Enum operator*() const { return static_cast<Enum>(iValue); }
        constexpr void operator++() { ++iValue; }
        constexpr bool operator==(const Iterator&) const = default;
    };

    constexpr explicit EnumRange(Enum end) : m_iBegin(0), m_iEnd(end) {}
    constexpr EnumRange(Enum first, Enum end) : m_iBegin(first), m_iEnd(end) {}

    constexpr Iterator begin() const { return {m_iBegin}; }
    constexpr Iterator end() const { return {m_iEnd}; }

private:
    int m_iBegin;
    int m_iEnd;
};

// The value so many places after (or before) this one. The result is not checked against the count.
template <typename Enum>
constexpr Enum EnumAdd(Enum value, int iPlaces)
{
    return static_cast<Enum>(static_cast<int>(value) + iPlaces);
}
