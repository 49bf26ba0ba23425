#pragma once

#include "core/Rect.h"
#include "theme/FontPageSettings.h"

#include <memory>
#include <vector>

class CoreTexture;
struct FontPage;

// One frame of a page. Measures are in source pixels.
struct glyph
{
    const FontPage* m_pPage;
    CoreTexture* m_pTexture;
    int m_iHadvance; // to the next character
    float m_fWidth;  // as drawn, which may overlap the neighbours
    float m_fHeight;
    float m_fHshift;
    RectF m_TexRect;
};

// One texture of a font, cut into glyphs. They point back to the page, so it never moves.
struct FontPage
{
    // Throws CoreException when a character is mapped to a frame that the texture lacks.
    explicit FontPage(const FontPageSettings& settings);
    FontPage(const FontPage&) = delete;
    FontPage& operator=(const FontPage&) = delete;

    std::shared_ptr<CoreTexture> m_pTexture;
    CStdStr m_sTexturePath;
    std::vector<glyph> glyphs; // by frame
    std::map<longchar, int> m_iCharToGlyphNo;
    int m_iHeight = 0;      // from the top of the letters to the baseline
    int m_iLineSpacing = 0; // from baseline to baseline
    float m_fVshift = 0;    // from the baseline to the top of a frame
};
