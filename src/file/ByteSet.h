#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// A set of bytes, tested without a library call for each byte. The XML reader and writer use it to find the few
// bytes that matter among long runs of plain text, names and numbers.
class ByteSet
{
public:
    constexpr ByteSet() = default;
    constexpr explicit ByteSet(std::string_view sBytes)
    {
        for (const char c : sBytes)
            Add(c);
    }

    constexpr void Add(char c) { m_bContains[static_cast<unsigned char>(c)] = true; }
    constexpr bool Contains(char c) const { return m_bContains[static_cast<unsigned char>(c)]; }

    // The offset of the first byte of the text that is in the set, or the size of the text.
    constexpr size_t FindIn(std::string_view sText) const
    {
        return std::ranges::find_if(sText, [this](char c) { return Contains(c); }) - sText.begin();
    }

private:
    std::array<bool, 256> m_bContains{};
};
