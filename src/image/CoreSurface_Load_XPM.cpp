/*
 * Turns an XPM image, given as an array of text lines, into a surface. Three stages share one line
 * pointer that only moves forward, from the specs through the colour lines to the pixel rows, so
 * their order is fixed. The first error text stops the chain and makes the result null. A null
 * pointer in the array marks its end.
 */
#include "image/CoreSurface_Load.h"

#include "core/StringUtil.h"
#include "image/CoreSurfaceUtils.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace
{
constexpr int MAX_SIDE = 2048;
constexpr int MAX_COLORS = 16384;
constexpr int MAX_KEY_LENGTH = 4;

// Each stage gives an error text, or none.
class XpmReader
{
public:
    explicit XpmReader(const char* const* pLines) : m_pLines(pLines) {}

    std::unique_ptr<CoreSurface> Read(CStdStr& sError)
    {
        for (auto pStage : {&XpmReader::ReadSpecs, &XpmReader::ReadColors, &XpmReader::ReadPixels})
            if (sError = (this->*pStage)(); !sError.empty())
                return nullptr;
        return std::move(m_pSurface);
    }

private:
    // The first line of the image: width, height, colour count and characters per pixel.
    CStdStr ReadSpecs()
    {
        if (!*m_pLines)
            return "short file";
        if (std::sscanf(*m_pLines++, "%d %d %d %d", &m_iWidth, &m_iHeight, &m_iNumColors, &m_iKeyLength) != 4)
            return "parse error reading specs";
        // With these limits a row has at most 2048 * 4 = 8192 characters, so the products in
        // ReadRow can't overflow.
        if (std::min({m_iWidth, m_iHeight, m_iKeyLength}) < 1 || std::max(m_iWidth, m_iHeight) > MAX_SIDE ||
            m_iNumColors > MAX_COLORS || m_iKeyLength > MAX_KEY_LENGTH)
            return "values of the image out of range";
        return {};
    }

    // Only colours given in hexadecimal are understood; named ones are passed over.
    CStdStr ReadColors()
    {
        for (int i = 0; i < m_iNumColors; ++i)
        {
            if (!*m_pLines)
                return "short file";

            const std::string_view sLine = *m_pLines++;
            // The key is cut off by length, as it may itself contain spaces. The min keeps substr
            // from throwing on a line shorter than the key.
            const std::string_view sValue = sLine.substr(std::min<size_t>(m_iKeyLength, sLine.size()));
            CoreSurfaceColor color{0, 0, 0, 0xFF};
            // The view runs to the end of the line, so its data is null-terminated, as sscanf
            // needs.
            if (!sValue.starts_with(" c #") ||
                std::sscanf(sValue.data(), " c #%2hhx%2hhx%2hhx", &color.r, &color.g, &color.b) != 3)
                continue;

            // The keys are views into the caller's lines, which must outlive the reader. A key
            // given twice keeps its last colour. A colour that was passed over has no entry, so a
            // pixel that uses it fails in ReadRow.
            m_KeyToIndex[sLine.substr(0, m_iKeyLength)] = m_vColors.size();
            m_vColors.push_back(color);
        }
        return {};
    }

    CStdStr ReadPixels()
    {
        // Counts the colours understood, not those announced in the specs.
        const bool bPalettized = m_vColors.size() <= CoreSurfacePalette::MAX_COLORS;
        m_pSurface = CreateSurface(m_iWidth, m_iHeight, bPalettized ? LAYOUT_PALETTIZED : LAYOUT_XBGR);
        if (bPalettized)
            std::ranges::copy(m_vColors, m_pSurface->fmt.palette->colors.begin());

        for (int y = 0; y < m_iHeight; ++y)
        {
            if (!*m_pLines)
                return "short file";
            if (CStdStr sError = ReadRow(*m_pLines++, y); !sError.empty())
                return sError;
        }
        return {};
    }

    CStdStr ReadRow(std::string_view sLine, int y)
    {
        const int iLength = sLine.size();
        // Checked up front so that each substr below yields a full key. With 2 characters per
        // pixel, the key of pixel 3 starts at 3 * 2 = 6.
        if (iLength != m_iWidth * m_iKeyLength)
            return FormatString("row %i is not expected length (%i != %i)", y, iLength, m_iWidth * m_iKeyLength);

        for (int x = 0; x < m_iWidth; ++x)
        {
            const std::string_view sKey = sLine.substr(x * m_iKeyLength, m_iKeyLength);
            const auto it = m_KeyToIndex.find(sKey);
            if (it == m_KeyToIndex.end())
                return FormatString("%ix%i is unknown color \"%s\"", x, y, std::string(sKey).c_str());

            if (m_pSurface->fmt.IsPalettized())
                m_pSurface->GetRow(y)[x] = it->second;
            else
                CoreSurfaceUtils::SetRGBAVAt(*m_pSurface, x, y, m_vColors[it->second]);
        }
        return {};
    }

    const char* const* m_pLines;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iNumColors = 0;
    int m_iKeyLength = 0;
    std::vector<CoreSurfaceColor> m_vColors;
    std::map<std::string_view, size_t> m_KeyToIndex;
    std::unique_ptr<CoreSurface> m_pSurface;
};
} // namespace

std::unique_ptr<CoreSurface> CoreSurface_Load_XPM(const char* const* pLines, CStdStr& sError)
{
    return XpmReader(pLines).Read(sError);
}
