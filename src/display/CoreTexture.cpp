#include "display/CoreTexture.h"

#include "core/Assert.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"

#include <algorithm>

namespace
{
// 0 if the text is no usable count. Words such as "0x10" are common in folder names, and no frame is under a pixel.
int ParseFrameCount(const CStdStr& sText)
{
    const int iCount = IsUnsignedInteger(sText) ? StringToInt(sText) : 0;
    return iCount <= CoreTextureID::LARGEST_SIDE ? iCount : 0;
}
} // namespace

void CoreTexture::GetFrameDimensionsFromFileName(const CStdStr& sPath, int* piFramesWide, int* piFramesHigh)
{
    *piFramesWide = *piFramesHigh = 1;
    for (const CStdStr& sWord : SplitString(ToLowerCopy(ReplaceExtension(sPath, "")), " "))
    {
        const std::vector<CStdStr> asCounts = SplitString(sWord, "x", false);
        if (asCounts.size() != 2)
            continue;

        const int iWide = ParseFrameCount(asCounts[0]);
        const int iHigh = ParseFrameCount(asCounts[1]);
        if (iWide > 0 && iHigh > 0)
        {
            *piFramesWide = iWide;
            *piFramesHigh = iHigh;
            return;
        }
    }
}

void CoreTexture::CreateFrameRects()
{
    GetFrameDimensionsFromFileName(m_ID.filename, &m_iFramesWide, &m_iFramesHigh);
    // A frame holds at least one pixel of the file; a finer grid only costs memory and time.
    m_iFramesWide = std::clamp(m_iFramesWide, 1, std::max(1, m_iSourceWidth));
    m_iFramesHigh = std::clamp(m_iFramesHigh, 1, std::max(1, m_iSourceHeight));

    const auto GetU = [this](float fColumn) { return fColumn / m_iFramesWide * m_iImageWidth / m_iTextureWidth; };
    const auto GetV = [this](float fRow) { return fRow / m_iFramesHigh * m_iImageHeight / m_iTextureHeight; };
    m_TextureCoordRects.clear();
    for (int iRow = 0; iRow < m_iFramesHigh; ++iRow)
        for (int iColumn = 0; iColumn < m_iFramesWide; ++iColumn)
            m_TextureCoordRects.emplace_back(GetU(iColumn), GetV(iRow), GetU(iColumn + 1), GetV(iRow + 1));
}

const RectF* CoreTexture::GetTextureCoordRect(int iFrame) const
{
    ASSERT_M(iFrame >= 0 && iFrame < GetNumFrames(), FormatString("%s has no frame %i", m_ID.filename.c_str(), iFrame));
    return &m_TextureCoordRects[iFrame];
}
