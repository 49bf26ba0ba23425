/*
 * Loads a page's texture and cuts each frame into a glyph, working out the line measures from the
 * settings or, where these leave a value open, from the frame height. The character map is checked
 * against the frame count first, because Font later uses it to index the glyphs.
 */
#include "theme/FontPage.h"

#include "core/CoreException.h"
#include "core/MathUtil.h"
#include "core/Utf8.h"
#include "display/CoreTexture.h"
#include "display/SharedTexture.h"

#include <algorithm>

namespace
{
int ValueOr(int iSetting, int iDerived)
{
    return iSetting == FontPageSettings::DERIVED ? iDerived : iSetting;
}

int GetGlyphWidth(const FontPageSettings& settings, int iFrame, int iFrameWidth)
{
    const auto it = settings.m_GlyphWidths.find(iFrame);
    const int iWidth = it != settings.m_GlyphWidths.end() ? it->second : ValueOr(settings.m_iDefaultWidth, iFrameWidth);
    // A width of 20 with 2 added and a scale of 1.5 gives 33.
    return FontPageSettings::LimitPixels(
        RoundToInt((iWidth + settings.m_iAddToAllWidths) * settings.m_fScaleAllWidthsBy));
}

// A glyph stands in the middle of its frame. It is cut out on whole pixels, with as much of the extra pixels
// (for outlines and overhangs) as the frame has room for.
glyph CutGlyph(const FontPage& page, const FontPageSettings& settings, int iFrame)
{
    CoreTexture& texture = *page.m_pTexture;
    const int iFrameWidth = texture.GetSourceFrameWidth();
    const int iWidth = GetGlyphWidth(settings, iFrame, iFrameWidth);

    // For a frame of 32 and a width of 20 the margin is 6. With both extra settings at 0, 2 pixels
    // are kept on the left and 1 on the right, so 4 and 5 are cut and 23 remain. A width of 40
    // gives a margin of -4: both cuts are then 0 and the whole frame is drawn, with a shift of 4.
    const int iMargin = (iFrameWidth - iWidth) >> 1; // rounds down, also below 0
    const int iWantedLeft = settings.m_iDrawExtraPixelsLeft + 1;
    // The left extra is rounded up to an even number: 1 becomes 2 and 3 becomes 4.
    const int iExtraLeft = std::min(iWantedLeft + (iWantedLeft & 1), iMargin);
    const int iExtraRight = std::min(settings.m_iDrawExtraPixelsRight + 1, iMargin);
    const int iCutLeft = iMargin - iExtraLeft;
    const int iCutRight = iMargin - iExtraRight;

    // One source pixel in texture coordinates: an image reduced from 512 to 256 in a texture of
    // 256 gives 1/512.
    const float fSourcePixel = float(texture.GetImageWidth()) / texture.GetSourceWidth() / texture.GetTextureWidth();
    RectF rect = *texture.GetTextureCoordRect(iFrame);
    rect.left += iCutLeft * fSourcePixel;
    rect.right -= iCutRight * fSourcePixel;

    return {.m_pPage = &page,
            .m_pTexture = &texture,
            .m_iHadvance = iWidth + settings.m_iAdvanceExtraPixels,
            .m_fWidth = float(iFrameWidth - iCutLeft - iCutRight),
            .m_fHeight = float(texture.GetSourceFrameHeight()),
            .m_fHshift = float(-iExtraLeft),
            .m_TexRect = rect};
}
} // namespace

FontPage::FontPage(const FontPageSettings& settings)
    : m_sTexturePath(settings.m_sTexturePath), m_iCharToGlyphNo(settings.m_CharToGlyphNo)
{
    CoreTextureID id(m_sTexturePath);
    id.AdditionalTextureHints = settings.m_sTextureHints == "default" ? "16bpp" : settings.m_sTextureHints;
    m_pTexture = LoadSharedTexture(id);

    const int iNumFrames = m_pTexture->GetNumFrames();
    for (const auto& [c, iFrame] : m_iCharToGlyphNo)
        if (iFrame < 0 || iFrame >= iNumFrames)
            CoreException::Throw("The font '%s' maps %s to frame %i, but the font only has %i frames.",
                                 m_sTexturePath.c_str(), DescribeCodepoint(static_cast<char16_t>(c)).c_str(), iFrame,
                                 iNumFrames);

    const int iFrameHeight = m_pTexture->GetSourceFrameHeight();
    m_iLineSpacing = ValueOr(settings.m_iLineSpacing, iFrameHeight);
    // With a frame height of 32 and a line spacing of 24, the derived baseline is 28 and the top
    // 4, which centres the line in the frame and gives a height of 24.
    const int iHalfLine = m_iLineSpacing / 2;
    const int iBaseline = ValueOr(settings.m_iBaseline, TruncateToInt(iFrameHeight * 0.5f + iHalfLine));
    m_iHeight = iBaseline - ValueOr(settings.m_iTop, TruncateToInt(iFrameHeight * 0.5f - iHalfLine));
    m_fVshift = -static_cast<float>(iBaseline);

    glyphs.reserve(iNumFrames);
    for (int iFrame = 0; iFrame < iNumFrames; ++iFrame)
        glyphs.push_back(CutGlyph(*this, settings, iFrame));
}
