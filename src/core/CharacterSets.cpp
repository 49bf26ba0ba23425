/*
 * Converts text to UTF-8 in place, either from one code page through iconv or by trying a list of
 * named encodings until one fits. A failed attempt leaves the text untouched, so each attempt
 * starts from the original bytes.
 */
#include "core/CharacterSets.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace
{
struct Encoding
{
    std::string_view sName;
    // True when the text fitted the encoding and is now UTF-8.
    bool (*pConvert)(std::string&);
};

constexpr Encoding ENCODINGS[] = {
    {"utf-8", [](std::string& sText) { return IsValidUtf8(sText); }},
    {"english", ConvertFromCodePage1252},
    {"japanese", ConvertFromCodePage932},
    {"korean", ConvertFromCodePage949},
};

// Returns 0 or an errno value.
int RunIconv(std::string& sText, const CStdStr& sEncoding)
{
    // No character of a code page takes more than three bytes of UTF-8.
    std::string sConverted(sText.size() * 3, '\0');

    const iconv_t converter = iconv_open("UTF-8", sEncoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return errno;
    char* pIn = sText.data();
    char* pOut = sConverted.data();
    size_t iInLeft = sText.size();
    size_t iOutLeft = sConverted.size();
    // The errno value is saved here because iconv_close may change it.
    const int iError = iconv(converter, &pIn, &iInLeft, &pOut, &iOutLeft) == static_cast<size_t>(-1) ? errno : 0;
    iconv_close(converter);

    // Invalid or cut-off input stops iconv midway, so a partial result is dropped.
    if (iError == 0)
        sText.assign(sConverted.data(), pOut);
    return iError;
}
} // namespace

bool ConvertStringEncoding(std::string& sText, std::string_view sEncodings)
{
    // The order decides. With "utf-8,japanese", text that is valid UTF-8 is accepted as it is, and
    // code page 932 is tried only on the rest. An unknown name throws only if no encoding before
    // it fitted.
    for (const CStdStr& sName : SplitString(sEncodings, ","))
    {
        const Encoding* pEncoding = std::ranges::find(ENCODINGS, std::string_view(sName), &Encoding::sName);
        if (pEncoding == std::end(ENCODINGS))
            CoreException::Throw("Unexpected conversion string \"%s\" (string \"%s\")", sName.c_str(), sText.c_str());
        if (pEncoding->pConvert(sText))
            return true;
    }
    return false;
}

bool ConvertFromCodePage(std::string& sText, int iCodePage)
{
    // Empty text counts as converted without opening a converter. Code page 932 is asked for as
    // "CP932".
    const int iError = sText.empty() ? 0 : RunIconv(sText, FormatString("CP%d", iCodePage));
    if (iError != 0)
        LOG->Trace("%s\n", FormatSystemError(iError, "err: ").c_str());
    return iError == 0;
}

bool ConvertFromCodePage1252(std::string& sText)
{
    return ConvertFromCodePage(sText, 1252);
}

bool ConvertFromCodePage932(std::string& sText)
{
    return ConvertFromCodePage(sText, 932);
}

bool ConvertFromCodePage949(std::string& sText)
{
    return ConvertFromCodePage(sText, 949);
}
