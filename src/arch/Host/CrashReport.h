#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// What is known of a crash, and the text that is made of it. Everything is of a fixed size, and nothing here allocates
// or locks: the heap may be what broke.

// A text that is cut off when full.
template <size_t CAPACITY>
class FixedText
{
public:
    FixedText& operator<<(std::string_view s)
    {
        m_iLength += s.copy(m_szText + m_iLength, CAPACITY - 1 - m_iLength);
        return *this;
    }

    bool IsEmpty() const { return m_iLength == 0; }
    char* c_str() { return m_szText; }
    operator std::string_view() const { return {m_szText, m_iLength}; }

private:
    char m_szText[CAPACITY] = {};
    size_t m_iLength = 0;
};

// Code addresses, innermost first, ended by a null.
using Backtrace = std::array<void*, 100>;
using BacktraceText = FixedText<64 * 1024>;

struct CrashData
{
    struct OtherThread
    {
        FixedText<128> name;
        Backtrace backtrace = {};
    };

    FixedText<8192> reason;
    Backtrace backtrace = {};
    std::array<OtherThread, 32> otherThreads;
    size_t iOtherThreads = 0;
};

// A line to each frame. False when the symbol file is missing or of another build; the text then says so.
bool DescribeBacktrace(const Backtrace& backtrace, BacktraceText& out);

// Writes crashinfo.txt into the game folder.
void WriteCrashReport(const CrashData& crash);
