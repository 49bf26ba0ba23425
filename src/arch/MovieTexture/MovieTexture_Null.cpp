#include "arch/MovieTexture/MovieTexture_Null.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "display/CoreDisplay.h"
#include "image/CoreSurface.h"

namespace
{
constexpr int SIDE = 64;
}

MovieTexture_Null::MovieTexture_Null(const CoreTextureID& ID) : MovieTexture(ID)
{
    LOG->Trace("MovieTexture_Null::MovieTexture_Null(ID)");
    m_iSourceWidth = m_iImageWidth = m_iTextureWidth = SIDE;
    m_iSourceHeight = m_iImageHeight = m_iTextureHeight = SIDE;
    CreateFrameRects();
    CreateTexture();
}

MovieTexture_Null::~MovieTexture_Null()
{
    DISPLAY->DeleteTexture(m_uTexHandle);
}

void MovieTexture_Null::Reload()
{
    if (m_uTexHandle == 0)
        CreateTexture();
}

void MovieTexture_Null::CreateTexture()
{
    const PixelFormat pixfmt = DISPLAY->SupportsTextureFormat(FMT_RGBA4) ? FMT_RGBA4 : FMT_RGBA8;
    ASSERT(DISPLAY->SupportsTextureFormat(pixfmt));
    const auto pBlank = CreateSurface(SIDE, SIDE, *DISPLAY->GetPixelFormatDesc(pixfmt));
    m_uTexHandle = DISPLAY->CreateTexture(pixfmt, pBlank.get(), false);
}
