#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

// Marks a printf-style function so that the compiler checks its arguments. In a member function `this` counts as 1.
#define PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

// The program's 8-bit string: a std::string with a few more operations. It converts to and from std::string and
// std::string_view by itself; printf-style functions need c_str(). Text from files is UTF-8, and every caseless
// operation folds the ASCII letters only.
class CStdStr : public std::string
{
public:
    using std::string::string;
    using std::string::operator=;

    CStdStr() = default;
    CStdStr(const std::string& s) : std::string(s) {}
    CStdStr(std::string&& s) noexcept : std::string(std::move(s)) {}
    CStdStr(std::string_view s) : std::string(s) {}

    // 0 when equal, otherwise the difference of the first folded bytes that differ.
    int CompareNoCase(std::string_view sOther) const;
    bool EqualsNoCase(std::string_view sOther) const;

    // Both work in place. ToLowerCopy and ToUpperCopy (StringUtil.h) leave the string alone.
    CStdStr& ToLower();
    CStdStr& ToUpper();

    int GetLength() const { return static_cast<int>(size()); }

    // The position of the first occurrence, or -1.
    int Find(std::string_view sText) const { return static_cast<int>(find(sText)); }
    int Find(char c) const { return static_cast<int>(find(c)); }

    // The first or last bytes; the count is clamped to the length.
    CStdStr Left(int iCount) const;
    CStdStr Right(int iCount) const;
};

template <typename T>
concept IsCStdStr = std::same_as<std::remove_cvref_t<T>, CStdStr>;

template <typename T>
concept IsText = std::convertible_to<T, std::string_view> || std::same_as < std::remove_cvref_t<T>,
char > ;

// Keeps the result of a concatenation a CStdStr.
template <IsText Left, IsText Right>
requires IsCStdStr<Left> || IsCStdStr<Right> CStdStr operator+(Left&& left, Right&& right)
{
    CStdStr sResult;
    sResult = std::forward<Left>(left);
    sResult += right;
    return sResult;
}

template <>
struct std::hash<CStdStr> : std::hash<std::string_view>
{
};

int CompareNoCase(std::string_view sLeft, std::string_view sRight);
bool EqualsNoCase(std::string_view sLeft, std::string_view sRight);

// Orders caselessly, for sorting and as a map's comparator.
struct LessNoCase
{
    using is_transparent = void;
    bool operator()(std::string_view sLeft, std::string_view sRight) const { return CompareNoCase(sLeft, sRight) < 0; }
};
