/*
 * Supplies the few things that a renderer without output still has to hand back: an accepted video
 * mode, pixel layouts, a surface as screenshot and geometry whose methods do nothing.
 */
#include "display/CoreDisplay_Null.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "display/CoreCompiledGeometry.h"
#include "image/CoreSurface.h"

namespace
{
// Indexed by PixelFormat, so the order must follow that enum.
constexpr PixelFormatDesc PIXEL_FORMATS[NUM_PIX_FORMATS] = {
    LAYOUT_ABGR, LAYOUT_R4G4B4A4,   LAYOUT_R5G5B5A1, LAYOUT_R5G5B5X1,
    LAYOUT_BGR,  LAYOUT_PALETTIZED, LAYOUT_RGB,      LAYOUT_A1R5G5B5,
};

class CoreCompiledGeometry_Null : public CoreCompiledGeometry
{
public:
    void Allocate(const std::vector<ModelMesh>&) override {}
    void Change(const std::vector<ModelMesh>&) override {}
    void Draw(int) const override {}
};
} // namespace

CoreDisplay_Null::CoreDisplay_Null(const VideoModeParams& params)
{
    LOG->SetKeyedLine("renderer", "Current renderer: null");
    SetVideoMode(params);
}

CStdStr CoreDisplay_Null::TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut)
{
    m_Params = params;
    // There is no device that could be replaced, so no texture ever has to be loaded again.
    bNewDeviceOut = false;
    return {};
}

const PixelFormatDesc* CoreDisplay_Null::GetPixelFormatDesc(PixelFormat pf) const
{
    ASSERT(pf < NUM_PIX_FORMATS);
    return &PIXEL_FORMATS[pf];
}

std::unique_ptr<CoreSurface> CoreDisplay_Null::CreateScreenshot()
{
    // Without a window there is no real size to go by, so the virtual screen's is used.
    return CreateSurface(VIRTUAL_WIDTH, VIRTUAL_HEIGHT, PIXEL_FORMATS[FMT_RGBA8]);
}

std::unique_ptr<CoreCompiledGeometry> CoreDisplay_Null::CreateCompiledGeometry()
{
    return std::make_unique<CoreCompiledGeometry_Null>();
}
